#include "pffexport_item_count.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include "support/test_paths.h"

namespace {

// pffexport writes one folder per PST folder and, inside it, one folder per item named after its
// kind and number ("Message00001", "Contact00001"); attachments sit inside the item's folder.
bool IsItemFolder(const std::filesystem::path& entry) {
  static const QRegularExpression kItemName(QStringLiteral("^[A-Za-z]+[0-9]{5}$"));
  return kItemName.match(QString::fromStdString(entry.filename().string())).hasMatch();
}

int CountItems(const std::filesystem::path& folder) {
  int items = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_directory()) continue;
    items += IsItemFolder(entry.path()) ? 1 : CountItems(entry.path());
  }
  return items;
}

}  // namespace

std::optional<int> PffexportItemCount(const std::filesystem::path& pst) {
  testing_support::TempDir target;
  const auto basename = target.path() / "out";
  QProcess pffexport;
  pffexport.start(QStringLiteral("pffexport"),
                  {QStringLiteral("-q"), QStringLiteral("-t"), QString::fromStdString(basename),
                   QString::fromStdString(pst)});
  if (!pffexport.waitForFinished(60000) || pffexport.exitStatus() != QProcess::NormalExit ||
      pffexport.exitCode() != 0)
    return std::nullopt;
  return CountItems(basename.string() + ".export");
}
