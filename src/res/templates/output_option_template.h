#pragma once

#include "platform/dialog_template.h"

// The output-option page, template 175.
namespace res::output_option {

inline constexpr int kSourceLink = 1111;
inline constexpr int kDestinationGroup = 1113;
inline constexpr int kDestination = 1081;
inline constexpr int kBrowse = 1078;
inline constexpr int kApplyPassword = 1031;
inline constexpr int kPassword = 1091;
inline constexpr int kShowPassword = 1105;
inline constexpr int kPasswordInfo = 1023;
inline constexpr int kUnicode = 1063;
inline constexpr int kUnicodeInfo = 1121;
inline constexpr int kAnsi = 1062;
inline constexpr int kAnsiInfo = 1122;
inline constexpr int kEncryption = 1073;
inline constexpr int kEncryptionInfo = 1079;
inline constexpr int kAddToProfile = 1118;
inline constexpr int kProfile = 1117;
inline constexpr int kProfileInfo = 1077;
inline constexpr int kFolderStatus = 1106;
inline constexpr int kFolderProgress = 1093;
inline constexpr int kItemStatus = 1108;
inline constexpr int kItemProgress = 1107;
inline constexpr int kStop = 1083;
inline constexpr int kHelpMenu = 1019;
inline constexpr int kWaitText = 1094;
inline constexpr int kBack = 1022;
inline constexpr int kSplit = 1082;
inline constexpr int kClose = 2;
inline constexpr int kHome = 1020;

// Images of this page's own buttons (normal, hot).
inline constexpr int kImageBrowse = 179;
inline constexpr int kImageBrowseHot = 180;
inline constexpr int kImageStop = 171;
inline constexpr int kImageStopHot = 170;

const platform::DialogTemplate& Template();

}  // namespace res::output_option
