#pragma once

// The shape every split benchmark shares: its command line (SOURCE, the new
// files' format and encryption, --runs N, --keep DIR), the measured split run
// as a child process of the benchmark itself, so that its peak memory is its
// own, and the lines it prints. Header-only, as each benchmark is one program.
//
//   int main(int argc, char** argv) {
//     const bench::SplitBenchOptions options = bench::StartSplitBench(
//         argc, argv, bench::SplitBenchUsage("single_split_bench", "", "Times ...\n"), Split);
//     return bench::MeasureSplit(options, "single-file split");
//   }

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "command_line.h"
#include "new_file_options.h"
#include "ratio_report.h"
#include "timed_run.h"

namespace bench {

// A split benchmark's usage: its name, its own arguments after SOURCE, and what it does.
inline std::string SplitBenchUsage(const std::string& name, const std::string& own_arguments,
                                   const std::string& description) {
  return "usage: " + name + " SOURCE" + own_arguments +
         " [--format unicode|ansi]\n"
         "       [--encryption none|compressible|high] [--runs N] [--keep DIR]\n" +
         description +
         "The new files are Unicode with compressible encryption unless --format and\n"
         "--encryption say otherwise. --runs sets the rounds of cp and the split (3), the\n"
         "fastest of each counting. --keep moves the last run's new files into DIR.\n";
}

// The child's exit codes besides 0, every item copied.
inline constexpr int kSplitStopped = 1;     // the engine ended before showing its results
inline constexpr int kSplitIncomplete = 3;  // it ended, but not every item reached a new file

struct SplitBenchOptions {
  std::string source;
  NewFileOptions new_files;
  int runs = kMeasuredRuns;
  std::string keep_dir;  // empty: the new files are removed
};

// A benchmark's own options: sees each argument first, returns true when it took it.
using OwnOptions = std::function<bool(CommandLine&)>;

// The kinds of own options: a flag, a text and a number, each stored when given.
inline OwnOptions Flag(const char* name, bool& given) {
  return [name, &given](CommandLine& line) { return line.Is(name) && (given = true); };
}
inline OwnOptions TextOption(const char* name, std::string& value) {
  return
      [name, &value](CommandLine& line) { return line.Is(name) && (value = line.Value(), true); };
}
inline OwnOptions NumberOption(const char* name, int& value) {
  return
      [name, &value](CommandLine& line) { return line.Is(name) && (value = line.Number(), true); };
}

// Parses the options every split benchmark takes, and the benchmark's own.
inline SplitBenchOptions ParseSplitBench(CommandLine& line, const OwnOptions& own = {}) {
  SplitBenchOptions options;
  while (line.Next()) {
    if ((own && own(line)) || TakeNewFileOption(line, options.new_files)) continue;
    if (line.Is("--runs"))
      options.runs = std::max(1, line.Number());
    else if (line.Is("--keep"))
      options.keep_dir = line.Value();
    else
      line.Positional(options.source, "SOURCE");
  }
  line.Require(!options.source.empty(), "SOURCE");
  return options;
}

// The child's command line: --split SOURCE OUTPUT_DIR FORMAT ENCRYPTION [MORE...],
// MORE being what the benchmark passes on of its own.
struct SplitChild {
  QString source;
  QString output_dir;  // ends with '/'
  NewFileOptions new_files;
  std::vector<std::string> more;

  static std::optional<SplitChild> From(int argc, char** argv) {
    if (argc < 6 || std::string(argv[1]) != "--split") return std::nullopt;
    SplitChild child;
    child.source = QString::fromLocal8Bit(argv[2]);
    child.output_dir = QString::fromLocal8Bit(argv[3]);
    child.new_files.format = static_cast<pst::Format>(IndexOf(kFormatNames, argv[4]));
    child.new_files.encryption = static_cast<pst::Encryption>(IndexOf(kEncryptionNames, argv[5]));
    child.more.assign(argv + 6, argv + argc);
    return child;
  }

