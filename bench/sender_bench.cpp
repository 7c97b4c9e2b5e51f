// sender_bench: lists the senders of every folder of a PST file with the
// enumeration the sender page runs (its own session, the store wrappers, the
// store component, the PST engine), and prints the ratio of its time to cp of
// the same file measured in the same run (target: well under 0.25).
//
//   sender_bench SOURCE [--list] [--keep DIR]
//
// --list prints the senders found, one address a line. --keep DIR splits the
// source by sender with every sender found ticked, as the sender page's Next
// would, and leaves the new file in DIR. Make the source with
// generate_pst --senders 3000 (1 GB by default).

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "component/store_component.h"
#include "engines/output_options.h"
#include "engines/sender_enumeration.h"
#include "engines/single_file_split.h"
#include "split_job_support.h"
#include "timed_run.h"

namespace {

namespace fs = std::filesystem;

struct Arguments {
  std::string source;
  bool list = false;
  std::string keep_dir;  // empty: no split
};

// A sender page that keeps the rows and shows nothing.
class CollectingPage : public engines::SenderListPage {
 public:
  bool IsRunning() const override { return true; }
  void SetItemTotal(int total) override { items = total; }
  void AddSenders(const std::vector<engines::SenderRow>& added) override {
    rows.insert(rows.end(), added.begin(), added.end());
  }
  void ShowProgress(int, const QString&) override {}
  void ShowMessage(const QString& text) override { std::cerr << text.toStdString() << "\n"; }
  void EndEnumerationUI() override {}

  int items = 0;
  std::vector<engines::SenderRow> rows;
};

engines::JobOptions WholeSource(const QString& source) {
  engines::JobOptions options;
  options.source_path = source;
  for (const bench::SourceFolder& folder : bench::AllFolders(source))
    options.selected_folders.append(folder.path);
  return options;
}

CollectingPage Enumerate(const QString& source) {
  CollectingPage page;
  engines::SenderEnumeration(WholeSource(source), page).Run();
  return page;
}

// The measured part, in a child process of its own.
int EnumerateOnly(int argc, char** argv, const QString& source) {
  QCoreApplication application(argc, argv);
  component::RegisterStoreComponent();
  return Enumerate(source).rows.empty() ? 1 : 0;
}

// The split of every sender found, into `dir`.
bool SplitBySenders(const QString& source, const std::vector<engines::SenderRow>& rows,
                    const std::string& dir) {
  fs::create_directories(dir);
  engines::JobOptions options = WholeSource(source);
  options.output_dir = QString::fromStdString(fs::absolute(dir).string()) + u'/';
  options.store_format = PstStoreFormat::Unicode;
  options.encryption = engines::kEncryptionCompressible;
  QStringList senders;
  for (const engines::SenderRow& row : rows) senders.append(row.address);
  bench::SilentPage page;
  return engines::SplitBySender(page, options, senders) == 1;
}

bool Parse(int argc, char** argv, Arguments& arguments) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--list")
      arguments.list = true;
    else if (argument == "--keep" && i + 1 < argc)
      arguments.keep_dir = argv[++i];
    else if (arguments.source.empty())
      arguments.source = argument;
    else
      return false;
  }
  return !arguments.source.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--enumerate")
    return EnumerateOnly(argc, argv, QString::fromLocal8Bit(argv[2]));
  Arguments arguments;
  if (!Parse(argc, argv, arguments)) {
    std::cerr << "usage: sender_bench SOURCE [--list] [--keep DIR]\n";
    return 2;
  }
  const std::string self = fs::canonical("/proc/self/exe").string();
  const fs::path copy = fs::temp_directory_path() / ("sender_bench_" + std::to_string(getpid()));

  // The first cp brings the source into the page cache, so both measured runs
  // start from the same cache state.
  bench::TimedRun({"cp", arguments.source, copy.string()});
  fs::remove(copy);
  const bench::Timed cp =
      bench::FastestRun({"cp", arguments.source, copy.string()}, [&] { fs::remove(copy); });
  const bench::Timed enumeration = bench::FastestRun({self, "--enumerate", arguments.source});
  if (enumeration.exit_code != 0) {
    std::cerr << "sender_bench: the enumeration found no sender (exit code "
              << enumeration.exit_code << ")\n";
    return 1;
  }

  QCoreApplication application(argc, argv);
  component::RegisterStoreComponent();
  const QString source = QString::fromLocal8Bit(arguments.source.c_str());
  const CollectingPage found = Enumerate(source);
  // With --list the figures go to stderr, so that stdout holds the addresses alone.
  std::ostream& report = arguments.list ? std::cerr : std::cout;
  report << "source " << fs::file_size(arguments.source) << " bytes, " << found.items << " items, "
         << found.rows.size() << " senders\n"
         << "sender enumeration " << enumeration.seconds << " s, cp " << cp.seconds << " s\n"
         << "ratio to cp " << enumeration.seconds / cp.seconds << " (target well under 0.25)\n"
         << "peak memory " << enumeration.peak_megabytes << " MB\n";
  if (arguments.list)
    for (const engines::SenderRow& row : found.rows) std::cout << row.address.toStdString() << "\n";
  if (!arguments.keep_dir.empty() && !SplitBySenders(source, found.rows, arguments.keep_dir)) {
    std::cerr << "sender_bench: the split by sender failed\n";
    return 1;
  }
  return 0;
}
