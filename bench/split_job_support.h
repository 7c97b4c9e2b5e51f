#pragma once

// What the split benchmarks' measured child process shares: a job over every
// folder of the source, and a page that shows nothing and keeps how the job
// ended. Header-only, as each benchmark is one program.

#include <functional>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "com/apartment.h"
#include "component/store_component.h"
#include "engines/job_options.h"
#include "engines/job_page.h"
#include "new_file_options.h"
#include "source_folders.h"
#include "split_bench.h"
#include "store/pst_store_format.h"

namespace bench {

inline int StoreFormatOf(const NewFileOptions& options) {
  return options.format == pst::Format::kAnsi ? PstStoreFormat::Ansi : PstStoreFormat::Unicode;
}

// A job on every folder of `source` into new files of the options' format and
// encryption, no password, no mail profile. Needs the store component registered.
inline engines::JobOptions WholeSourceJob(const QString& source, const QString& output_dir,
                                          const NewFileOptions& new_files) {
  engines::JobOptions options;
  options.source_path = source;
  for (const SourceFolder& folder : AllFolders(source))
    options.selected_folders.append(folder.path);
  options.m_strOutputDir = output_dir;
  options.m_nStoreFormat = StoreFormatOf(new_files);
  options.m_nEncryption = static_cast<int>(new_files.encryption);  // the same numbers
  return options;
}

// A page that shows nothing, never stops the job and keeps its outcome.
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
  void ShowResults(const QString&, const QStringList&, const engines::JobOutcome& ended) override {
    outcome = ended;
    shown = true;
  }
  void ReturnToMainPage() override {}

  engines::JobOutcome outcome;
  bool shown = false;
};

// Runs `engine` (a split engine's entry function) on a job over the child's
// whole source with a silent page; the child's exit code.
inline int RunSplitJob(
    int argc, char** argv, const SplitChild& child,
    const std::function<int(engines::JobPage&, const engines::JobOptions&)>& engine) {
  QCoreApplication application(argc, argv);
  component::RegisterStoreComponent();
  SilentPage page;
  const engines::JobOptions options =
      WholeSourceJob(child.source, child.output_dir, child.new_files);
  if (engine(page, options) != 1 || !page.shown) return kSplitStopped;
  return page.outcome.complete() ? 0 : kSplitIncomplete;
}

}  // namespace bench
