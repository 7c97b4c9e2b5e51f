/*
 * Declares the control ids and button images of the output-option page, and Template() for its
 * layout. The ids it shares with the size page come from split_job, so code that handles those
 * controls can address either page with the same numbers. The other ids are local to this page;
 * another template may give the same number to a different control.
 */
#pragma once

#include "platform/dialog_template.h"
#include "res/split_job_controls.h"

// The output-option page, template 175.
namespace res::output_option {

// The controls both job pages have, under the same ids.
using split_job::kAddToProfile;
using split_job::kAnsi;
using split_job::kApplyPassword;
using split_job::kBack;
using split_job::kBrowse;
using split_job::kClose;
using split_job::kDestination;
using split_job::kHome;
using split_job::kPassword;
using split_job::kProfile;
using split_job::kShowPassword;
using split_job::kSplit;
using split_job::kUnicode;
using split_job::kWaitText;

inline constexpr int kSourceLink = 1111;
inline constexpr int kDestinationGroup = 1113;
inline constexpr int kPasswordInfo = 1023;
inline constexpr int kUnicodeInfo = 1121;
inline constexpr int kAnsiInfo = 1122;
inline constexpr int kEncryption = 1073;
inline constexpr int kEncryptionInfo = 1079;
inline constexpr int kProfileInfo = 1077;
inline constexpr int kFolderStatus = 1106;
inline constexpr int kFolderProgress = 1093;
inline constexpr int kItemStatus = 1108;
inline constexpr int kItemProgress = 1107;
inline constexpr int kStop = 1083;
inline constexpr int kHelpMenu = 1019;

// Images of this page's own buttons (normal, hot).
inline constexpr int kImageBrowse = 179;
inline constexpr int kImageBrowseHot = 180;
// Each button image comes as a normal and a hot pair, and the numbers need not ascend: Stop's
// normal image is 171 and its hot image is 170.
inline constexpr int kImageStop = 171;
inline constexpr int kImageStopHot = 170;

const platform::DialogTemplate& Template();

}  // namespace res::output_option
