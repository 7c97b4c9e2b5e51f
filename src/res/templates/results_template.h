#pragma once

#include "platform/dialog_template.h"

// The results dialog, template 204.
namespace res::results {

inline constexpr int kHeading = 1110;  // no id in the original; a stopped job rewrites it
inline constexpr int kFolderLink = 1109;
inline constexpr int kFileList = 1049;
inline constexpr int kOk = 1019;

const platform::DialogTemplate& Template();

}  // namespace res::results
