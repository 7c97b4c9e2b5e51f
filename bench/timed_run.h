#pragma once

// Runs another program (no shell, output discarded) and measures its wall time
// and peak resident memory; shared by the benchmarks.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct Timed {
  double seconds = 0;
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
  return timed;
}

}  // namespace bench
