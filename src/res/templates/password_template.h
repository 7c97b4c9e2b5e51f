/*
 * Control ids of the password dialog, shared by its template and by the code that reads or handles
 * those controls.
 */
#pragma once

#include "platform/dialog_template.h"

// The password dialog, template 165.
namespace res::password {

inline constexpr int kPathLink = 1026;
inline constexpr int kPasswordLabel = 1035;
inline constexpr int kPasswordEdit = 1021;
inline constexpr int kHidePassword = 1019;
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;

const platform::DialogTemplate& Template();

}  // namespace res::password
