// copy_bench: copies a PST file with pstcopy and prints, measured in the same
// run, the ratio of its time to cp of the same file (target: at most 1.5), the
// ratio to pffexport -m items, and pstcopy's peak memory (target: below 100 MB).

#include <filesystem>
#include <iostream>

#include "command_line.h"
#include "timed_run.h"

namespace {

constexpr char kUsage[] =
    "usage: copy_bench SOURCE PSTCOPY [--format unicode|ansi] [--encryption "
    "none|compressible|high]\n"
    "Times PSTCOPY copying SOURCE into the format and encryption given (unicode and\n"
    "compressible by default) against cp of the same file.\n";

struct Options {
  std::string source;
  std::string pstcopy;
  std::string format = "unicode";
  std::string encryption = "compressible";
};

Options ParseArguments(bench::CommandLine& line) {
  Options options;
  while (line.Next()) {
    if (line.Is("--format"))
      options.format = line.Choice({"unicode", "ansi"}) == 0 ? "unicode" : "ansi";
    else if (line.Is("--encryption"))
      options.encryption = line.Value();
    else if (options.source.empty())
      line.Positional(options.source, "SOURCE");
    else
      line.Positional(options.pstcopy, "PSTCOPY");
  }
  line.Require(!options.pstcopy.empty(), "SOURCE and PSTCOPY");
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  bench::CommandLine line(argc, argv, kUsage);
  const Options options = ParseArguments(line);
  const std::string& source = options.source;
  const auto work = fs::temp_directory_path() / ("copy_bench_" + std::to_string(getpid()));
  fs::create_directories(work);

  // The first cp brings the source into the page cache, so every measured run
  // starts from the same cache state.
  bench::TimedRun({"cp", source, (work / "cp.pst").string()});
  fs::remove(work / "cp.pst");
  const auto cp = bench::FastestRun({"cp", source, (work / "cp.pst").string()},
                                    [&] { fs::remove(work / "cp.pst"); });
  const auto copy =
      bench::FastestRun({options.pstcopy, source, (work / "copy.pst").string(), "--format",
                         options.format, "--encryption", options.encryption},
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
            << "ratio to cp " << copy.seconds / cp.seconds << " (target at most 1.5)\n"
            << "ratio to pffexport " << copy.seconds / export_run.seconds << "\n"
            << "peak memory " << copy.peak_megabytes << " MB (target below 100)\n";
  return 0;
}
