#include "ui/controls/path_link.h"

#include <QColor>

#include "platform/desktop.h"
#include "ui/controls/label.h"

void SetUpPathLink(CLabel& link, QLabel& control, const QString& path) {
  link.Attach(&control);
  link.SetText(path);
  link.SetMailLink(true, false);
  link.SetTextColor(QColor(6, 32, 153)).SetTransparent(true);
  link.SetFontUnderline(true);
  link.SetLinkCursor(Qt::PointingHandCursor);
}

void ShowPathLinkTarget(const CLabel& link) { platform::ShowFileInFileManager(link.text()); }
