// single_split_bench: splits a PST file into one new file holding every folder,
// through the whole engine (split engine, store wrappers, store component, PST
// engine), and prints the ratio of its time to cp of the same file measured
// in the same run (target: at most 3), and the split's peak memory. Given a
// smaller source too, it prints both peaks: memory should stay flat as the
// source grows.
//
//   single_split_bench SOURCE [SMALLER_SOURCE]
//
// Make sources with generate_pst (1 GB by default).

#include <filesystem>
#include <iostream>
#include <string>

#include <QCoreApplication>

#include "component/store_component.h"
#include "engines/single_file_split.h"
#include "split_job_support.h"
#include "timed_run.h"

namespace {

namespace fs = std::filesystem;

// The measured part, run in a child process of its own so its peak memory is its own.
int Split(int argc, char** argv, const QString& source, const QString& output_dir) {
  QCoreApplication application(argc, argv);
  component::RegisterStoreComponent();
  bench::SilentPage page;
  return engines::SplitToSinglePst(page, bench::WholeSourceJob(source, output_dir)) == 1 ? 0 : 1;
}

bench::Timed TimedSplit(const std::string& self, const std::string& source, const fs::path& work) {
  fs::create_directories(work);
  const bench::Timed timed = bench::TimedRun({self, "--split", source, work.string() + "/"});
  fs::remove_all(work);
  return timed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--split")
    return Split(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  if (argc < 2) {
    std::cerr << "usage: single_split_bench SOURCE [SMALLER_SOURCE]\n";
    return 2;
  }
  const std::string self = fs::canonical("/proc/self/exe").string();
  const std::string source = argv[1];
  const fs::path work =
      fs::temp_directory_path() / ("single_split_bench_" + std::to_string(getpid()));
  fs::create_directories(work);

  // The first cp brings the source into the page cache, so both measured runs
  // start from the same cache state.
  bench::TimedRun({"cp", source, (work / "cp.pst").string()});
  fs::remove(work / "cp.pst");
  const bench::Timed cp = bench::FastestRun({"cp", source, (work / "cp.pst").string()},
                                            [&] { fs::remove(work / "cp.pst"); });
  const bench::Timed split =
      bench::Fastest([&] { return TimedSplit(self, source, work / "split"); });
  if (split.exit_code != 0) {
    std::cerr << "single_split_bench: the split failed with exit code " << split.exit_code << "\n";
    fs::remove_all(work);
    return 1;
  }
  std::cout << "source " << fs::file_size(source) << " bytes\n"
            << "single-file split " << split.seconds << " s, cp " << cp.seconds << " s\n"
            << "ratio to cp " << split.seconds / cp.seconds << " (target at most 3)\n"
            << "peak memory " << split.peak_megabytes << " MB\n";
  if (argc >= 3) {
    const bench::Timed smaller = TimedSplit(self, argv[2], work / "smaller");
    std::cout << "peak memory on " << fs::file_size(argv[2]) << " bytes " << smaller.peak_megabytes
              << " MB (flat when close to the peak above)\n";
  }
  fs::remove_all(work);
  return 0;
}
