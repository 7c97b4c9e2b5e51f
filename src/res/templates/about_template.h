/*
 * Ids of the About box's controls and its template accessor; OK uses id 1, the system's own, as
 * kButtonOk does.
 */
#pragma once

#include "platform/dialog_template.h"

// The About box, template 100.
namespace res::about {

inline constexpr int kOk = 1;
inline constexpr int kWebSite = 1019;
inline constexpr int kSupportMail = 1003;
inline constexpr int kSalesMail = 1010;
inline constexpr int kNotice = 1026;
inline constexpr int kProduct = 1106;

const platform::DialogTemplate& Template();

}  // namespace res::about
