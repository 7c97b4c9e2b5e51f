// New PST files made through the wrappers: folders, copied items, flags, and
// what independent readers find in them.

#include <gtest/gtest.h>

#include <string>

#include "component_session.h"
#include "store/rdo_dispatch_exception.h"
#include "store/rdo_folders.h"
#include "store/rdo_items.h"
#include "store/rdo_message.h"
#include "store/rdo_store.h"
#include "store/rdo_stores.h"
#include "store/release_dispatch_object.h"
#include "support/fixture_catalog.h"
#include "support/pffexport_reading.h"
#include "support/test_paths.h"

namespace {

using com::Variant;

QString Path(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Every directory anywhere below dir whose name starts with "Message" is counted. The count is
// compared with the number of copied items.
int CountItemFolders(const std::filesystem::path& dir) {
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.is_directory() && entry.path().filename().string().starts_with("Message")) ++count;
  return count;
}

struct NewFileCase {
  const char* name;
  std::int32_t format;      // 2 Unicode, 3 ANSI
  std::int32_t encryption;  // 0 none, 1 compressible, 2 high
  const char* password;
  // This is the value GetPstType must report after reopening. The rows give 2 for Unicode and 1
  // for ANSI.
  std::int32_t pst_type;
};

class NewFile : public testing::TestWithParam<NewFileCase> {
 protected:
  // Creates the file as the engines do and copies every item of the source's
  // folder "Deleted Items" into a new folder, setting the flags from the source's.
  void MakeCopy(const QString& source_path, const QString& source_password) {
    const NewFileCase& row = GetParam();
    auto source = store_test::NewSession();
    store_test::OpenSource(*source, source_path, source_password);
    auto target = store_test::NewSession();
    // A non-empty password is widened one char at a time to char16_t, and an empty one becomes
    // missing. The display name "SPLIT 1" is the first component of the folder paths checked
    // later.
    target->OpenPstStore(
        Path(file_), Variant::I4(row.format), Variant::Bstr(u"SPLIT 1"),
        *row.password
            ? Variant::Bstr(std::u16string(row.password, row.password + std::strlen(row.password)))
            : Variant::Missing(),
        Variant::I4(row.encryption));
    // A failed ASSERT here returns from MakeCopy only. source_count_ then stays 0, and the
    // ASSERT_GT in the test stops it.
    ASSERT_TRUE(target->IsLoggedOn());
    {
      const RdoFolder target_root = store_test::RootFolder(*target);
      const RdoFolders target_folders(target_root.GetFolders());
      const RdoFolder copy_folder(target_folders.Add("Copied", Variant::Bstr(u"IPF.Note")));
      ASSERT_FALSE(copy_folder.empty());
      const RdoItems target_items(copy_folder.GetItems());

      const RdoFolders source_folders(store_test::RootFolder(*source).GetFolders());
      // Mixed case is used on purpose: the lookup must find "Deleted Items" ignoring case.
      const RdoFolder source_folder(source_folders.GetItem(Variant::Bstr(u"deleted ITEMS")));
      const RdoItems source_items(source_folder.GetItems());
      source_count_ = source_items.GetCount();
      for (std::int32_t i = 1; i <= source_count_; ++i) {
        const RdoMessage item(source_items.GetItem(Variant::UI4(static_cast<std::uint32_t>(i))));
        const RdoMessage copy(
            target_items.Add(Variant::Bstr(item.GetMessageClass().toStdU16String())));
        item.CopyTo(Variant::Object(copy.dispatch()));
        copy.SetCopiedFlag1(item.GetCopiedFlag1());
        // The second flag inverted on the copy, so the test sees it was written.
        copy.SetCopiedFlag2(!item.GetCopiedFlag2());
        copy.Save();
        // The source's values are kept in item order, so they can be checked against the reopened
        // copies by position. read_ holds the uninverted second flag.
        subjects_.push_back(item.GetSubject());
        read_.push_back(item.GetCopiedFlag2());
        sent_.push_back(item.GetCopiedFlag1());
        dates_.push_back(item.GetPrimaryDate());
      }
      EXPECT_EQ(target_items.GetCount(), source_count_);
    }
    target->Logoff();
    EXPECT_FALSE(target->IsLoggedOn());
    source->Logoff();
    // The target is released before the source, after both have logged off.
    ReleaseDispatchObject(std::move(target));
    ReleaseDispatchObject(std::move(source));
  }

