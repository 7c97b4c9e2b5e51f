// Writing out a held folder writes the folders above it and its siblings
// added before it, each as a row of its parent's table, and sets each
// parent's subfolder flag; deleting the last subfolder clears it.

#include "pst/messaging/folder_writes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pst/messaging/folder.h"
#include "pst/messaging/folder_writer.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "pst/messaging/property_tags.h"
#include "support/test_paths.h"

namespace pst::messaging {
namespace {

// Each folder added names its parent ("" for the store's root folder).
struct Added {
  // Add looks each parent up with at(), so a parent must be "" or a folder named earlier in the
  // same list, or the test throws.
  std::string name, parent;
};

// How Rows shows the new store's deleted-items folder in the root's table; every expected root
// listing begins with it.
constexpr const char* kDeleted = "deleted=Deleted Items";

// A new store's file, open for FolderWrites alone; folders by name.
class Tree {
 public:
  // Members are built in declaration order, so dir_ exists before database_ opens a file in it,
  // and database_ exists before writes_ is given it.
  Tree() : database_(NewStore(dir_.path() / "store.pst")), writes_(*database_, kDefaultCodePage) {
    auto store = Node(kMessageStoreNid);
    const StoreProperties properties =
        ReadStoreProperties(ltp::PropertyContext(*store), kDefaultCodePage);
    // Maps "" to the root of the folder tree, so tables can use "" as a parent name.
    nids_[""] = properties.ipm_subtree;
    nids_["deleted"] = properties.deleted_items;  // the new file's one folder
  }

  FolderWrites& writes() { return writes_; }
  // at() throws for a name never added, so a misspelled name in a table fails rather than yielding
  // some default nid.
  Nid nid(const std::string& name) const { return nids_.at(name); }
  bool Exists(Nid nid) const { return database_->FindNode(nid).has_value(); }

  void Add(const std::vector<Added>& folders) {
    for (const auto& [name, parent] : folders) {
      // Each folder gets a fresh nid from the file, but it is only put in the held set; nothing
      // reaches the file until WriteOut or WriteOutAll.
      nids_[name] = database_->AllocateNid(NidType::kNormalFolder);
      writes_.unwritten().Add(nids_[name], nids_.at(parent), Named(name).values);
    }
  }

  // The parent's hierarchy table: each row's folder and the name it shows.
  std::vector<std::string> Rows(const std::string& parent) const {
    // The hierarchy table is reached by giving the folder's nid the hierarchy-table type.
    auto node = Node(WithType(nids_.at(parent), NidType::kHierarchyTable));
    ltp::TableContext table(*node);
    const std::uint32_t name_tag = ltp::MakeTag(id::kDisplayName, ltp::PropType::kString);
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
      // Cell is dereferenced unchecked, so every row must carry a display name; narrowing char16_t
      // to char keeps only ASCII names intact, which is all these tests use.
      const std::u16string shown = table.Cell(row, name_tag)->AsString();
      // A row for a1 that shows "a1" becomes "a1=a1"; a nid not in the map prints as "?".
      rows.push_back(NameOf(table.RowId(row)) + "=" + std::string(shown.begin(), shown.end()));
    }
    return rows;
  }

  std::vector<std::string> Held() const {
    std::vector<std::string> names;
    for (const auto& [name, nid] : nids_)
      if (writes_.unwritten().Find(nid)) names.push_back(name);
    return names;
  }

  bool HasSubfolders(const std::string& folder) const {
    auto node = Node(nids_.at(folder));
    // A folder with no subfolder property reads as false, the same as one with the flag cleared.
    auto flag = ltp::PropertyContext(*node).Get(id::kSubfolders);
    return flag && flag->AsBool();
  }

  static FolderProperties Named(const std::string& name) {
    return NewFolderProperties(std::u16string(name.begin(), name.end()), u"IPF.Note",
                               ltp::FileFormat::kUnicode, kDefaultCodePage);
  }

 private:
  static std::unique_ptr<ndb::Database> NewStore(const std::filesystem::path& path) {
    // The Store returned by Create is dropped at the end of this statement, after publishing puts
    // the file under its path; the file is then reopened at the database level.
    Store::Create(path, {Format::kUnicode, Encryption::kNone, u"S", u""})->Publish();
    return ndb::Database::Open(path);
  }
  std::unique_ptr<ltp::NodeSource> Node(Nid nid) const {
    return DatabaseNode::Open(*database_, nid);
  }
  std::string NameOf(Nid nid) const {
    for (const auto& [name, folder] : nids_)
      if (folder == nid) return name;
    return "?";
  }

