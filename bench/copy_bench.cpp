// copy_bench: copies a PST file with pstcopy and prints, measured in the same
// run, the ratio of its time to cp of the same file (target: at most 3), the
// ratio to pffexport -m items, and pstcopy's peak memory (target: below 200 MB).
//
//   copy_bench SOURCE PSTCOPY [--format unicode|ansi]

#include <filesystem>
#include <iostream>

#include "timed_run.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 3) {
    std::cerr << "usage: copy_bench SOURCE PSTCOPY [--format unicode|ansi]\n";
    return 2;
  }
  const std::string source = argv[1];
  const std::string pstcopy = argv[2];
  const std::string format = argc >= 5 ? argv[4] : "unicode";
  const auto work = fs::temp_directory_path() / ("copy_bench_" + std::to_string(getpid()));
  fs::create_directories(work);

  // The first cp brings the source into the page cache, so every measured run
  // starts from the same cache state.
  bench::TimedRun({"cp", source, (work / "cp.pst").string()});
  fs::remove(work / "cp.pst");
  const auto cp = bench::FastestRun({"cp", source, (work / "cp.pst").string()},
                                    [&] { fs::remove(work / "cp.pst"); });
  const auto copy = bench::FastestRun({pstcopy, source, (work / "copy.pst").string(), "--format",
                                       format, "--encryption", "compressible"},
                                      [&] { fs::remove(work / "copy.pst"); });
  const auto export_run =
      bench::TimedRun({"pffexport", "-q", "-m", "items", "-t", (work / "x").string(), source});
  fs::remove_all(work);

  if (copy.exit_code != 0) {
    std::cerr << "copy_bench: pstcopy failed with exit code " << copy.exit_code << "\n";
    return 1;
  }
  std::cout << "source " << fs::file_size(source) << " bytes\n"
            << "pstcopy " << copy.seconds << " s, cp " << cp.seconds << " s, pffexport "
            << export_run.seconds << " s\n"
            << "ratio to cp " << copy.seconds / cp.seconds << " (target at most 3)\n"
            << "ratio to pffexport " << copy.seconds / export_run.seconds << "\n"
            << "peak memory " << copy.peak_megabytes << " MB (target below 200)\n";
  return 0;
}
