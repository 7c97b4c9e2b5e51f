#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

class CLabel;

// A file path shown as a link: in the style's link colour, underlined, over the dialog's own background, with
// the hand cursor. `link` attaches to the dialog's static `control`.
void SetUpPathLink(CLabel& link, QLabel& control, const QString& path);

// What a press on a path link does: shows the file selected in the file manager.
void ShowPathLinkTarget(const CLabel& link);
