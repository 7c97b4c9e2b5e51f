#pragma once

#include <QFile>
#include <QString>

// Appends `line` and a line feed to the file at `path`; the test hooks' logs.
inline void AppendLogLine(const QString& path, const QString& line) {
  QFile log(path);
  if (log.open(QIODevice::Append | QIODevice::Text)) log.write((line + QLatin1Char('\n')).toUtf8());
}
