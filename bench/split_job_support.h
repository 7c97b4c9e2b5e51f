#pragma once

// What the split benchmarks share: the folders a job selects when every one is
// ticked, and a page that shows nothing. Header-only, as each benchmark is one
// program.

#include <QString>
#include <QStringList>

#include "com/apartment.h"
#include "engines/job_page.h"
#include "engines/store_session.h"
#include "store/pst_store_format.h"
#include "store/rdo_folders.h"

namespace bench {

// Every folder below `folder`, as the split-option page selects them when all are ticked.
inline void AddFolderPaths(const RdoFolder& folder, QStringList& paths) {
  paths.append(folder.GetFolderPath());
  const RdoFolders subfolders(folder.GetFolders());
  for (int i = 1; i <= subfolders.GetCount(); ++i)
    AddFolderPaths(RdoFolder(subfolders.GetItem(com::Variant::UI4(i))), paths);
}

inline QStringList AllFolders(const QString& source) {
  com::Initialize();
  QStringList paths;
  {
    engines::StoreSession session;
    if (session.Create()) {
      session.OpenPstStore(source, com::Variant::I4(PstStoreFormat::KeepSource),
                           com::Variant::Missing(), com::Variant::Missing(),
                           com::Variant::Missing());
      AddFolderPaths(engines::RootFolderOf(*session.get()), paths);
    }
  }
  com::Uninitialize();
  return paths;
}

// A page that shows nothing and never stops the job.
class SilentPage : public engines::JobPage {
 public:
  bool IsRunning() const override { return true; }
  bool IsClosing() const override { return false; }
  void ShowStatus(engines::ProgressLine) override {}
  void SetStatus(engines::ProgressLine, const QString&) override {}
  void ShowBar(engines::ProgressLine, bool) override {}
  void SetBarRange(engines::ProgressLine, int) override {}
  void SetBarPosition(engines::ProgressLine, int) override {}
  void ShowMessage(const QString&) override {}
  void EndRunningState() override { com::Uninitialize(); }
  void ShowResults(const QString&, const QStringList&) override {}
  void ReturnToMainPage() override {}
};

}  // namespace bench
