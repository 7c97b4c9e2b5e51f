/*
 * Reports an error through ShowMessageBox, as a one-button information box captioned with the
 * application's display name.
 */
#include "platform/guarded.h"

#include <QGuiApplication>

#include "platform/message_box.h"

namespace platform {

void ReportError(const Dialog* owner, const QString& text) {
  ShowMessageBox(owner, text, QGuiApplication::applicationDisplayName(), MessageButtons::kOk,
                 MessageIcon::kInformation);
}

}  // namespace platform
