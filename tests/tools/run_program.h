#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools_test {

struct ProgramResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs a program with its arguments (no shell) and collects what it prints.
ProgramResult RunProgram(const std::vector<std::string>& argv);

// Starts a program with its output discarded; returns its process id.
int StartProgram(const std::vector<std::string>& argv);

}  // namespace tools_test
