// A signal that ends the program removes the hidden names of files still
// being written, leaves alone a name given back, and still ends the program
// as that signal does.

#include "cleanup/signal_cleanup.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/test_paths.h"

namespace cleanup {
namespace {

namespace fs = std::filesystem;

struct Ending {
  const char* name;
  int signal;
};

const Ending kEndings[] = {{"Interrupt", SIGINT}, {"Terminate", SIGTERM}, {"HangUp", SIGHUP}};

class SignalCleanupTest : public testing::TestWithParam<Ending> {};

TEST_P(SignalCleanupTest, RemovesWhatIsBeingWrittenAndEndsAsTheSignalDoes) {
  testing_support::TempDir work;
  const fs::path writing = work.path() / ".new.pst.abcdef";
  const fs::path finished = work.path() / ".old.pst.ghijkl";
  std::ofstream(writing) << "half";
  std::ofstream(finished) << "kept";
  const pid_t child = ::fork();
  if (child == 0) {
    SignalCleanup cleanup;
    cleanup.Add(finished);
    cleanup.Add(writing);
    cleanup.Remove(finished);  // it took its name, say
    ::raise(GetParam().signal);
    ::_exit(0);  // not reached: the signal ends the process
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), GetParam().signal);
  EXPECT_FALSE(fs::exists(writing)) << "a file half written stayed behind";
  EXPECT_TRUE(fs::exists(finished));
}

INSTANTIATE_TEST_SUITE_P(Cleanup, SignalCleanupTest, testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cleanup
