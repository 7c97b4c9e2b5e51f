// A new file's name: with no name or a hidden one while it is written, it
// takes its path only when published, never in place of a file unless asked,
// keeps a name it can be found by when it cannot, and leaves nothing behind
// when never published.

#include "pst/ndb/file_name.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "pst/error.h"
#include "support/test_paths.h"

namespace pst::ndb {
namespace {

class RecordedNames : public TemporaryNames {
 public:
  void Add(const std::filesystem::path& name) override { names.insert(name); }
  void Remove(const std::filesystem::path& name) override { names.erase(name); }
  std::set<std::filesystem::path> names;
};

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t EntriesIn(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// A new file for `target` holding "new", made as `hidden` says (hidden, as
// where no file can lack a name); its descriptor goes to `fd`.
FileName MakeNew(const std::filesystem::path& target, bool hidden, TemporaryNames& names, int& fd) {
  NewFile created{};
  if (hidden) {
    created.hidden = std::filesystem::path(target).replace_filename(".target.pst.abcdef");
    created.fd = ::open(created.hidden.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } else {
    created = CreateUnnamed(target);
  }
  fd = created.fd;
  EXPECT_EQ(::write(fd, "new", 3), 3);
  return FileName(created, target, &names);
}

class NewFileName : public testing::Test {
 protected:
  ~NewFileName() override {
    if (fd_ >= 0) ::close(fd_);
  }

  testing_support::TempDir dir_;
  std::filesystem::path target_ = dir_.path() / "target.pst";
  RecordedNames names_;
  int fd_ = -1;
};

struct Case {
  const char* name;
  bool hidden;
  bool target_taken;  // a file is at the target already
  bool replace;
  bool published;  // otherwise refused, and kept where the error says
};

const Case kCases[] = {
    {"NamelessToFreeName", false, false, false, true},
    {"HiddenToFreeName", true, false, false, true},
    {"NamelessNeverReplaces", false, true, false, false},
    {"HiddenNeverReplaces", true, true, false, false},
    {"NamelessReplaces", false, true, true, true},
    {"HiddenReplaces", true, true, true, true},
};

class NewFileNamePublished : public NewFileName, public testing::WithParamInterface<Case> {};

TEST_P(NewFileNamePublished, TakesItsPathOrIsKeptWhereTheErrorSays) {
  const Case& test = GetParam();
  if (test.target_taken) std::ofstream(target_) << "old";
  std::optional<std::filesystem::path> kept;
  {
    FileName name = MakeNew(target_, test.hidden, names_, fd_);
    EXPECT_TRUE(name.pending());
    EXPECT_EQ(names_.names.size(), test.hidden ? 1u : 0u);
    try {
      name.Publish(fd_, target_, test.replace);
      EXPECT_TRUE(test.published);
      EXPECT_EQ(name.path(), target_);
    } catch (const Error& error) {
      EXPECT_FALSE(test.published) << error.what();
      EXPECT_EQ(error.kind(), ErrorKind::kIo);
      kept = name.path();
      EXPECT_NE(std::string(error.what()).find(kept->string()), std::string::npos);
    }
    EXPECT_FALSE(name.pending());
  }
  // Published or kept, the name outlives the object and is a temporary one no more.
  EXPECT_TRUE(names_.names.empty());
  EXPECT_EQ(Contents(target_), test.published ? "new" : "old");
  if (kept) {
    EXPECT_EQ(Contents(*kept), "new");
  }
  EXPECT_EQ(EntriesIn(dir_.path()), kept ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Ndb, NewFileNamePublished, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewFileName, LeavesNothingBehindWhenNeverPublished) {
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden" : "nameless");
    { const FileName name = MakeNew(target_, hidden, names_, fd_); }
    ::close(std::exchange(fd_, -1));
    EXPECT_TRUE(names_.names.empty());
    EXPECT_EQ(EntriesIn(dir_.path()), 0u);
  }
}

}  // namespace
}  // namespace pst::ndb
