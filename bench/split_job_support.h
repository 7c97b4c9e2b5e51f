#pragma once

// What the split benchmarks share: a job over every folder of the source, and a
// page that shows nothing. Header-only, as each benchmark is one program.

#include <QString>
#include <QStringList>

#include "com/apartment.h"
#include "engines/job_options.h"
#include "engines/job_page.h"
#include "engines/output_options.h"
#include "source_folders.h"
#include "store/pst_store_format.h"

namespace bench {

// A job on every folder of `source` into new Unicode files, compressible
// encryption, no password, no mail profile. Needs the store component registered.
inline engines::JobOptions WholeSourceJob(const QString& source, const QString& output_dir) {
  engines::JobOptions options;
  options.source_path = source;
  for (const SourceFolder& folder : AllFolders(source))
    options.selected_folders.append(folder.path);
  options.output_dir = output_dir;
  options.store_format = PstStoreFormat::Unicode;
  options.encryption = engines::kEncryptionCompressible;
  return options;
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
  void ShowResults(const QString&, const QStringList&, const engines::JobOutcome&) override {}
  void ReturnToMainPage() override {}
};

}  // namespace bench
