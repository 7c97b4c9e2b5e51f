#pragma once

class QApplication;

namespace platform {

// One dark look for every window, after the "Office 2007 black" scheme: charcoal surfaces,
// light text, amber for what is under the mouse or selected.
void ApplyVisualStyle(QApplication& application);

}  // namespace platform
