#pragma once

#include "platform/dialog_template.h"

// The frame of a page whose controls come later: banner, Back and Close.
namespace res::empty_page {

inline constexpr int kBack = 1022;
inline constexpr int kClose = 2;

// The frame under the given template number (172, 173 or 174).
const platform::DialogTemplate& Template(int template_id);

}  // namespace res::empty_page
