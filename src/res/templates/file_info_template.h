/*
 * Control ids of the file-information page and its accessor; the group box shares 1113 with the
 * date-range group, and the path link shares 1026 with the About notice.
 */
#pragma once

#include "platform/dialog_template.h"

// The file-information page, template 200.
namespace res::file_info {

inline constexpr int kGroupBox = 1113;
inline constexpr int kPathLink = 1026;
inline constexpr int kFileType = 1102;
inline constexpr int kFileSize = 1103;
inline constexpr int kTotalMails = 1104;
inline constexpr int kHelpMenu = 1008;
inline constexpr int kBack = 1022;
inline constexpr int kNext = 1020;
inline constexpr int kClose = 2;

const platform::DialogTemplate& Template();

}  // namespace res::file_info
