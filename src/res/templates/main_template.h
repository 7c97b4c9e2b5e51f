/*
 * Ids of the main page's controls and its template accessor; here 1022 is Next, the id other pages
 * give Back.
 */
#pragma once

#include "platform/dialog_template.h"

// The main page, template 102.
namespace res::main_page {

inline constexpr int kGroupBox = 1112;
inline constexpr int kPathEdit = 1018;
inline constexpr int kBrowse = 1025;
inline constexpr int kWaitText = 1110;
inline constexpr int kHelpMenu = 1008;
inline constexpr int kNext = 1022;
inline constexpr int kClose = 2;

const platform::DialogTemplate& Template();

}  // namespace res::main_page
