/*
 * Spawns programs without a shell, with standard output and error sent to files and, optionally,
 * standard input read from a file. Both entry points go through one helper. RunProgram waits for
 * the child and reads the captured files back; StartProgram leaves the child running with its
 * output discarded.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "support/file_bytes.h"
#include "support/test_paths.h"

// posix_spawnp takes the environment explicitly; passing environ gives the child whatever the
// process holds at that moment, including changes made by scoped setters.
extern char** environ;

namespace testing_support {
namespace {

// posix_spawn rather than fork: some suites run threads (Qt, the engines), and
// a forked child of a threaded process may only call async-signal-safe functions.
pid_t Spawn(const std::vector<std::string>& argv, const char* out, const char* err,
            const std::filesystem::path& work_dir, const std::filesystem::path& input = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptors 0, 1 and 2 are reopened in the child only, before exec; the parent's own streams
  // stay as they are.
  if (!input.empty()) posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Changes folder in the child alone, so the parent's working folder never moves.
  if (!work_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, work_dir.c_str());
  std::vector<char*> args;
  // posix_spawnp does not modify the strings, so the const_cast only fits its signature; the list
  // must end in nullptr.
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = -1;
  // The p variant searches PATH when args[0] has no slash; any failure to start comes back as -1.
  if (posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

}  // namespace

int StartProgram(const std::vector<std::string>& argv) {
  // Not waited for: the caller holds the process id, which is -1 when the program could not be
  // started.
  return Spawn(argv, "/dev/null", "/dev/null", {});
}

ProgramResult RunProgram(const std::vector<std::string>& argv,
                         const std::filesystem::path& work_dir,
                         const std::filesystem::path& input) {
  // The capture files live in a TempDir that is removed when RunProgram returns, after they have
  // been read.
  TempDir capture;
  const auto out_path = capture.path() / "out";
  const auto err_path = capture.path() / "err";
  const pid_t child = Spawn(argv, out_path.c_str(), err_path.c_str(), work_dir, input);
  ProgramResult result;
  int status = 0;
  // exit_code stays -1 when the spawn or the wait fails, or when the child ends by a signal.
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    result.exit_code = WEXITSTATUS(status);
  // Read even on failure, so a test can print whatever the child managed to write.
  result.out = ReadFileBytes(out_path);
  result.err = ReadFileBytes(err_path);
  return result;
}

}  // namespace testing_support
