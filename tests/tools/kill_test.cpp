// A copy killed midway, or ended by a signal, leaves nothing behind: the
// file it was writing has no name until complete. Held open from outside before the kill, that file
// is one pffinfo and our reader open, holding every message committed before
// the kill.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "pst/messaging/messaging.h"
#include "support/nameless_files.h"
#include "support/pffinfo_reading.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace tools_test {
namespace {

using testing_support::RunProgram;
using testing_support::StartProgram;

namespace fs = std::filesystem;

constexpr std::uint64_t kSourceSize = 40 << 20;

struct Ending {
  const char* name;
  int signal;
};

const Ending kEndings[] = {
    {"Kill", SIGKILL}, {"Terminate", SIGTERM}, {"HangUp", SIGHUP}, {"Interrupt", SIGINT}};

class KilledCopy : public testing::TestWithParam<Ending> {};

TEST_P(KilledCopy, LeavesNothingAndWhatItWroteHoldsTheCommittedMessages) {
  testing_support::TempDir work;
  const auto source = work.path() / "source.pst";
  const auto copy = work.path() / "copy.pst";
  const auto generator = fs::path(PSTSPLIT_BINARY_DIR) / "bench" / "generate_pst";
  ASSERT_EQ(RunProgram({generator.string(), source.string(), "--size", std::to_string(kSourceSize)})
                .exit_code,
            0);

  const int child = StartProgram({testing_support::ToolPath("pstcopy").string(), source.string(),
                                  copy.string(), "--format", "unicode", "--encryption", "high"});
  ASSERT_GT(child, 0);
  // The copy, which has no name, is seen through the copying process.
  auto copied = [&] {
    const auto files = testing_support::NamelessFiles(child, work.path());
    std::error_code gone;  // the process may end meanwhile
    return files.empty() ? 0 : fs::file_size(files.front(), gone);
  };
  int status = 0;
  while (copied() < kSourceSize / 2 && waitpid(child, &status, WNOHANG) == 0)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  const auto files = testing_support::NamelessFiles(child, work.path());
  ASSERT_EQ(files.size(), 1u) << "the copy ended before it could be killed midway";
  const int held = ::open(files.front().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  kill(child, GetParam().signal);
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the copy ended before it could be killed midway";

  std::vector<fs::path> left_behind;
  for (const auto& entry : fs::directory_iterator(work.path()))
    if (entry.path() != source) left_behind.push_back(entry.path());
  EXPECT_TRUE(left_behind.empty()) << "a killed copy left " << left_behind.front();
  // Through this process, which pffinfo can read too.
  const fs::path left = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(held);
  const auto info = testing_support::RunPffinfo(left);
  EXPECT_EQ(info.exit_code, 0) << info.err;
  const auto store = pst::Store::Open(left);
  std::size_t messages = 0;
  for (pst::Nid folder : store->Subfolders(store->root_folder())) {
    const auto listed = store->Messages(folder);
    EXPECT_EQ(store->ReadFolder(folder).item_count, listed.size());
    for (pst::Nid message : listed) {
      EXPECT_NO_THROW(store->ReadMessage(message));
      ++messages;
    }
  }
  EXPECT_GT(messages, 0u);
  ::close(held);
}

INSTANTIATE_TEST_SUITE_P(Tools, KilledCopy, testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tools_test
