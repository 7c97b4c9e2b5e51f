#pragma once

#include "platform/dialog_template.h"

// The size page, template 174.
namespace res::size {

inline constexpr int kSizeGroup = 1113;
inline constexpr int kSize = 1018;
inline constexpr int kUnit = 1073;
inline constexpr int kDestinationGroup = 1114;
inline constexpr int kDestination = 1081;
inline constexpr int kBrowse = 1078;
inline constexpr int kApplyPassword = 1031;
inline constexpr int kPassword = 1091;
inline constexpr int kShowPassword = 1105;
inline constexpr int kPasswordInfo = 1083;
inline constexpr int kUnicode = 1063;
inline constexpr int kAnsi = 1062;
inline constexpr int kEncryption = 1074;
inline constexpr int kEncryptionInfo = 1077;
inline constexpr int kAddToProfile = 1118;
inline constexpr int kProfile = 1117;
inline constexpr int kProfileInfo = 1119;
inline constexpr int kStatus = 1106;
inline constexpr int kProgress = 1093;
inline constexpr int kStop = 1023;
inline constexpr int kHelpMenu = 1019;
inline constexpr int kWaitText = 1094;
inline constexpr int kBack = 1022;
inline constexpr int kSplit = 1082;
inline constexpr int kClose = 2;
inline constexpr int kHome = 1020;

const platform::DialogTemplate& Template();

}  // namespace res::size
