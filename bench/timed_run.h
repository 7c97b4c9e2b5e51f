#pragma once

// Runs another program (no shell, output discarded) and measures its wall time
// and peak resident memory; shared by the benchmarks, which compare each
// measured command with cp of the same source timed in the same run.
//
// A shared machine makes single runs vary by tens of percent, so the measured
// commands run several times and the fastest run counts, each started after
// sync() so that pages an earlier run left dirty are not written back during
// the next one.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Timed {
  double seconds = 0;
  double cpu_seconds = 0;  // user and system: steadier than wall time on a busy machine
  double peak_megabytes = 0;
  int exit_code = -1;
};

inline Timed TimedRun(const std::vector<std::string>& argv) {
  const auto start = std::chrono::steady_clock::now();
  std::fflush(nullptr);  // the child must not write our buffered output again
  const pid_t child = fork();
  if (child == 0) {
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  Timed timed;
  int status = 0;
  rusage usage{};
  if (child > 0 && wait4(child, &status, 0, &usage) == child && WIFEXITED(status))
    timed.exit_code = WEXITSTATUS(status);
  timed.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  timed.peak_megabytes = usage.ru_maxrss / 1024.0;  // ru_maxrss counts KiB on Linux
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
  timed.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return timed;
}

constexpr int kMeasuredRuns = 3;

// Keeps the fastest times, the largest peak memory and the first failing exit code.
inline void KeepFastest(Timed& best, const Timed& timed) {
  best.seconds = std::min(best.seconds, timed.seconds);
  best.cpu_seconds = std::min(best.cpu_seconds, timed.cpu_seconds);
  best.peak_megabytes = std::max(best.peak_megabytes, timed.peak_megabytes);
  if (best.exit_code == 0) best.exit_code = timed.exit_code;
}

// cp of `source` into `work_dir`, the reference every ratio is taken against,
// and each of `commands`, measured in `runs` rounds: the fastest of each, cp's
// first. Rounds rather than one command's runs in a row, so that a load that
// comes or goes on a shared machine touches both sides of a ratio. A first,
// untimed cp brings the source into the page cache, so that every measured run
// starts from the same cache state. A command clears what an earlier run of it
// left before it starts; what its last run wrote stays.
inline std::vector<Timed> FastestRounds(const std::string& source,
                                        const std::filesystem::path& work_dir,
                                        const std::vector<std::function<Timed()>>& commands,
                                        int runs = kMeasuredRuns) {
  const std::string copy = (work_dir / "cp.pst").string();
  std::vector<std::function<Timed()>> measured{[&] {
    const Timed timed = TimedRun({"cp", source, copy});
    std::filesystem::remove(copy);
    return timed;
  }};
  measured.insert(measured.end(), commands.begin(), commands.end());
  measured.front()();
  std::vector<Timed> fastest(measured.size(),
                             Timed{.seconds = 1e300, .cpu_seconds = 1e300, .exit_code = 0});
  for (int round = 0; round < runs; ++round) {
    for (std::size_t i = 0; i < measured.size(); ++i) {
      ::sync();
      KeepFastest(fastest[i], measured[i]());
    }
  }
  return fastest;
}

}  // namespace bench
