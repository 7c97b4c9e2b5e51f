#include "run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/test_paths.h"

namespace tools_test {
namespace {

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// In the child: sends output to the files, then becomes the program.
[[noreturn]] void Exec(const std::vector<std::string>& argv, const char* out, const char* err) {
  if (!freopen(out, "w", stdout) || !freopen(err, "w", stderr)) _exit(126);
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

}  // namespace

int StartProgram(const std::vector<std::string>& argv) {
  std::fflush(nullptr);  // the child must not write our buffered output again
  pid_t child = fork();
  if (child == 0) Exec(argv, "/dev/null", "/dev/null");
  return child;
}

ProgramResult RunProgram(const std::vector<std::string>& argv) {
  testing_support::TempDir capture;
  const auto out_path = capture.path() / "out";
  const auto err_path = capture.path() / "err";
  std::fflush(nullptr);  // the child must not write our buffered output again
  pid_t child = fork();
  if (child == 0) Exec(argv, out_path.c_str(), err_path.c_str());
  ProgramResult result;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    result.exit_code = WEXITSTATUS(status);
  result.out = Slurp(out_path);
  result.err = Slurp(err_path);
  return result;
}

}  // namespace tools_test
