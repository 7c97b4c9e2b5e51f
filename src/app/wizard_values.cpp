/*
 * Maps a store kind number to the label text shown for it.
 */
#include "app/wizard_values.h"

QString PstTypeText(int pst_type) {
  switch (pst_type) {
    case PstType::Ansi: return QStringLiteral("ANSI PST");
    case PstType::Unicode: return QStringLiteral("UNICODE PST");
    default: return QString();
  }
}