 private:
  template <std::size_t N>
  static int IndexOf(const char* const (&names)[N], const std::string& name) {
    return static_cast<int>(std::find(std::begin(names), std::end(names), name) - names);
  }
};

// The start of every split benchmark: run as the child, it runs `split` and
// exits with its exit code; else it parses the command line.
inline SplitBenchOptions StartSplitBench(
    int argc, char** argv, const std::string& usage,
    const std::function<int(int, char**, const SplitChild&)>& split, const OwnOptions& own = {}) {
  if (const auto child = SplitChild::From(argc, argv)) std::exit(split(argc, argv, *child));
  CommandLine line(argc, argv, usage);
  return ParseSplitBench(line, own);
}

// Moves everything in `from` into `to`, which it creates.
inline void MoveInto(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::create_directories(to);
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(from)) {
    const std::filesystem::path target = to / entry.path().filename();
    std::filesystem::remove_all(target);
    std::error_code moved;
    std::filesystem::rename(entry.path(), target, moved);
    if (moved)
      std::filesystem::copy(entry.path(), target,
                            std::filesystem::copy_options::recursive);  // another file system
  }
}

// The measured split: this program as the child, writing into a folder of its
// own that each run starts empty (an existing file would be opened as it is).
class SplitRun {
 public:
  SplitRun(const SplitBenchOptions& options, std::vector<std::string> more)
      : options_(options),
        work_(std::filesystem::temp_directory_path() / ("split_bench_" + std::to_string(getpid()))),
        output_(work_ / "split"),
        more_(std::move(more)) {
    std::filesystem::create_directories(work_);
  }
  ~SplitRun() { std::filesystem::remove_all(work_); }
  SplitRun(const SplitRun&) = delete;
  SplitRun& operator=(const SplitRun&) = delete;

  const std::filesystem::path& work() const { return work_; }

  Timed operator()() const {
    std::filesystem::remove_all(output_);
    std::filesystem::create_directories(output_);
    std::vector<std::string> argv = {std::filesystem::canonical("/proc/self/exe").string(),
                                     "--split",
                                     options_.source,
                                     output_.string() + "/",
                                     options_.new_files.format_name(),
                                     options_.new_files.encryption_name()};
    argv.insert(argv.end(), more_.begin(), more_.end());
    return TimedRun(argv);
  }

  // What the last run wrote, into --keep's folder when one was given.
  void Keep() const {
    if (options_.keep_dir.empty()) return;
    MoveInto(output_, options_.keep_dir);
    std::cout << "new files kept in " << options_.keep_dir << "\n";
  }

 private:
  const SplitBenchOptions& options_;
  std::filesystem::path work_;
  std::filesystem::path output_;
  std::vector<std::string> more_;
};

inline std::string SplitFailure(int exit_code) {
  if (exit_code == kSplitIncomplete) return "the split did not copy every item";
  if (exit_code == kSplitStopped) return "the split stopped before its end";
  return "the split failed with exit code " + std::to_string(exit_code);
}

// Prints the split's figures against cp; false, with the reason on standard
// error, when the split failed.
inline bool ReportSplit(const SplitBenchOptions& options, const SplitRun& split,
                        const std::string& label, const Timed& cp, const Timed& timed) {
  if (timed.exit_code != 0) {
    std::cerr << label << ": " << SplitFailure(timed.exit_code) << "\n";
    return false;
  }
  std::cout << "source " << std::filesystem::file_size(options.source) << " bytes, new files "
            << options.new_files.name() << "\n";
  PrintAgainstCp(label, timed, cp, CopyTarget(options.source, options.new_files));
  split.Keep();
  return true;
}

// Times the split (`more` passed on to the child after the common arguments)
// against cp of the source; main's exit code.
inline int MeasureSplit(const SplitBenchOptions& options, const std::string& label,
                        std::vector<std::string> more = {}) {
  const SplitRun split(options, std::move(more));
  const std::vector<Timed> timed =
      FastestRounds(options.source, split.work(), {std::cref(split)}, options.runs);
  return ReportSplit(options, split, label, timed[0], timed[1]) ? 0 : 1;
}

}  // namespace bench
