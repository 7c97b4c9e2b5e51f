// One file per selected folder, run on the output-option page against a copy of
// asposepy_Outlook.pst (counts from pffexport of the sample: Inbox 6, Sent Items
// 5, Contacts 1, and Inbox's subfolder SubInbox empty).

#include <filesystem>

#include "app/wizard_values.h"
#include "engines/output_options.h"
#include "split_job_fixture.h"
#include "support/pst_readers.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FolderItemCounts;

// The base SetUp must run before UseSource, which points every test at a copy of the sample store.
class SeparateFolderEngine : public SplitJobTest {
 protected:
  void SetUp() override {
    SplitJobTest::SetUp();
    UseSource("asposepy_Outlook.pst");
  }
};

TEST_F(SeparateFolderEngine, WritesOneFileNamedAfterEachFolder) {
  // SourceFolders turns the names into source paths. The page writes one file per folder into the
  // directory RunEngine supplies and returns the paths it listed.
  auto& page = OpenOutputPage(SourceFolders({"Inbox", "Sent Items", "Contacts"}));
  const QStringList listed = RunEngine([&](const QString& dir) {
    return page.SplitSeparateFolders(dir, "pw", PstStoreFormat::Unicode,
                                     engines::kEncryptionCompressible);
  });

  struct Expected {
    const char* file;
    FolderItemCounts counts;
  };
  // Each file must hold only its own folder, with the source's count: 6, 5 and 1.
  const Expected files[] = {{"Inbox.pst", {{"Inbox", 6}}},
                            {"Sent Items.pst", {{"Sent Items", 5}}},
                            {"Contacts.pst", {{"Contacts", 1}}}};
  QStringList expected_list;
  std::vector<std::string> expected_profile;
  for (const Expected& expected : files) {
    SCOPED_TRACE(expected.file);
    const fs::path file = output_dir() / expected.file;
    expected_list.append(QString::fromStdString(file.string()));
    expected_profile.push_back(file.string());
    EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file), expected.counts);
    // A second reader must find items in that one folder and no other.
    EXPECT_EQ(testing_support::FoldersWithItemsByReadpst(file),
              std::set<std::string>{expected.counts.begin()->first});
    const testing_support::PffInfo info = testing_support::ReadPffInfo(file);
    // Unicode format reads back as the 64-bit file type, alongside the chosen encryption and the
    // password's checksum.
    EXPECT_EQ(info.file_type, "64-bit");
    EXPECT_EQ(info.encryption, "compressible");
    EXPECT_EQ(info.password_checksum, "0xe15e9d69");  // zlib: crc32(b"pw", ~0) ^ ~0
  }
  EXPECT_EQ(listed, expected_list);
  // Profile stores must match the listed paths in the same order, and the source must be left
  // unmodified.
  EXPECT_EQ(ProfileStores(), expected_profile);
  EXPECT_TRUE(SourceUnchanged());
}

TEST_F(SeparateFolderEngine, EmptyFolderStillGetsItsListedFile) {
  // SubInbox is empty yet still gets a listed file, named after the last element of its path
  // rather than its parent.
  auto& page = OpenOutputPage(SourceFolders({"Inbox\\SubInbox"}));
  const QStringList listed = RunEngine([&](const QString& dir) {
    return page.SplitSeparateFolders(dir, "", PstStoreFormat::Unicode,
                                     engines::kEncryptionNone);
  });
  const fs::path file = output_dir() / "SubInbox.pst";
  EXPECT_EQ(listed, QStringList{QString::fromStdString(file.string())});
  // An empty count map means no folder in the file holds any items.
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file), FolderItemCounts{});
}

}  // namespace
