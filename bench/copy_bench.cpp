// copy_bench: copies a PST file with pstcopy and prints, measured in the same
// rounds, the ratio of its time to cp of the same file, pstcopy's peak memory
// and, with --pffexport, the ratio to pffexport -m items.

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "command_line.h"
#include "new_file_options.h"
#include "ratio_report.h"
#include "timed_run.h"

namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: copy_bench SOURCE PSTCOPY [--format unicode|ansi]\n"
    "                  [--encryption none|compressible|high] [--runs N] [--pffexport]\n"
    "Times PSTCOPY copying SOURCE into the format and encryption given (unicode and\n"
    "compressible by default) against cp of the same file, in N rounds (3), the\n"
    "fastest of each counting; --pffexport times pffexport -m items on SOURCE too.\n";

struct Options {
  std::string source;
  std::string pstcopy;
  bench::NewFileOptions new_files;
  int runs = bench::kMeasuredRuns;
  bool pffexport = false;
};

// The first positional argument becomes SOURCE and the second PSTCOPY; a third reaches Positional
// with PSTCOPY already set and fails. --runs below 1 counts as 1, so --runs 0 gives one round.
Options ParseArguments(bench::CommandLine& line) {
  Options options;
  while (line.Next()) {
    // The format and encryption options are tried first, so their values are consumed before the
    // other checks see them.
    if (bench::TakeNewFileOption(line, options.new_files)) continue;
    if (line.Is("--runs"))
      options.runs = std::max(1, line.Number());
    else if (line.Is("--pffexport"))
      options.pffexport = true;
    else if (options.source.empty())
      line.Positional(options.source, "SOURCE");
    else
      line.Positional(options.pstcopy, "PSTCOPY");
  }
  // Requiring PSTCOPY also covers SOURCE, since SOURCE is always filled first.
  line.Require(!options.pstcopy.empty(), "SOURCE and PSTCOPY");
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  bench::CommandLine line(argc, argv, kUsage);
  const Options options = ParseArguments(line);
  // The share is 1.0 because the whole source goes into one copy; when OverAnsiLimit returns true,
  // the bench ends with 0 before any timing.
  if (bench::OverAnsiLimit(options.source, options.new_files, 1.0, "the copy")) return 0;
  const auto work = fs::temp_directory_path() / ("copy_bench_" + std::to_string(getpid()));
  fs::create_directories(work);
  const std::string copy = (work / "copy.pst").string();
  const std::vector<bench::Timed> timed = bench::FastestRounds(
      options.source, work, {[&] {
        // Each round deletes the previous copy, so pstcopy always writes a fresh file.
        fs::remove(copy);
        return bench::TimedRun({options.pstcopy, options.source, copy, "--format",
                                options.new_files.format_name(), "--encryption",
                                options.new_files.encryption_name()});
      }},
      options.runs);
  // pffexport runs once, outside the rounds and only with --pffexport, into work/x, which goes
  // with the work directory.
  const bench::Timed export_run = options.pffexport
                                      ? bench::TimedRun({"pffexport", "-q", "-m", "items", "-t",
                                                         (work / "x").string(), options.source})
                                      : bench::Timed{};
  fs::remove_all(work);

  // timed[0] is cp and timed[1] pstcopy; the exit code is checked only after the work directory is
  // removed, so a failure leaves no files behind.
  const bench::Timed& pstcopy = timed[1];
  if (pstcopy.exit_code != 0) {
    std::cerr << "copy_bench: pstcopy failed with exit code " << pstcopy.exit_code << "\n";
    return 1;
  }
  std::cout << "source " << fs::file_size(options.source) << " bytes, copy "
            << options.new_files.name() << "\n";
  bench::PrintAgainstCp("pstcopy", pstcopy, timed[0],
                        bench::CopyTarget(options.source, options.new_files));
  if (options.pffexport)
    std::cout << "pffexport " << export_run.seconds << " s, ratio to pffexport "
              << pstcopy.seconds / export_run.seconds << "\n";
  return 0;
}
