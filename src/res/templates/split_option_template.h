/*
 * Control ids of the split-option page. The five modes take 1017 and 1037 to 1040, and their info
 * buttons take 1041 to 1045 in the same order. So a mode's info id is 1040 plus its place in the
 * list; by-date is second, giving 1042.
 */
#pragma once

#include "platform/dialog_template.h"

// The split-option page, template 164.
namespace res::split_option {

inline constexpr int kFolderTree = 1036;
inline constexpr int kModeGroup = 1110;
inline constexpr int kBySize = 1017;
inline constexpr int kByDate = 1037;
inline constexpr int kBySender = 1038;
inline constexpr int kSinglePst = 1039;
inline constexpr int kSeparateFolders = 1040;
inline constexpr int kBySizeInfo = 1041;
inline constexpr int kByDateInfo = 1042;
inline constexpr int kBySenderInfo = 1043;
inline constexpr int kSinglePstInfo = 1044;
inline constexpr int kSeparateFoldersInfo = 1045;
inline constexpr int kHelpMenu = 1008;
inline constexpr int kHome = 1022;
inline constexpr int kBack = 1023;
inline constexpr int kNext = 1020;
inline constexpr int kClose = 1016;
inline constexpr int kWaitText = 1090;

const platform::DialogTemplate& Template();

}  // namespace res::split_option
