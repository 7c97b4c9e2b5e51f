/*
 * Checks what the main page reads from a store. It tests the size text and the app's stored size
 * for files of several sizes, and it tests that unreadable paths leave the stored size as it was.
 * It also checks the folder walk in theApp.m_vecFolders: the root comes first and every folder
 * comes after its parent. The item counts must add up to the total and must match the per-folder
 * counts that pffexport reads.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <QFile>

#include "res/templates/file_info_template.h"
#include "source_opening_fixture.h"
#include "support/pffexport_reading.h"
#include "support/store_file.h"

namespace {

using SourceStoreReading = SourceOpening;

struct SizeCase {
  const char* name;
  std::int64_t bytes;  // -1: no file at all
};

// 5 GiB: past what 32 bits hold. A sparse file, so it costs no disk.
constexpr SizeCase kSizeCases[] = {
    {"EmptyFile", 0},
    {"SmallFile", 65536},
    {"PastFourGibibytes", std::int64_t{5} << 30},
};

TEST_F(SourceStoreReading, SizeTextIsTheFilesBytesInDecimal) {
  for (const SizeCase& row : kSizeCases) {
    SCOPED_TRACE(row.name);
    const QString path = PathText(temp_.path() / row.name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only resize sets the length; no data is written.
    ASSERT_TRUE(file.resize(row.bytes));
    file.close();
    EXPECT_EQ(page_.GetPstFileSizeText(path), QString::number(row.bytes));
    // The stored size must be the exact byte count: 5368709120 for the last row, which is 5 << 30.
    EXPECT_EQ(theApp.m_nPstFileSize, row.bytes);
  }
}

TEST_F(SourceStoreReading, UnreadablePathGivesNoSizeAndKeepsTheNumber) {
  // A marker value: a failed read must leave it alone rather than reset it.
  theApp.m_nPstFileSize = 777;
  EXPECT_EQ(page_.GetPstFileSizeText(PathText(temp_.path())), "") << "a folder";
  EXPECT_EQ(page_.GetPstFileSizeText(PathText(temp_.path() / "missing.pst")), "");
  EXPECT_EQ(theApp.m_nPstFileSize, 777);
}

// The walk's records against pffexport's folders: pffexport names levels below the top of
// the visible tree with '/', the store with backslashes after "\\<display name>".
std::map<std::string, int> ItemsPerFolderBelowRoot() {
  std::map<std::string, int> counts;
  // Index 0 is the root, so the loop starts at 1.
  const QString root = theApp.m_vecFolders.front().strPath;
  for (std::size_t i = 1; i < theApp.m_vecFolders.size(); ++i) {
    const PstFolderInfo& folder = theApp.m_vecFolders[i];
    // Dropping the root path and the backslash after it turns root \\P and folder \\P\A\B into
    // A\B, which becomes A/B.
    QString relative = folder.strPath.mid(root.size() + 1);
    counts[relative.replace(QLatin1Char('\\'), QLatin1Char('/')).toStdString()] = folder.nItemCount;
  }
  return counts;
}

TEST_F(SourceStoreReading, FolderWalkListsEveryFolderWithItsItems) {
  for (const auto& row : testing_support::FixtureFiles()) {
    SCOPED_TRACE(row.name);
    std::vector<QString> passwords;
    if (!row.password.empty()) passwords.push_back(QString::fromStdString(row.password));
    platform::ModalResponder responder(AnswerPasswords(passwords));
    OpenSource(PathText(row.Path()));
    ASSERT_NE(ShownInfoPage(), nullptr);
    // Back returns to the main page, so the next row can be opened from it.
    ui_driver::Click(&ShownInfoPage()->Control<platform::PushButton>(res::file_info::kBack));

    ASSERT_FALSE(theApp.m_vecFolders.empty());
    const PstFolderInfo& root = theApp.m_vecFolders.front();
    EXPECT_TRUE(root.strPath.startsWith("\\\\")) << "the root comes first";
    int total = 0;
    for (const PstFolderInfo& folder : theApp.m_vecFolders) {
      total += folder.nItemCount;
      // A folder's name must be the last level of its path, the text after the final backslash.
      EXPECT_EQ(folder.strName, folder.strPath.mid(folder.strPath.lastIndexOf('\\') + 1));
    }
    EXPECT_EQ(theApp.m_nTotalMails, total);
    EXPECT_EQ(ItemsPerFolderBelowRoot(), testing_support::ItemsPerFolderByPffExport(row.Path()));
  }
}

TEST_F(SourceStoreReading, EachFolderComesBeforeItsSubfolders) {
  OpenFixture(testing_support::kMailbox);
  ASSERT_NE(ShownInfoPage(), nullptr);
  for (std::size_t i = 1; i < theApp.m_vecFolders.size(); ++i) {
    const QString& path = theApp.m_vecFolders[i].strPath;
    // The parent is everything before the last backslash, and it must sit at an earlier index.
    const QString parent = path.left(path.lastIndexOf('\\'));
    bool parent_before = false;
    for (std::size_t j = 0; j < i; ++j) parent_before |= theApp.m_vecFolders[j].strPath == parent;
    EXPECT_TRUE(parent_before) << path.toStdString();
  }
}

}  // namespace
