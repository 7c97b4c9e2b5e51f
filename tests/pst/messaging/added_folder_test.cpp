// Folders added to a store: each is listed at once, and is written to the
// file once a message goes into it or below it, or the store is flushed; one
// deleted before then never reaches the file.

#include <gtest/gtest.h>

#include "pst/messaging/messaging.h"
#include "support/test_paths.h"

namespace pst {
namespace {

// `first` followed by `then`.
std::vector<Nid> Joined(std::vector<Nid> first, const std::vector<Nid>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

class AddedFolder : public testing::TestWithParam<Format> {
 protected:
  std::filesystem::path path() const { return work_.path() / "store.pst"; }
  // A new store, noting its root and the folders it comes with.
  std::unique_ptr<Store> Create() {
    auto store = Store::Create(path(), {GetParam(), Encryption::kCompressible, u"S", u""});
    root_ = store->root_folder();
    defaults_ = store->Subfolders(root_);
    return store;
  }
  Nid root() const { return root_; }
  // The new store's own folders followed by `added`.
  std::vector<Nid> WithDefaults(const std::vector<Nid>& added) const {
    return Joined(defaults_, added);
  }

 private:
  testing_support::TempDir work_;
  Nid root_ = 0;
  std::vector<Nid> defaults_;
};

// Messages go first into a later folder and one further down: every table
// still lists its subfolders in the order they were added, before and after
// the store is written out.
TEST_P(AddedFolder, KeepsTheOrderItWasAddedInWhicheverIsWrittenFirst) {
  Nid a = 0, b = 0, c = 0, a1 = 0, b1 = 0, b2 = 0;
  auto expect_tree = [&](const Store& store) {
    EXPECT_EQ(store.Subfolders(root()), WithDefaults({a, b, c}));
    EXPECT_EQ(store.Subfolders(a), (std::vector<Nid>{a1}));
    EXPECT_EQ(store.Subfolders(b), (std::vector<Nid>{b1, b2}));
    EXPECT_EQ(store.ReadFolder(root()).subfolder_count, WithDefaults({a, b, c}).size());
    EXPECT_EQ(store.ReadFolder(b).subfolder_count, 2u);
    EXPECT_EQ(store.Messages(b2).size(), 1u);
    EXPECT_EQ(store.Messages(c).size(), 2u);
    EXPECT_EQ(store.MessageCount(c), 2u);
    EXPECT_EQ(store.MessageCount(a1), 0u);  // held in memory, then written empty
    EXPECT_EQ(store.ReadFolder(c).item_count, 2u);
  };
  {
    auto store = Create();
    a = store->AddFolder(root(), u"A", u"IPF.Note");
    b = store->AddFolder(root(), u"B", u"IPF.Note");
    a1 = store->AddFolder(a, u"A1", u"IPF.Note");
    c = store->AddFolder(root(), u"C", u"IPF.Note");
    b1 = store->AddFolder(b, u"B1", u"IPF.Note");
    b2 = store->AddFolder(b, u"B2", u"IPF.Note");
    store->AddMessage(b2, {});
    store->AddMessage(c, {});
    store->AddMessage(c, {});
    expect_tree(*store);
  }
  const auto reopened = Store::Open(path());
  expect_tree(*reopened);
  EXPECT_EQ(reopened->ReadFolder(a1).name, u"A1");
  EXPECT_TRUE(CheckFile(path()).empty());
}

// A name the file's code page lacks reads the same before the folder is
// written as after.
TEST_P(AddedFolder, ReadsAsItWillBeWritten) {
  Nid folder = 0;
  FolderInfo before;
  {
    auto store = Create();
    folder = store->AddFolder(root(), u"Caf\u00e9 \u2603", u"IPF.Appointment");
    before = store->ReadFolder(folder);
  }
  const FolderInfo after = Store::Open(path())->ReadFolder(folder);
  EXPECT_EQ(before.name, after.name);
  EXPECT_EQ(before.container_class, u"IPF.Appointment");
  EXPECT_EQ(after.container_class, u"IPF.Appointment");
}

TEST_P(AddedFolder, DeletedBeforeItIsWrittenLeavesNothingBehind) {
  Nid kept = 0, below = 0, gone = 0;
  {
    auto store = Create();
    kept = store->AddFolder(root(), u"Kept", u"IPF.Note");
    below = store->AddFolder(kept, u"Below", u"IPF.Note");
    gone = store->AddFolder(root(), u"Gone", u"IPF.Note");
    store->AddMessage(below, {});
    EXPECT_THROW(store->DeleteFolder(kept), Error) << "a folder with a subfolder was deleted";
    const Nid empty = store->AddFolder(gone, u"Empty", u"IPF.Note");
    EXPECT_THROW(store->DeleteFolder(gone), Error) << "a folder with a subfolder was deleted";
    store->DeleteFolder(empty);
    store->DeleteFolder(gone);
    EXPECT_EQ(store->Subfolders(root()), WithDefaults({kept}));
    EXPECT_EQ(store->ReadFolder(root()).subfolder_count, WithDefaults({kept}).size());
    EXPECT_THROW(store->ReadFolder(gone), Error);
  }
  const auto reopened = Store::Open(path());
  EXPECT_EQ(reopened->Subfolders(root()), WithDefaults({kept}));
  EXPECT_EQ(reopened->Subfolders(kept), std::vector<Nid>{below});
  EXPECT_THROW(reopened->ReadFolder(gone), Error);
  EXPECT_TRUE(CheckFile(path()).empty());
}

// A file opened again lists what is added to it and deleted from it at once.
TEST_P(AddedFolder, ToAFileOpenedAgainIsListedAtOnce) {
  Nid old = 0;
  {
    auto store = Create();
    old = store->AddFolder(root(), u"Old", u"IPF.Note");
  }
  const auto store = Store::Open(path());
  EXPECT_EQ(store->Subfolders(root()), WithDefaults({old}));
  const Nid added = store->AddFolder(root(), u"Added", u"IPF.Note");
  EXPECT_EQ(store->Subfolders(root()), WithDefaults({old, added}));
  EXPECT_EQ(store->ReadFolder(root()).subfolder_count, WithDefaults({old, added}).size());
  store->DeleteFolder(old);
  EXPECT_EQ(store->Subfolders(root()), WithDefaults({added}));
  EXPECT_EQ(store->ReadFolder(root()).subfolder_count, WithDefaults({added}).size());
}

TEST_P(AddedFolder, UnderAMissingParentIsRefused) {
  auto store = Create();
  const Nid gone = store->AddFolder(root(), u"Gone", u"IPF.Note");
  store->DeleteFolder(gone);
  try {
    store->AddFolder(gone, u"Orphan", u"IPF.Note");
    FAIL() << "a folder was added under a deleted one";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kNotFound) << error.what();
  }
  EXPECT_EQ(store->Subfolders(root()), WithDefaults({}));
}

INSTANTIATE_TEST_SUITE_P(Formats, AddedFolder, testing::Values(Format::kUnicode, Format::kAnsi),
                         [](const auto& info) {
                           return info.param == Format::kUnicode ? "Unicode" : "Ansi";
                         });

}  // namespace
}  // namespace pst
