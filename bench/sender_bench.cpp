// sender_bench: lists the senders of every folder of a PST file with the
// enumeration the sender page runs (its own session, the store wrappers, the
// store component, the PST engine), then splits the source by sender with
// every sender found ticked, as the sender page's Next would. Prints the ratio
// of each one's time to cp of the same file measured in the same rounds
// (enumeration: well under 0.25) and their peak memory.
//
// Make the source with generate_pst --senders 3000 (1 GB by default).

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "engines/sender_enumeration.h"
#include "engines/single_file_split.h"
#include "split_bench.h"
#include "split_job_support.h"

namespace {

namespace fs = std::filesystem;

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

CollectingPage Enumerate(const QString& source) {
  engines::JobOptions options;
  options.source_path = source;
  for (const bench::SourceFolder& folder : bench::AllFolders(source))
    options.selected_folders.append(folder.path);
  CollectingPage page;
  engines::SenderEnumeration(options, page).Run();
  return page;
}

// The measured enumeration, in a child process of its own.
int EnumerateOnly(int argc, char** argv, const QString& source) {
  QCoreApplication application(argc, argv);
  component::RegisterStoreComponent();
  return Enumerate(source).rows.empty() ? 1 : 0;
}

// The measured split, the child's own argument naming a file of senders, one a line.
int Split(int argc, char** argv, const bench::SplitChild& child) {
  if (child.more.size() != 1) return bench::kSplitStopped;
  QStringList senders;
  std::ifstream in(child.more[0]);
  for (std::string address; std::getline(in, address);)
    senders.append(QString::fromStdString(address));
  return bench::RunSplitJob(argc, argv, child,
                            [&](engines::JobPage& page, const engines::JobOptions& options) {
                              return engines::SplitBySender(page, options, senders);
                            });
}

constexpr char kEnumerate[] = "--enumerate";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == kEnumerate)
    return EnumerateOnly(argc, argv, QString::fromLocal8Bit(argv[2]));
  bool list = false;
  const bench::SplitBenchOptions options = bench::StartSplitBench(
      argc, argv,
      bench::SplitBenchUsage(
          "sender_bench", " [--list]",
          "Times listing the senders of SOURCE, and a split of it by every sender found,\n"
          "against cp of the same file; --list prints the senders found, one a line, last.\n"),
      Split, bench::Flag("--list", list));
  if (bench::OverAnsiLimit(options.source, options.new_files, 1.0, "the one new file")) return 0;

  QCoreApplication application(argc, argv);
  component::RegisterStoreComponent();
  const CollectingPage found = Enumerate(QString::fromLocal8Bit(options.source.c_str()));
  if (found.rows.empty()) {
    std::cerr << "sender_bench: the enumeration found no sender\n";
    return 1;
  }
  const fs::path senders =
      fs::temp_directory_path() / ("sender_bench_senders_" + std::to_string(getpid()));
  {
    std::ofstream out(senders);
    for (const engines::SenderRow& row : found.rows) out << row.address.toStdString() << "\n";
  }
  const bench::SplitRun split(options, {senders.string()});
  const std::vector<bench::Timed> timed =
      bench::FastestRounds(options.source, split.work(),
                           {[&] {
                              return bench::TimedRun({fs::canonical("/proc/self/exe").string(),
                                                      kEnumerate, options.source});
                            },
                            std::cref(split)},
                           options.runs);
  fs::remove(senders);

  std::cout << "source " << fs::file_size(options.source) << " bytes, " << found.items << " items, "
            << found.rows.size() << " senders\n";
  if (timed[1].exit_code != 0) {
    std::cerr << "sender_bench: the enumeration failed (exit code " << timed[1].exit_code << ")\n";
    return 1;
  }
  bench::PrintAgainstCp("sender enumeration", timed[1], timed[0], "well under 0.25");
  const bool split_done = bench::ReportSplit(options, split, "split by sender", timed[0], timed[2]);
  if (list) {
    std::cout << "senders found:\n";
    for (const engines::SenderRow& row : found.rows) std::cout << row.address.toStdString() << "\n";
  }
  return split_done ? 0 : 1;
}
