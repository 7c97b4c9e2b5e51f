// Folders added and not written yet: listed under their parents in the
// order added, taken out as they are written or deleted, and brought back
// or dropped by a rollback as the last commit had them.

#include "pst/messaging/unwritten_folders.h"

#include <gtest/gtest.h>

#include "pst/messaging/folder_writer.h"

namespace pst::messaging {
namespace {

constexpr Nid kRoot = 0x122;

std::vector<ltp::PropertyValue> Named(std::u16string_view name) {
  return NewFolderProperties(name, u"IPF.Note", ltp::FileFormat::kUnicode, kDefaultCodePage).values;
}

TEST(UnwrittenFolders, ListsEachParentsSubfoldersInTheOrderAdded) {
  UnwrittenFolders folders;
  folders.Add(0x8062, kRoot, Named(u"b"));
  folders.Add(0x8082, 0x8062, Named(u"b1"));
  folders.Add(0x80A2, kRoot, Named(u"c"));
  folders.Add(0x80C2, 0x8062, Named(u"b2"));
  EXPECT_EQ(folders.Subfolders(kRoot), (std::vector<Nid>{0x8062, 0x80A2}));
  EXPECT_EQ(folders.Subfolders(0x8062), (std::vector<Nid>{0x8082, 0x80C2}));
  EXPECT_EQ(folders.Subfolders(0x80A2), std::vector<Nid>{});
  EXPECT_EQ(folders.First(), 0x8062u);

  const std::optional<FolderInfo> info = folders.Info(0x8062, kDefaultCodePage);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->name, u"b");
  EXPECT_EQ(info->container_class, u"IPF.Note");
  EXPECT_EQ(info->subfolder_count, 2u);
  EXPECT_FALSE(folders.Info(0x9999, kDefaultCodePage));

  EXPECT_EQ(folders.MarkWritten(0x8062).parent, kRoot);
  EXPECT_TRUE(folders.Drop(0x80C2));
  EXPECT_FALSE(folders.Drop(0x80C2));
  EXPECT_EQ(folders.Subfolders(kRoot), std::vector<Nid>{0x80A2});
  EXPECT_EQ(folders.Subfolders(0x8062), std::vector<Nid>{0x8082});
  EXPECT_FALSE(folders.Find(0x8062));
}

TEST(UnwrittenFolders, RollbackKeepsWhatTheLastCommitHad) {
  struct Row {
    const char* name;
    bool added_before_commit;
    bool written;  // since the commit
    bool held_after_rollback;
  };
  constexpr Row kRows[] = {
      {"added before, still unwritten", true, false, true},
      {"added before, written since", true, true, true},
      {"added since, unwritten", false, false, false},
      {"added since, written", false, true, false},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    UnwrittenFolders folders;
    if (row.added_before_commit) folders.Add(0x8062, kRoot, Named(u"a"));
    folders.Committed();
    if (!row.added_before_commit) folders.Add(0x8062, kRoot, Named(u"a"));
    if (row.written) folders.MarkWritten(0x8062);
    folders.RolledBack();
    EXPECT_EQ(folders.Find(0x8062) != nullptr, row.held_after_rollback);
    EXPECT_EQ(folders.Subfolders(kRoot).size(), row.held_after_rollback ? 1u : 0u);
    // Written after a commit, it stays written through a later rollback.
    if (!row.held_after_rollback) continue;
    folders.MarkWritten(0x8062);
    folders.Committed();
    folders.RolledBack();
    EXPECT_TRUE(folders.empty());
  }
}

}  // namespace
}  // namespace pst::messaging
