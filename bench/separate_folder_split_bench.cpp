// separate_folder_split_bench: splits a PST file into one new file per folder,
// every folder selected, through the whole engine (split engine, store
// wrappers, store component, PST engine), and prints the ratio of its time to
// cp of the same file measured in the same run, and the split's peak memory.
//
// Make the source with generate_pst (1 GB by default).

#include <algorithm>
#include <map>
#include <string>

#include "engines/separate_folder_split.h"
#include "source_messages.h"
#include "split_bench.h"
#include "split_job_support.h"

namespace {

int Split(int argc, char** argv, const bench::SplitChild& child) {
  return bench::RunSplitJob(argc, argv, child, engines::SplitSeparateFolders);
}

// The share of the source's message bytes its largest folder holds.
double LargestFolderShare(const std::string& source) {
  std::map<pst::Nid, double> bytes;
  bench::ForEachMessage(
      *pst::Store::Open(source),
      [&](pst::Nid folder, const pst::MessageInfo& info) { bytes[folder] += info.size; });
  double largest = 0, total = 0;
  for (const auto& [folder, folder_bytes] : bytes) {
    largest = std::max(largest, folder_bytes);
    total += folder_bytes;
  }
  return total > 0 ? largest / total : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::SplitBenchOptions options = bench::StartSplitBench(
      argc, argv,
      bench::SplitBenchUsage(
          "separate_folder_split_bench", "",
          "Times a split of SOURCE into one new file per folder through the split engine\n"
          "against cp of the same file.\n"),
      Split);
  if (options.new_files.format == pst::Format::kAnsi &&
      bench::OverAnsiLimit(options.source, options.new_files, LargestFolderShare(options.source),
                           "the largest folder's file"))
    return 0;
  return bench::MeasureSplit(options, "file-per-folder split");
}
