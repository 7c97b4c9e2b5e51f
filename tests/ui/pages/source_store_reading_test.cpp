#include <gtest/gtest.h>

#include <QFile>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "res/templates/file_info_template.h"
#include "source_opening_fixture.h"
#include "support/pffexport_reading.h"

namespace {

using testing_support::SamplePath;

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
    ASSERT_TRUE(file.resize(row.bytes));
    file.close();
    EXPECT_EQ(page_.GetPstFileSizeText(path), QString::number(row.bytes));
    EXPECT_EQ(theApp.m_nPstFileSize, row.bytes);
  }
}

TEST_F(SourceStoreReading, UnreadablePathGivesNoSizeAndKeepsTheNumber) {
  theApp.m_nPstFileSize = 777;
  EXPECT_EQ(page_.GetPstFileSizeText(PathText(temp_.path())), "") << "a folder";
  EXPECT_EQ(page_.GetPstFileSizeText(PathText(temp_.path() / "missing.pst")), "");
  EXPECT_EQ(theApp.m_nPstFileSize, 777);
}

// The walk's records against pffexport's folders: pffexport names levels below the top of
// the visible tree with '/', the store with backslashes after "\\<display name>".
std::map<std::string, int> ItemsPerFolderBelowRoot() {
  std::map<std::string, int> counts;
  const QString root = theApp.m_vecFolders.front().strPath;
  for (std::size_t i = 1; i < theApp.m_vecFolders.size(); ++i) {
    const PstFolderInfo& folder = theApp.m_vecFolders[i];
    QString relative = folder.strPath.mid(root.size() + 1);
    counts[relative.replace(QLatin1Char('\\'), QLatin1Char('/')).toStdString()] = folder.nItemCount;
  }
  return counts;
}

struct WalkCase {
  const char* file;
  const char* password;
};

// Every readable sample, passwords from samples/README.md; not pstsdk_test_*: their one item
// is an IPM.Post, which pffexport skips.
constexpr WalkCase kWalkCases[] = {
    {"asposenet_PersonalStorageFile1_72contacts.pst", nullptr},
    {"asposepy_Outlook.pst", nullptr},
    {"gopst_32-bit.pst", nullptr},
    {"javalibpst_dist-list.pst", nullptr},
    {"outlookpstrs_Empty.pst", nullptr},
    {"pst2john_2003_compressable-encryption_quickquick.pst", "quickquick"},
    {"pst2john_2003_high-encryption_quickquick.pst", "quickquick"},
    {"pst2john_2003_no-encryption_quickquick.pst", "quickquick"},
    {"pst2john_97_outlook_pass12345.pst", "pass12345"},
    {"pst2john_Outlook_enc.pst", "123456"},
    {"pstreader_Personal_Folders_ansi.pst", nullptr},
    {"pstreader_hughbe_Outlook.pst", nullptr},
    {"pstsdk_sample1.pst", nullptr},
    {"pstsdk_sample2.pst", nullptr},
    {"rubymsg_200recipients.pst", nullptr},
    {"rubymsg_attachAndInline.pst", nullptr},
    {"rubymsg_msgInMsg.pst", nullptr},
};

TEST_F(SourceStoreReading, FolderWalkListsEveryFolderWithItsItems) {
  for (const WalkCase& row : kWalkCases) {
    SCOPED_TRACE(row.file);
    std::vector<QString> passwords;
    if (row.password != nullptr) passwords.push_back(row.password);
    platform::ModalResponder responder(AnswerPasswords(passwords));
    OpenSample(row.file);
    ASSERT_NE(ShownInfoPage(), nullptr);
    ui_driver::Click(&ShownInfoPage()->Control<platform::PushButton>(res::file_info::kBack));

    ASSERT_FALSE(theApp.m_vecFolders.empty());
    const PstFolderInfo& root = theApp.m_vecFolders.front();
    EXPECT_TRUE(root.strPath.startsWith("\\\\")) << "the root comes first";
    int total = 0;
    for (const PstFolderInfo& folder : theApp.m_vecFolders) {
      total += folder.nItemCount;
      EXPECT_EQ(folder.strName, folder.strPath.mid(folder.strPath.lastIndexOf('\\') + 1));
    }
    EXPECT_EQ(theApp.m_nTotalMails, total);
    EXPECT_EQ(ItemsPerFolderBelowRoot(),
              testing_support::ItemsPerFolderByPffExport(SamplePath(row.file)));
  }
}

TEST_F(SourceStoreReading, EachFolderComesBeforeItsSubfolders) {
  OpenSample("asposepy_Outlook.pst");
  ASSERT_NE(ShownInfoPage(), nullptr);
  for (std::size_t i = 1; i < theApp.m_vecFolders.size(); ++i) {
    const QString& path = theApp.m_vecFolders[i].strPath;
    const QString parent = path.left(path.lastIndexOf('\\'));
    bool parent_before = false;
    for (std::size_t j = 0; j < i; ++j) parent_before |= theApp.m_vecFolders[j].strPath == parent;
    EXPECT_TRUE(parent_before) << path.toStdString();
  }
}

}  // namespace