  store_test::ComponentThread thread_;
  testing_support::TempDir dir_;
  std::filesystem::path file_ = dir_.path() / "split.pst";
  std::int32_t source_count_ = 0;
  std::vector<QString> subjects_;
  std::vector<bool> read_;
  std::vector<bool> sent_;
  std::vector<double> dates_;
};

TEST_P(NewFile, HoldsTheCopiedItemsWithTheirFlagsAfterReopening) {
  const NewFileCase& row = GetParam();
  // The source fixture needs the password "quickquick". Every row copies from this same file.
  MakeCopy(Path(testing_support::FixturePath("no_encryption")), "quickquick");
  ASSERT_GT(source_count_, 0);

  auto session = store_test::NewSession();
  // The new file is reopened with the row's own password, where empty means missing.
  ASSERT_NO_THROW(store_test::OpenSource(*session, Path(file_), row.password));
  {
    const RdoStore store(RdoStores(session->GetStores()).GetDefaultStore());
    EXPECT_EQ(store.GetPstType(), row.pst_type);
    // The path asks for "copied" but the folder's path comes back as "Copied": lookup ignores
    // case, while the stored spelling is kept.
    const RdoFolder copied(session->GetFolderByPath("\\\\SPLIT 1\\copied"));
    EXPECT_EQ(copied.GetFolderPath(), "\\\\SPLIT 1\\Copied");
    // A folder made with container class IPF.Note reports IPM.Note as its default message class.
    EXPECT_EQ(copied.GetDefaultMessageClass(), "IPM.Note");
    const RdoItems items(copied.GetItems());
    ASSERT_EQ(items.GetCount(), source_count_);
    for (std::int32_t i = 1; i <= source_count_; ++i) {
      SCOPED_TRACE(i);
      const RdoMessage item(items.GetItem(Variant::UI4(static_cast<std::uint32_t>(i))));
      EXPECT_EQ(item.GetSubject(), subjects_[i - 1]);
      EXPECT_EQ(item.GetCopiedFlag2(), !read_[i - 1]);
      EXPECT_EQ(item.GetCopiedFlag1(), sent_[i - 1]);
      EXPECT_EQ(item.GetPrimaryDate(), dates_[i - 1]);
      // Dates are automation dates counted in days, and 36526 is 1 January 2000.
      EXPECT_GT(item.GetPrimaryDate(), 36526.0);  // delivered after 2000
    }
  }
  session->Logoff();
  ReleaseDispatchObject(std::move(session));

  // pffexport reads the whole file and writes what it finds.
  ASSERT_EQ(testing_support::RunPffExport(file_, dir_.path()).exit_code, 0);
  // pffexport writes its output into export.export under the temporary folder, one Message
  // directory per item it read.
  EXPECT_EQ(CountItemFolders(dir_.path() / "export.export"), source_count_);
}

const NewFileCase kNewFiles[] = {
    {"UnicodeCompressible", 2, 1, "", 2},
    {"AnsiNone", 3, 0, "", 1},
    {"UnicodeHighWithPassword", 2, 2, "secret", 2},
};

INSTANTIATE_TEST_SUITE_P(Store, NewFile, testing::ValuesIn(kNewFiles),
                         [](const auto& info) { return std::string(info.param.name); });

class NewFileEdits : public testing::Test {
 protected:
  void SetUp() override {
    session_ = store_test::NewSession();
    // Each test gets a new Unicode file (format 2) named NEW, with no password and encryption 1.
    // Folder paths therefore begin with \\NEW.
    session_->OpenPstStore(Path(dir_.path() / "new.pst"), Variant::I4(2), Variant::Bstr(u"NEW"),
                           Variant::Missing(), Variant::I4(1));
    root_ = store_test::RootFolder(*session_);
  }
  void TearDown() override {
    // The root wrapper is released before Logoff, because it outlives the test body as a fixture
    // member.
    root_.ReleaseDispatch();
    session_->Logoff();
    ReleaseDispatchObject(std::move(session_));
  }

