// single_split_bench: splits a PST file into one new file holding every folder,
// through the whole engine (split engine, store wrappers, store component, PST
// engine), and prints the ratio of its time to cp of the same file measured
// in the same run, and the split's peak memory. Given a smaller source too, it
// prints both peaks: memory should stay flat as the source grows.
//
// Make sources with generate_pst (1 GB by default).

#include <filesystem>
#include <iostream>
#include <string>

#include "engines/single_file_split.h"
#include "split_bench.h"
#include "split_job_support.h"

namespace {

namespace fs = std::filesystem;

int Split(int argc, char** argv, const bench::SplitChild& child) {
  return bench::RunSplitJob(argc, argv, child, engines::SplitToSinglePst);
}

// The peak memory of one split of `smaller`.
void PrintSmallerPeak(bench::SplitBenchOptions options, const std::string& smaller) {
  options.source = smaller;
  options.keep_dir.clear();
  const bench::SplitRun split(options, {});
  const bench::Timed timed = split();
  std::cout << "peak memory on " << fs::file_size(smaller) << " bytes " << timed.peak_megabytes
            << " MB (flat when close to the peak above)\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string smaller;
  const bench::SplitBenchOptions options = bench::StartSplitBench(
      argc, argv,
      bench::SplitBenchUsage(
          "single_split_bench", " [--smaller SMALLER_SOURCE]",
          "Times a split of SOURCE into one new file through the split engine against cp of\n"
          "the same file; with SMALLER_SOURCE, compares the peak memory of both splits.\n"),
      Split, bench::TextOption("--smaller", smaller));
  if (bench::OverAnsiLimit(options.source, options.new_files, 1.0, "the one new file")) return 0;
  const int result = bench::MeasureSplit(options, "single-file split");
  if (result == 0 && !smaller.empty()) PrintSmallerPeak(options, smaller);
  return result;
}
