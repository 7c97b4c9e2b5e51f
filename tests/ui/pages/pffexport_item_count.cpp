#include "pffexport_item_count.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// The visible tree's top folder has the same node id in every PST file: NID 0x8022.
constexpr char kTopFolderIdentifier[] = "32802";

// pffexport writes one directory per PST folder and, inside it, one per item named after its
// kind and number ("Message00001"); attachments sit inside the item's directory.
bool IsItemDirectory(const fs::path& entry) {
  static const QRegularExpression kItemName(QStringLiteral("^[A-Za-z]+[0-9]{5}$"));
  return kItemName.match(QString::fromStdString(entry.filename().string())).hasMatch();
}

int CountItemDirectories(const fs::path& folder) {
  int items = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_directory()) continue;
    items += IsItemDirectory(entry.path()) ? 1 : CountItemDirectories(entry.path());
  }
  return items;
}

// What pffexport's log (-l) tells: the top folder's directory and how many items inside the
// tree it skipped. Its folder lines read
//   Processing folder: 00001 (identifier: 32802) in path: out.export/
//   Saving folder with name: Top of Personal Folders as: Top of Personal Folders
// and a skipped item's line follows the line of the folder being exported.
struct TopFolderLog {
  QString top_directory;
  int skipped_items = 0;
};

TopFolderLog ReadLog(const QString& log_text) {
  static const QRegularExpression kProcessing(
      QStringLiteral("^Processing folder: \\d+ \\(identifier: (\\d+)\\) in path: (.*)$"));
  static const QRegularExpression kSaving(QStringLiteral("^Saving folder with name: .* as: (.*)$"));
  TopFolderLog log;
  QString parent_path, identifier, current_directory;
  for (const QString& line : log_text.split(QLatin1Char('\n'))) {
    if (const auto processing = kProcessing.match(line); processing.hasMatch()) {
      identifier = processing.captured(1);
      parent_path = processing.captured(2);
    } else if (const auto saving = kSaving.match(line); saving.hasMatch()) {
      current_directory = parent_path + saving.captured(1);
      if (identifier == QLatin1String(kTopFolderIdentifier)) log.top_directory = current_directory;
    } else if (line.startsWith(QStringLiteral("Skipped export of item")) &&
               !log.top_directory.isEmpty() &&
               (current_directory == log.top_directory ||
                current_directory.startsWith(log.top_directory + QLatin1Char('/')))) {
      ++log.skipped_items;
    }
  }
  return log;
}

}  // namespace

std::optional<int> PffexportItemCount(const fs::path& pst) {
  testing_support::TempDir work;
  QProcess pffexport;
  pffexport.setWorkingDirectory(QString::fromStdString(work.path()));
  pffexport.start(QStringLiteral("pffexport"),
                  {QStringLiteral("-q"), QStringLiteral("-l"), QStringLiteral("log.txt"),
                   QStringLiteral("-t"), QStringLiteral("out"), QString::fromStdString(pst)});
  if (!pffexport.waitForFinished(60000) || pffexport.exitStatus() != QProcess::NormalExit ||
      pffexport.exitCode() != 0)
    return std::nullopt;
  QFile log_file(QString::fromStdString(work.path() / "log.txt"));
  if (!log_file.open(QIODevice::ReadOnly)) return std::nullopt;
  const TopFolderLog log = ReadLog(QString::fromUtf8(log_file.readAll()));
  if (log.top_directory.isEmpty()) return std::nullopt;
  return CountItemDirectories(work.path() / log.top_directory.toStdString()) + log.skipped_items;
}
