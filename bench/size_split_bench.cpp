// size_split_bench: splits a PST file by size through the whole road: the size
// page's job start (its controls filled in as a person would leave them), the
// store wrappers, the store component and the PST engine. Prints the ratio of
// its time to cp of the same file measured in the same run (target: no slower
// than a single-file split of the same selection, which single_split_bench
// measures) and the split's peak memory.
//
//   size_split_bench SOURCE [--limit-mb N] [--keep DIR]
//
// --limit-mb: the size limit in MB (200 by default). --keep: the split's output
// folder is left in DIR (which must exist) instead of being removed. Make
// sources with generate_pst (1 GB by default).

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include <QApplication>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "component/store_component.h"
#include "platform/platform.h"
#include "res/resources.h"
#include "res/templates/size_template.h"
#include "source_folders.h"
#include "timed_run.h"
#include "ui/pages/size_page.h"

namespace {

namespace fs = std::filesystem;

struct Options {
  std::string source;
  std::string limit_mb = "200";
  std::string keep_dir;
};

bool ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--limit-mb" && i + 1 < argc)
      options.limit_mb = argv[++i];
    else if (argument == "--keep" && i + 1 < argc)
      options.keep_dir = argv[++i];
    else if (options.source.empty())
      options.source = argument;
    else
      return false;
  }
  return !options.source.empty();
}

// The measured part, run in a child process of its own so its peak memory is its own.
int Split(int argc, char** argv, const QString& source, const QString& limit_mb,
          const QString& destination) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  res::InitResources();
  component::RegisterStoreComponent();
  theApp.m_strPstPath = source;
  theApp.m_nPstFileSize = static_cast<std::int64_t>(fs::file_size(source.toStdString()));
  theApp.m_nPstType = PstType::Unicode;
  // As the main page's walk and the split-option page with every folder ticked leave them.
  for (const bench::SourceFolder& folder : bench::AllFolders(source)) {
    theApp.m_vecFolders.push_back({folder.path, folder.items, QString()});
    theApp.m_arrSelectedFolders.append(folder.path);
  }
  theApp.m_nSplitMode = SplitMode::BySize;
  CPomtrixSplitPSTBySizeDlg page;
  page.Create(nullptr);
  page.Control<platform::Edit>(res::size::kSize).SetText(limit_mb);
  page.Control<platform::Edit>(res::size::kDestination).SetText(destination);
  page.Control<platform::CheckBox>(res::size::kAddToProfile).SetChecked(false);
  platform::MessageResponder messages;
  platform::ModalResponder close_results(
      [](platform::Dialog& dialog) { dialog.EndDialog(platform::kIdOk); });
  const unsigned result = CPomtrixSplitPSTBySizeDlg::SplitBySizeThreadProc(&page);
  return result == 1 && messages.texts().empty() ? 0 : 1;
}

// Moves the job folder out of `from` into keep_dir, in place of the one kept before.
void KeepLastJob(const fs::path& from, const fs::path& keep_dir, fs::path& kept) {
  if (!kept.empty()) fs::remove_all(kept);
  for (const auto& entry : fs::directory_iterator(from)) {
    kept = keep_dir / entry.path().filename();
    std::error_code moved;
    fs::rename(entry.path(), kept, moved);
    if (moved) fs::copy(entry.path(), kept, fs::copy_options::recursive);  // another file system
  }
}

bench::Timed TimedSplit(const std::string& self, const Options& options, const fs::path& work) {
  fs::create_directories(work);
  return bench::TimedRun({self, "--split", options.source, options.limit_mb, work.string()});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--split")
    return Split(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                 QString::fromLocal8Bit(argv[4]));
  Options options;
  if (!ParseArguments(argc, argv, options)) {
    std::cerr << "usage: size_split_bench SOURCE [--limit-mb N] [--keep DIR]\n";
    return 2;
  }
  const std::string self = fs::canonical("/proc/self/exe").string();
  const fs::path work =
      fs::temp_directory_path() / ("size_split_bench_" + std::to_string(getpid()));
  fs::create_directories(work);

  // The first cp brings the source into the page cache, so both measured runs
  // start from the same cache state.
  bench::TimedRun({"cp", options.source, (work / "cp.pst").string()});
  fs::remove(work / "cp.pst");
  const bench::Timed cp = bench::FastestRun({"cp", options.source, (work / "cp.pst").string()},
                                            [&] { fs::remove(work / "cp.pst"); });
  fs::path kept;  // the last run's job folder, when --keep asks for it
  const bench::Timed split =
      bench::Fastest([&] { return TimedSplit(self, options, work / "split"); },
                     [&] {
                       if (!options.keep_dir.empty())
                         KeepLastJob(work / "split", options.keep_dir, kept);
                       fs::remove_all(work / "split");
                     });
  if (split.exit_code != 0) {
    std::cerr << "size_split_bench: the split failed with exit code " << split.exit_code << "\n";
    fs::remove_all(work);
    return 1;
  }
  std::cout << "source " << fs::file_size(options.source) << " bytes, limit " << options.limit_mb
            << " MB\n"
            << "size split " << split.seconds << " s, cp " << cp.seconds << " s\n"
            << "ratio to cp " << split.seconds / cp.seconds
            << " (target: no slower than the single-file split)\n"
            << "peak memory " << split.peak_megabytes << " MB\n";
  fs::remove_all(work);
  return 0;
}
