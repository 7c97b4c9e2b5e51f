/*
 * Control ids of the size page. Ids shared with the output-option page come from split_job; the
 * rest are local, and some reuse numbers that the output-option page gives to other controls. For
 * example, 1113 is the size group here but the destination group there, and 1073 is the unit list
 * here but the encryption list there.
 */
#pragma once

#include "platform/dialog_template.h"
#include "res/split_job_controls.h"

// The size page, template 174.
namespace res::size {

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

inline constexpr int kSizeGroup = 1113;
inline constexpr int kSize = 1018;
inline constexpr int kUnit = 1073;
inline constexpr int kDestinationGroup = 1114;
inline constexpr int kPasswordInfo = 1083;
inline constexpr int kEncryption = 1074;
inline constexpr int kEncryptionInfo = 1077;
inline constexpr int kProfileInfo = 1119;
inline constexpr int kStatus = 1106;
inline constexpr int kProgress = 1093;
inline constexpr int kStop = 1023;
inline constexpr int kHelpMenu = 1019;

const platform::DialogTemplate& Template();

}  // namespace res::size
