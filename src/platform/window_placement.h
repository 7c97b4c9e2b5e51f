#pragma once

class QWidget;

namespace platform {

// Places a box or modal dialog centred over `owner`'s window (null or hidden: the active
// window, else the page shown, else the screen), kept inside that screen's free area, as the
// desktop places one.
void CentreOver(QWidget& window, const QWidget* owner);

}  // namespace platform