  store_test::ComponentThread thread_;
  testing_support::TempDir dir_;
  std::unique_ptr<RdoSession> session_;
  RdoFolder root_;
};

TEST_F(NewFileEdits, EmptyFolderIsDeletedOnceAndTheRootIsRefused) {
  const RdoFolders folders(root_.GetFolders());
  const std::int32_t before = folders.GetCount();
  const RdoFolder empty(folders.Add("Empty", Variant::Missing()));
  EXPECT_EQ(RdoFolders(root_.GetFolders()).GetCount(), before + 1);
  EXPECT_NO_THROW(empty.Delete());
  EXPECT_EQ(RdoFolders(root_.GetFolders()).GetCount(), before);
  // Deleting the root is refused with an exception. Only subfolders can be deleted.
  EXPECT_ANY_THROW(root_.Delete());
}

TEST_F(NewFileEdits, FolderHoldingAnItemIsNotDeleted) {
  const RdoFolder folder(RdoFolders(root_.GetFolders()).Add("Full", Variant::Missing()));
  const RdoMessage item(RdoItems(folder.GetItems()).Add(Variant::Bstr(u"IPM.Note")));
  item.Save();
  EXPECT_EQ(RdoItems(folder.GetItems()).GetCount(), 1);
  // A folder holding a saved item cannot be deleted.
  EXPECT_ANY_THROW(folder.Delete());
}

// The count comes from the folder's table until the items are walked, then
// from the walk's listing: either way a save since is counted.
TEST_F(NewFileEdits, ItemCountFollowsSavesBeforeAndAfterTheItemsAreWalked) {
  const RdoFolder folder(RdoFolders(root_.GetFolders()).Add("Counted", Variant::Missing()));
  const RdoItems items(folder.GetItems());
  const auto save_one = [&] { RdoMessage(items.Add(Variant::Bstr(u"IPM.Note"))).Save(); };
  save_one();
  save_one();
  EXPECT_EQ(items.GetCount(), 2);
  // Asking for an item by position starts the walk. The count is checked again afterwards, so both
  // the table-based count and the walk-based count are covered.
  EXPECT_FALSE(RdoMessage(items.GetItem(Variant::UI4(2))).empty());
  EXPECT_EQ(items.GetCount(), 2);
  save_one();
  EXPECT_EQ(items.GetCount(), 3);
  EXPECT_FALSE(RdoMessage(items.GetItem(Variant::UI4(3))).empty());
}

TEST_F(NewFileEdits, SubfolderIsFoundByNameIgnoringCase) {
  const RdoFolders folders(root_.GetFolders());
  // The lookup below changes case on Ä as well as on ASCII letters. The container class IPF.Task
  // shows up as default class IPM.Task.
  folders.Add("Projekt \u00c4rger", Variant::Bstr(u"IPF.Task"));
  const RdoFolder found(folders.GetItem(Variant::Bstr(u"projekt \u00e4RGER")));
  EXPECT_EQ(found.GetName(), "Projekt \u00c4rger");
  EXPECT_EQ(found.GetDefaultMessageClass(), "IPM.Task");
  // A name that is not found gives an empty wrapper rather than an exception.
  EXPECT_TRUE(RdoFolder(folders.GetItem(Variant::Bstr(u"Absent"))).empty());
  // Answered with nothing, not raised: a tree copy into a new file misses on
  // nearly every folder, and a raised error costs far more than the lookup.
  const Variant absent =
      folders.InvokeHelper(0x0, com::CallKind::kGet, com::VarType::kDispatch,
                           {com::ParamType::kVariant}, {Variant::Bstr(u"Absent")});
  EXPECT_EQ(absent.type(), com::VarType::kDispatch);
  EXPECT_FALSE(absent.object());
}

// Other writers than Outlook make siblings whose names differ in case only,
// empty names and names holding a backslash: each must stay reachable by the
// path its folder object gives, and by its own name.
TEST_F(NewFileEdits, EverySiblingIsFoundByItsOwnPathAndName) {
  const RdoFolders folders(root_.GetFolders());
  // The folder named "a\b" holds a real backslash. "" makes a folder with an empty name.
  for (const char* name : {"Inbox", "INBOX", "inbox", "", "a", "a\\b"})
    folders.Add(name, Variant::Missing());
  const auto add_below = [&](const char16_t* parent, const char* name) {
    RdoFolders(RdoFolder(folders.GetItem(Variant::Bstr(parent))).GetFolders())
        .Add(name, Variant::Missing());
  };
  // Sub goes under the empty-named folder and B under "a". Their paths then contain an empty
  // component and a name that clashes with "a\b".
  add_below(u"", "Sub");
  add_below(u"a", "B");

  struct Row {
    const char* asked;
    const char* found;  // the found folder's own path; empty: nothing found
  };
  // Each C++ "\\" is one backslash. "\\NEW\" finds the empty-named folder, and "\\NEW\\Sub" goes
  // through it to Sub. The last row asks for an empty-named child of Inbox, which does not exist,
  // so the folder path is empty.
  const Row kRows[] = {
      {"\\\\NEW\\Inbox", "\\\\NEW\\Inbox"},
      {"\\\\NEW\\INBOX", "\\\\NEW\\INBOX"},
      {"\\\\new\\inbox", "\\\\NEW\\inbox"},
      {"\\\\NEW\\iNbOx", "\\\\NEW\\Inbox"},  // no exact spelling: the first ignoring case
      {"\\\\NEW\\", "\\\\NEW\\"},
      {"\\\\NEW\\\\Sub", "\\\\NEW\\\\Sub"},
      {"\\\\NEW\\a\\b", "\\\\NEW\\a\\b"},  // not a\B, though a is listed first
      {"\\\\NEW\\a\\B", "\\\\NEW\\a\\B"},
      {"\\\\NEW\\Inbox\\", ""},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.asked);
    EXPECT_EQ(RdoFolder(session_->GetFolderByPath(row.asked)).GetFolderPath(), row.found);
  }
  // By name, each case variant and the empty name return the folder with exactly that spelling.
  for (const char* name : {"Inbox", "INBOX", "inbox", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RdoFolder(folders.GetItem(Variant::Bstr(QString(name).toStdU16String()))).GetName(),
              name);
  }
}

TEST(SourceFile, IsNeverWrittenThroughASession) {
  store_test::ComponentThread thread;
  testing_support::TempDir dir;
  const auto copy = dir.path() / "source.pst";
  // The fixture is written into a temporary copy, so its modification time can be compared without
  // touching the shared fixture.
  testing_support::WriteFixture("attach_and_inline", copy);
  const auto before = std::filesystem::last_write_time(copy);
  auto session = store_test::NewSession();
  store_test::OpenSource(*session, Path(copy));
  {
    const RdoFolder root = store_test::RootFolder(*session);
    const RdoFolders folders(root.GetFolders());
    // A refused write gives the empty result, as any failed call does.
    EXPECT_TRUE(RdoFolder(folders.Add("Added", Variant::Missing())).empty());
    const RdoFolder first(folders.GetItem(Variant::UI4(1)));
    EXPECT_ANY_THROW(first.Delete());
  }
  session->Logoff();
  ReleaseDispatchObject(std::move(session));
  EXPECT_EQ(std::filesystem::last_write_time(copy), before);
}

}  // namespace
