#include "ui/controls/path_link.h"

#include <QLabel>
#include <QPalette>

#include "platform/desktop.h"
#include "ui/controls/label.h"

void SetUpPathLink(CLabel& link, QLabel& control, const QString& path) {
  link.Attach(&control);
  link.SetText(path);
  link.SetMailLink(true, false);
  // The style's link colour: the classic dark blue cannot be read on the dark surface.
  link.SetTextColor(control.palette().color(QPalette::Link)).SetTransparent(true);
  link.SetFontUnderline(true);
  link.SetLinkCursor(Qt::PointingHandCursor);
}

void ShowPathLinkTarget(const CLabel& link) { platform::ShowFileInFileManager(link.text()); }
