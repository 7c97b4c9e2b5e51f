#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs a program with its arguments (no shell) and collects what it prints. A
// non-empty work_dir is the program's working folder; a non-empty input, the
// file it reads as standard input.
ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::filesystem::path& work_dir = {},
                         const std::filesystem::path& input = {});

// Starts a program with its output discarded; returns its process id.
int StartProgram(const std::vector<std::string>& argv);

}  // namespace testing_support
