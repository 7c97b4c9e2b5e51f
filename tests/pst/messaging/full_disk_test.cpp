// A new store on a disk that fills up: it stands under its path only with
// its last commit on the disk and readable, or not at all, and no hidden
// file is left behind; once the disk has refused a write, every later write
// fails at once with the same kind of error. A write the disk refused adds
// nothing to the count of values left out.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pst/messaging/messaging.h"
#include "support/pffinfo_reading.h"
#include "support/property_bytes.h"
#include "support/small_disk.h"
#include "support/test_paths.h"

namespace pst {
namespace {

namespace fs = std::filesystem;

using testing_support::MessageWithBody;
using testing_support::ValueLeftOut;

// What the child on the small disk saw, as its exit code.
enum Outcome {
  kAsExpected = 0,
  kCreateFailedOtherwise = 2,
  kNeverFull = 3,
  kLaterWriteNotRefused = 4,
  kPublishFailed = 5,
  kWriteFailedOtherwise = 6,
  kLeftOutMiscounted = 7,
};

struct Case {
  const char* name;
  std::uint64_t disk_bytes;
  Completion completion;
  bool fits_empty_store;  // whether the disk takes a new store before it fills
};

const Case kCases[] = {
    {"TooSmallForAnEmptyStore", 16 << 10, Completion::kKeepPartial, false},
    {"KeptPartial", 1 << 20, Completion::kKeepPartial, true},
    {"AllOrNothing", 1 << 20, Completion::kAllOrNothing, true},
};

// Fills a new store at `path` until the disk refuses, then publishes it.
int FillAndPublish(const fs::path& path, Completion completion) {
  CreateOptions options{Format::kUnicode, Encryption::kCompressible, u"Full", u""};
  options.completion = completion;
  std::unique_ptr<Store> store;
  try {
    store = Store::Create(path, options);
  } catch (const Error& error) {
    return error.kind() == ErrorKind::kDiskFull ? kAsExpected : kCreateFailedOtherwise;
  }
  const Nid folder = store->AddFolder(store->root_folder(), u"Inbox", u"IPF.Note");
  bool full = false;
  for (int i = 0; i < 1000 && !full; ++i) {
    std::vector<MessageContent> one;
    one.push_back(MessageWithBody(20000));
    try {
      store->WriteMessages(folder, std::move(one));
      store->Flush();  // each message committed: those before the disk filled stay
    } catch (const Error& error) {
      full = error.kind() == ErrorKind::kDiskFull;
    }
  }
  if (!full) return kNeverFull;
  try {
    store->AddMessage(folder, {});
    return kLaterWriteNotRefused;
  } catch (const Error& error) {
    if (error.kind() != ErrorKind::kDiskFull) return kLaterWriteNotRefused;
  }
  try {
    store->Publish();
  } catch (const Error&) {
    if (completion == Completion::kKeepPartial) return kPublishFailed;
  }
  return kAsExpected;
}

class FullDisk : public testing::TestWithParam<Case> {};

TEST_P(FullDisk, LeavesOnlyAReadableFileOrNothing) {
  const Case& row = GetParam();
  testing_support::TempDir work;
  const fs::path disk = work.path() / "disk", left = work.path() / "left";
  fs::create_directory(disk);
  const auto outcome = testing_support::RunOnSmallDisk(
      disk, row.disk_bytes, left, [&] { return FillAndPublish(disk / "new.pst", row.completion); });
  if (!outcome) GTEST_SKIP() << testing_support::kNoSmallDisk;
  EXPECT_EQ(*outcome, kAsExpected) << "see Outcome";

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(left)) files.push_back(entry.path().filename());
  const bool published = row.fits_empty_store && row.completion == Completion::kKeepPartial;
  EXPECT_EQ(files, published ? std::vector<fs::path>{"new.pst"} : std::vector<fs::path>{})
      << "a hidden or unfinished file was left on the disk";
  if (!published || files.empty()) return;
  EXPECT_TRUE(CheckFile(left / "new.pst").empty());
  const auto info = testing_support::RunPffinfo(left / "new.pst");
  EXPECT_EQ(info.exit_code, 0) << info.err;
  const auto store = Store::Open(left / "new.pst");
  const auto folders = store->Subfolders(store->root_folder());
  ASSERT_FALSE(folders.empty());
  EXPECT_GT(store->Messages(folders.back()).size(), 0u) << "the committed messages were lost";
}

INSTANTIATE_TEST_SUITE_P(Store, FullDisk, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes messages, each with one value that does not fit its type, into a new
// store at `path` until the disk refuses one; returns whether the values left
// out are those of the messages written.
int CountLeftOutUntilFull(const fs::path& path, std::size_t body_size) {
  auto store = Store::Create(path, {Format::kUnicode, Encryption::kCompressible, u"Full", u""});
  const Nid folder = store->AddFolder(store->root_folder(), u"Inbox", u"IPF.Note");
  std::uint64_t written = 0;
  try {
    for (int i = 0; i < 1000; ++i) {
      std::vector<MessageContent> one;
      one.push_back(MessageWithBody(body_size));
      one.back().properties.push_back(ValueLeftOut());
      store->WriteMessages(folder, std::move(one));
      ++written;
    }
    return kNeverFull;
  } catch (const Error& error) {
    if (error.kind() != ErrorKind::kDiskFull) return kWriteFailedOtherwise;
  }
  return store->properties_left_out() == written ? kAsExpected : kLeftOutMiscounted;
}

TEST(FullDisk, CountsTheValuesLeftOutOfWritesThatSucceeded) {
  struct Row {
    const char* name;
    std::uint64_t disk_bytes;
    std::size_t body_size;
  };
  const Row kRows[] = {
      {"small messages", 1 << 20, 20000},
      // Each makes a commit due (see CommitPacing), which the disk may refuse.
      {"messages that each make a commit due", 24 << 20, 9 << 20},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    testing_support::TempDir work;
    const fs::path disk = work.path() / "disk", left = work.path() / "left";
    fs::create_directory(disk);
    const auto outcome = testing_support::RunOnSmallDisk(disk, row.disk_bytes, left, [&] {
      return CountLeftOutUntilFull(disk / "new.pst", row.body_size);
    });
    if (!outcome) GTEST_SKIP() << testing_support::kNoSmallDisk;
    EXPECT_EQ(*outcome, kAsExpected) << "see Outcome";
  }
}

}  // namespace
}  // namespace pst
