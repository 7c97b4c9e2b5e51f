// How a new store reaches its path: built with no name (or a hidden one) beside it, so
// that neither a half-made store nor a failed copy ever stands under the path,
// a file that was there is kept unless replacing it was asked for, and the
// file being copied from is never the one written.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "pst/messaging/messaging.h"
#include "support/file_bytes.h"
#include "support/nameless_files.h"
#include "support/test_paths.h"

namespace pst {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

CreateOptions Options(Completion completion) {
  CreateOptions options{Format::kUnicode, Encryption::kNone, u"New", u""};
  options.completion = completion;
  return options;
}

class NewFile : public testing::Test {
 protected:
  fs::path path() const { return work_.path() / "new.pst"; }
  const fs::path& folder() const { return work_.path(); }

 private:
  testing_support::TempDir work_;
};

TEST_F(NewFile, TakesItsPathOnlyWhenPublishedAndWritingGoesOnThere) {
  auto store = Store::Create(path(), Options(Completion::kKeepPartial));
  const Nid folder = store->AddFolder(store->root_folder(), u"Inbox", u"IPF.Note");
  store->Flush();
  EXPECT_FALSE(fs::exists(path())) << "a store not yet complete stands under its path";
  // It has no name at all: a process killed now would leave nothing behind.
  EXPECT_TRUE(FilesIn(this->folder()).empty());
  EXPECT_EQ(testing_support::NamelessFiles(getpid(), this->folder()).size(), 1u);

  store->Publish();
  EXPECT_EQ(FilesIn(this->folder()), std::vector<fs::path>{path()});
  EXPECT_TRUE(store->IsFile(path()));
  store->AddMessage(folder, {});
  store->Flush();
  EXPECT_EQ(Store::Open(path())->Messages(folder).size(), 1u);
  EXPECT_TRUE(CheckFile(path()).empty());
}

TEST_F(NewFile, KeptPartialTakesItsPathWhenClosedWithWhatWasWritten) {
  Nid folder = 0;
  {
    auto store = Store::Create(path(), Options(Completion::kKeepPartial));
    folder = store->AddFolder(store->root_folder(), u"Inbox", u"IPF.Note");
    store->AddMessage(folder, {});
  }
  EXPECT_EQ(FilesIn(this->folder()), std::vector<fs::path>{path()});
  EXPECT_EQ(Store::Open(path())->Messages(folder).size(), 1u);
}

TEST_F(NewFile, KeptPartialNeverReplacesAFile) {
  WriteText(path(), "kept");
  EXPECT_THROW(Store::Create(path(), Options(Completion::kKeepPartial)), Error);
  EXPECT_EQ(testing_support::ReadFileBytes(path()), "kept");
  EXPECT_EQ(FilesIn(folder()).size(), 1u) << "a refused file was begun";

  // A file that appears while the store is written is kept too, and so is
  // the store, under the name it has.
  auto store = Store::Create(folder() / "late.pst", Options(Completion::kKeepPartial));
  WriteText(folder() / "late.pst", "came first");
  try {
    store->Publish();
    FAIL() << "the store replaced a file that was there";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kIo);
    EXPECT_NE(std::string(error.what()).find("kept as"), std::string::npos) << error.what();
  }
  EXPECT_EQ(testing_support::ReadFileBytes(folder() / "late.pst"), "came first");
  EXPECT_EQ(FilesIn(folder()).size(), 3u);
}

TEST_F(NewFile, AllOrNothingLeavesNothingUnlessPublished) {
  WriteText(path(), "old");
  {
    auto store = Store::Create(path(), Options(Completion::kAllOrNothing));
    store->AddFolder(store->root_folder(), u"Inbox", u"IPF.Note");
    store->Flush();
  }  // closed before it was complete, as a failed copy is
  EXPECT_EQ(FilesIn(folder()), std::vector<fs::path>{path()});
  EXPECT_EQ(testing_support::ReadFileBytes(path()), "old");

  auto store = Store::Create(path(), Options(Completion::kAllOrNothing));
  store->Publish();
  EXPECT_EQ(FilesIn(folder()), std::vector<fs::path>{path()});
  EXPECT_TRUE(CheckFile(path()).empty());
}

// Who may read a new file: what the umask allows, as for any program's
// files; a file replaced keeps its own rights, never wider ones.
struct Rights {
  const char* name;
  mode_t umask;
  mode_t replaced;  // the mode of the file replaced; 0 for none
  mode_t expected;
};

const Rights kRights[] = {
    {"NewUnderPrivateUmask", 077, 0, 0600},
    {"NewUnderCommonUmask", 022, 0, 0644},
    {"ReplacedPrivateFileStaysPrivate", 022, 0600, 0600},
    {"ReplacedSharedFileStaysShared", 077, 0664, 0664},
};

class NewFileRights : public testing::TestWithParam<Rights> {};

TEST_P(NewFileRights, FollowTheUmaskOrTheFileReplaced) {
  const Rights& row = GetParam();
  testing_support::TempDir work;
  const fs::path path = work.path() / "new.pst";
  if (row.replaced != 0) {
    WriteText(path, "old");
    fs::permissions(path, static_cast<fs::perms>(row.replaced));
  }
  const mode_t saved = ::umask(row.umask);
  {
    auto store = Store::Create(
        path, Options(row.replaced != 0 ? Completion::kAllOrNothing : Completion::kKeepPartial));
    store->Publish();
  }
  ::umask(saved);
  EXPECT_EQ(static_cast<mode_t>(fs::status(path).permissions()), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Messaging, NewFileRights, testing::ValuesIn(kRights),
                         [](const auto& info) { return std::string(info.param.name); });

// Every name under which the file being copied from can be reached.
struct SourceName {
  const char* name;
  fs::path (*make)(const fs::path& source);
};

const SourceName kSourceNames[] = {
    {"SamePath", [](const fs::path& source) { return source; }},
    {"Respelled",
     [](const fs::path& source) { return source.parent_path() / "." / source.filename(); }},
    {"HardLink",
     [](const fs::path& source) {
       const fs::path link = source.parent_path() / "hard.pst";
       fs::create_hard_link(source, link);
       return link;
     }},
    {"SymbolicLink",
     [](const fs::path& source) {
       const fs::path link = source.parent_path() / "symbolic.pst";
       fs::create_symlink(source, link);
       return link;
     }},
};

class NewFileOverSource : public testing::TestWithParam<SourceName> {};

TEST_P(NewFileOverSource, IsRefusedBeforeAnythingIsWritten) {
  testing_support::TempDir work;
  const fs::path source_path = work.path() / "source.pst";
  {
    auto source = Store::Create(source_path, Options(Completion::kKeepPartial));
    source->AddMessage(source->root_folder(), {});
  }
  const std::string before = testing_support::ReadFileBytes(source_path);
  const fs::path target = GetParam().make(source_path);
  const auto files = FilesIn(work.path());
  for (Completion completion : {Completion::kAllOrNothing, Completion::kKeepPartial}) {
    const auto source = Store::Open(source_path);
    CreateOptions options = Options(completion);
    options.sources = {source.get()};
    try {
      Store::Create(target, options);
      FAIL() << "the source was written over";
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find("the file being copied from"), std::string::npos)
          << error.what();
    }
  }
  EXPECT_EQ(testing_support::ReadFileBytes(source_path), before);
  EXPECT_EQ(FilesIn(work.path()), files);
}

INSTANTIATE_TEST_SUITE_P(Messaging, NewFileOverSource, testing::ValuesIn(kSourceNames),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pst