  testing_support::TempDir dir_;
  std::unique_ptr<ndb::Database> database_;
  FolderWrites writes_;
  std::map<std::string, Nid> nids_;
};

TEST(FolderWrites, WritesOutAFolderAfterItsParentsAndEarlierSiblings) {
  struct Row {
    const char* name;
    std::vector<Added> added;
    std::string written_out;  // "" writes every folder held
    std::map<std::string, std::vector<std::string>> rows;
    std::vector<std::string> held;
  };
  // Traced for "a folder deep down": writing out a1x first writes a under the root, then a1 under
  // a, then a1x under a1. a2 was added under a after a1, and b after a, so both stay held.
  const Row kRows[] = {
      {"a top folder", {{"a", ""}, {"b", ""}}, "a", {{"", {kDeleted, "a=a"}}}, {"b"}},
      {"a later sibling",
       {{"a", ""}, {"b", ""}, {"c", ""}},
       "b",
       {{"", {kDeleted, "a=a", "b=b"}}},
       {"c"}},
      {"a folder deep down",
       {{"a", ""}, {"a1", "a"}, {"a2", "a"}, {"b", ""}, {"a1x", "a1"}},
       "a1x",
       {{"", {kDeleted, "a=a"}}, {"a", {"a1=a1"}}, {"a1", {"a1x=a1x"}}},
       {"a2", "b"}},
      {"every folder",
       {{"a", ""}, {"a1", "a"}, {"b", ""}},
       "",
       {{"", {kDeleted, "a=a", "b=b"}}, {"a", {"a1=a1"}}},
       {}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Tree tree;
    tree.Add(row.added);
    if (row.written_out.empty())
      tree.writes().WriteOutAll();
    else
      tree.writes().WriteOut(tree.nid(row.written_out));
    for (const auto& [parent, rows] : row.rows) {
      SCOPED_TRACE("under '" + parent + "'");
      EXPECT_EQ(tree.Rows(parent), rows);
      // Each parent listed has at least one written child, so its flag must be set.
      EXPECT_TRUE(tree.HasSubfolders(parent));
    }
    EXPECT_EQ(tree.Held(), row.held);
  }
}

TEST(FolderWrites, DeletingTheLastSubfolderClearsItsParentsFlag) {
  Tree tree;
  tree.Add({{"a", ""}, {"a1", "a"}, {"a2", "a"}});
  tree.writes().WriteOutAll();
  // a2 is still under a, so a keeps its flag.
  tree.writes().Delete(tree.nid("a1"), {});
  EXPECT_EQ(tree.Rows("a"), std::vector<std::string>{"a2=a2"});
  EXPECT_TRUE(tree.HasSubfolders("a"));
  tree.writes().Delete(tree.nid("a2"), {});
  EXPECT_EQ(tree.Rows("a"), std::vector<std::string>{});
  EXPECT_FALSE(tree.HasSubfolders("a"));
  // The folder's own node and its contents table are both removed, not just its row.
  EXPECT_FALSE(tree.Exists(tree.nid("a2")));
  EXPECT_FALSE(tree.Exists(WithType(tree.nid("a2"), NidType::kContentsTable)));
}

TEST(FolderWrites, SetPropertiesMirrorsThemInTheParentsRow) {
  Tree tree;
  tree.Add({{"a", ""}, {"b", ""}});
  tree.writes().WriteOutAll();
  // The first value of a fresh property set named "renamed"; the ASSERT makes sure it is the
  // display name, so the test cannot pass by setting some other property.
  const ltp::PropertyValue renamed[] = {Tree::Named("renamed").values.front()};
  ASSERT_EQ(renamed[0].id(), id::kDisplayName);
  tree.writes().SetProperties(tree.nid("a"), renamed);
  // Only a's row changes, and the rows keep their written order.
  EXPECT_EQ(tree.Rows(""), (std::vector<std::string>{kDeleted, "a=renamed", "b=b"}));
}

}  // namespace
}  // namespace pst::messaging
