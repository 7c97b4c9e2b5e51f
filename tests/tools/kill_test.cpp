// A copy killed midway leaves nothing under the target's name, and a file
// beside it (under its temporary name) that pffinfo and our reader open,
// holding every message committed before the kill.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "pst/messaging/messaging.h"
#include "support/pffinfo_reading.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace tools_test {
namespace {

using testing_support::RunProgram;
using testing_support::StartProgram;

namespace fs = std::filesystem;

constexpr std::uint64_t kSourceSize = 40 << 20;

TEST(KilledCopy, LeavesReadableFileWithCommittedMessages) {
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
  // The copy is made under a temporary name in the same folder.
  auto partial = [&] {
    for (const auto& entry : fs::directory_iterator(work.path()))
      if (entry.path() != source) return entry.path();
    return fs::path();
  };
  auto copied = [&] {
    std::error_code missing;  // the copy may not exist yet
    const auto size = fs::file_size(partial(), missing);
    return missing ? 0 : size;
  };
  int status = 0;
  while (copied() < kSourceSize / 2 && waitpid(child, &status, WNOHANG) == 0)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the copy ended before it could be killed midway";

  EXPECT_FALSE(fs::exists(copy)) << "an unfinished copy took the target's name";
  const fs::path left = partial();
  ASSERT_FALSE(left.empty());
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
}

}  // namespace
}  // namespace tools_test
