/*
 * Tests `CollectFolders` against a fake dispatch tree built from `FolderSpec` rows. The fakes make
 * any of a folder's three calls fail on purpose. `FakeFolder` answers path, items and subfolders;
 * `FakeFolders` answers a count and a 1-based `UI4` item lookup; `FakeItems` answers only a count.
 * Every other request throws through `Refuse`. The walk's records in `theApp.m_vecFolders` are
 * checked for path, item count and name, in folder-before-subfolders order, along with the item
 * total it returns.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "com/dispatch.h"
#include "com/dispatch_error.h"
#include "com/variant.h"
#include "contract/store_contract.h"
#include "store/rdo_folder.h"
#include "ui/pages/main_page.h"

namespace {

// A folder tree standing in for the store component, so that calls can fail on purpose.
struct FolderSpec {
  // The path the fake reports. The name that `CollectFolders` records is whatever follows its last
  // backslash.
  std::u16string path;
  int items = 0;
  bool path_fails = false;
  bool items_fail = false;
  bool subfolders_fail = false;
  // Reached only through `FakeFolders`, in vector order, as positions 1, 2 and so on.
  std::vector<FolderSpec> subfolders = {};
};

// Throws the dispatch error the walk would get from a failed call on the store component.
[[noreturn]] void Refuse() { throw com::DispatchError(0x80004005, u"refused on purpose"); }

using contract::folder::kFolderPath;
using contract::folder::kFolders;
using contract::folder::kItems;
using contract::folders::kCount;
using contract::folders::kItem;

class FakeItems : public com::Dispatch {
 public:
  explicit FakeItems(int count) : count_(count) {}
  // Anything but a count request fails, so the walk must ask an items collection for nothing else.
  com::Variant Invoke(com::DispId id, com::CallKind, std::span<const com::Variant>) override {
    if (id != kCount) Refuse();
    return com::Variant::I4(count_);
  }

 private:
  int count_;
};

class FakeFolders;

class FakeFolder : public com::Dispatch {
 public:
  explicit FakeFolder(const FolderSpec& spec) : spec_(spec) {}
  com::Variant Invoke(com::DispId id, com::CallKind, std::span<const com::Variant>) override;

 private:
  // Held by reference, so the `FolderSpec` must outlive every fake made from it. The rows sit in
  // the static `kWalkCases`, which lasts for the whole run.
  const FolderSpec& spec_;
};

class FakeFolders : public com::Dispatch {
 public:
  explicit FakeFolders(const std::vector<FolderSpec>& folders) : folders_(folders) {}
  com::Variant Invoke(com::DispId id, com::CallKind, std::span<const com::Variant> args) override {
    if (id == kCount) return com::Variant::I4(static_cast<int>(folders_.size()));
    // An item lookup must carry exactly one unsigned 4-byte argument. Any other form fails, so
    // this also checks how `CollectFolders` passes the position.
    if (id != kItem || args.size() != 1 || args[0].type() != com::VarType::kUI4) Refuse();
    const std::uint32_t position = args[0].ui4();
    // Positions are 1-based: for two subfolders only 1 and 2 are valid, and 0 or 3 fail.
    if (position < 1 || position > folders_.size()) Refuse();
    return com::Variant::Object(com::MakeDispatch<FakeFolder>(folders_[position - 1]));
  }

 private:
  const std::vector<FolderSpec>& folders_;
};

// Each call checks its own failure flag. A folder can therefore report its path while its items or
// subfolders fail.
com::Variant FakeFolder::Invoke(com::DispId id, com::CallKind, std::span<const com::Variant>) {
  switch (id) {
    case kFolderPath:
      if (spec_.path_fails) Refuse();
      return com::Variant::Bstr(spec_.path);
    case kItems:
      if (spec_.items_fail) Refuse();
      return com::Variant::Object(com::MakeDispatch<FakeItems>(spec_.items));
    case kFolders:
      if (spec_.subfolders_fail) Refuse();
      return com::Variant::Object(com::MakeDispatch<FakeFolders>(spec_.subfolders));
    default:
      Refuse();
  }
}

// What the walk is expected to store for one folder.
struct Record {
  QString path;
  int items;
  QString name;
};

struct WalkCase {
  const char* name;
  FolderSpec root;
  std::vector<Record> expected;
  int expected_total;
};

// In `FailedCallsGiveEmptyResultsAndTheWalkGoesOn`, a failed path still counts its 7 items, with
// empty path and name. `Locked` counts 0 when its items fail, and its failing subfolder call hides
// `Hidden`. The walk still reaches `Last`, so the total is 1 + 7 + 0 + 2 = 10.
const std::vector<WalkCase> kWalkCases = {
    {"RootAloneIsOneRecord", {.path = u"\\\\Mail", .items = 4}, {{"\\\\Mail", 4, "Mail"}}, 4},
    {"EachFolderBeforeItsSubfoldersSiblingsByPosition",
     {.path = u"\\\\Mail",
      .items = 1,
      .subfolders = {{.path = u"\\\\Mail\\Inbox",
                      .items = 2,
                      .subfolders = {{.path = u"\\\\Mail\\Inbox\\Old", .items = 3}}},
                     {.path = u"\\\\Mail\\Sent"}}},
     {{"\\\\Mail", 1, "Mail"},
      {"\\\\Mail\\Inbox", 2, "Inbox"},
      {"\\\\Mail\\Inbox\\Old", 3, "Old"},
      {"\\\\Mail\\Sent", 0, "Sent"}},
     6},
    {"PathEndingInBackslashHasNoName",
     {.path = u"\\\\Mail", .subfolders = {{.path = u"\\\\Mail\\", .items = 5}}},
     {{"\\\\Mail", 0, "Mail"}, {"\\\\Mail\\", 5, ""}},
     5},
    {"FailedCallsGiveEmptyResultsAndTheWalkGoesOn",
     {.path = u"\\\\Mail",
      .items = 1,
      .subfolders = {{.path = u"unread", .items = 7, .path_fails = true},
                     {.path = u"\\\\Mail\\Locked",
                      .items = 9,
                      .items_fail = true,
                      .subfolders_fail = true,
                      .subfolders = {{.path = u"\\\\Mail\\Locked\\Hidden", .items = 4}}},
                     {.path = u"\\\\Mail\\Last", .items = 2}}},
     {{"\\\\Mail", 1, "Mail"},
      {"", 7, ""},
      {"\\\\Mail\\Locked", 0, "Locked"},
      {"\\\\Mail\\Last", 2, "Last"}},
     10},
    {"PathWithoutBackslashHasNoName", {.path = u"Mail", .items = 3}, {{"Mail", 3, ""}}, 3},
};

class FolderWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(FolderWalk, RecordsEveryFolderAndReturnsTheTotal) {
  const WalkCase& row = GetParam();
  // The walk appends to the shared vector, so it is emptied before the call to keep the records of
  // earlier rows out.
  theApp.m_vecFolders.clear();
  CPomtrixToolsRIZIduduProjDlg page;
  const RdoFolder root(com::MakeDispatch<FakeFolder>(row.root));

  // The return value is the item total over all records; in the nested case it is 1 + 2 + 3 + 0 =
  // 6.
  EXPECT_EQ(page.CollectFolders(root, 1), row.expected_total);

  ASSERT_EQ(theApp.m_vecFolders.size(), row.expected.size());
  for (std::size_t i = 0; i < row.expected.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    EXPECT_EQ(theApp.m_vecFolders[i].strPath, row.expected[i].path);
    EXPECT_EQ(theApp.m_vecFolders[i].nItemCount, row.expected[i].items);
    EXPECT_EQ(theApp.m_vecFolders[i].strName, row.expected[i].name);
  }
  // Leaves the shared vector empty for the tests that follow.
  theApp.m_vecFolders.clear();
}

INSTANTIATE_TEST_SUITE_P(Walk, FolderWalk, testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
