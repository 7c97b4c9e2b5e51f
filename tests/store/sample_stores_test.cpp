// The store component read through the wizard's wrappers, on every sample file.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "component_session.h"
#include "store/rdo_dispatch_exception.h"
#include "store/rdo_store.h"
#include "store/rdo_stores.h"
#include "store/release_dispatch_object.h"
#include "support/file_bytes.h"
#include "support/row_name.h"
#include "support/test_paths.h"

namespace {

using store_test::WalkFolders;

// One sample file, with the password and what a walk of its folders must find.
struct Sample {
  const char* name;       // file name without ".pst"
  const char* password;   // samples/README.md
  std::int32_t pst_type;  // 1 ANSI, 2 Unicode
  int items;              // items below the top of the visible tree, as pffexport counts them
};

// Item totals: `pffexport -m items` on each sample, its item folders below "Top of
// Personal Folders" counted, plus the items it counts but skips ("Skipped item 1
// out of 1 of type: IPM.Post": one in pstsdk_test_ansi, two in pstsdk_test_unicode).
// samples/README.md counts more for three files: it includes items outside the visible tree and
// embedded messages.

const Sample kSamples[] = {
    {"pstsdk_test_ansi", "test", 1, 1},
    {"pstsdk_test_unicode", "test", 2, 2},
    {"pstsdk_sample1", "", 2, 1},
    {"pstsdk_sample2", "", 1, 1},
    {"outlookpstrs_Empty", "", 2, 0},
    {"pst2john_2003_no-encryption_quickquick", "quickquick", 2, 20},
    {"pst2john_2003_high-encryption_quickquick", "quickquick", 2, 36},
    {"pst2john_2003_compressable-encryption_quickquick", "quickquick", 2, 32},
    {"pst2john_97_outlook_pass12345", "pass12345", 1, 294},
    {"pst2john_Outlook_enc", "123456", 2, 1},
    {"asposepy_Outlook", "", 2, 13},
    {"asposenet_PersonalStorageFile1_72contacts", "", 2, 72},
    {"pstreader_hughbe_Outlook", "", 2, 6},
    {"pstreader_Personal_Folders_ansi", "", 1, 0},
    {"rubymsg_200recipients", "", 2, 1},
    {"rubymsg_attachAndInline", "", 2, 1},
    {"rubymsg_msgInMsg", "", 2, 1},
    {"javalibpst_dist-list", "", 2, 3},
    {"gopst_32-bit", "", 1, 1},
};

// Adds ".pst" to the name and resolves it in the test samples directory, as a QString for the
// wrappers.
QString SamplePath(const char* name) {
  return QString::fromStdString(testing_support::SamplePath(std::string(name) + ".pst").string());
}

class SampleStore : public testing::TestWithParam<Sample> {
 protected:
  // Held for the whole test, as in every test here that opens a session.
  store_test::ComponentThread thread_;
};

TEST_P(SampleStore, OpensAndItsFolderWalkCountsWhatPffexportCounts) {
  const Sample& sample = GetParam();
  const QString path = SamplePath(sample.name);
  // Bytes read before opening are compared at the end, so any write by the open, walk or log-off
  // fails the test.
  const std::string before = testing_support::ReadFileBytes(path.toStdString());
  auto session = store_test::NewSession();
  ASSERT_TRUE(session);
  ASSERT_NO_THROW(store_test::OpenSource(*session, path, sample.password));
  {
    // The inner scope destroys the store and folder wrappers, dropping their references, before
    // Logoff and the session's release.
    const RdoStore store(RdoStores(session->GetStores()).GetDefaultStore());
    EXPECT_EQ(store.GetPstType(), sample.pst_type);
    const auto walked = WalkFolders(RdoFolder(store.GetRootFolder()));
    int total = 0;
    // Item counts of every walked folder are summed and compared with the sample's items.
    for (const auto& folder : walked) total += folder.item_count;
    EXPECT_EQ(total, sample.items);
    ASSERT_FALSE(walked.empty());
    // The first walked folder is the root; the C++ literal "\\\\" is two backslashes.
    EXPECT_TRUE(walked.front().path.startsWith("\\\\")) << walked.front().path.toStdString();
    for (const auto& folder : walked) {
      SCOPED_TRACE(folder.path.toStdString());
      // Every walked path must lie under the root's path.
      EXPECT_TRUE(folder.path.startsWith(walked.front().path));
      // Every recorded path leads back to its folder.
      const RdoFolder found(session->GetFolderByPath(folder.path));
      EXPECT_EQ(found.GetFolderPath(), folder.path);
    }
  }
  session->Logoff();
  // After Logoff the session reports itself logged off.
  EXPECT_FALSE(session->IsLoggedOn());
  ReleaseDispatchObject(std::move(session));
  EXPECT_EQ(testing_support::ReadFileBytes(path.toStdString()), before)
      << "the source file changed";
}

// Sample names contain '-', which gtest does not accept in test names, so they go through RowName.
INSTANTIATE_TEST_SUITE_P(Samples, SampleStore, testing::ValuesIn(kSamples), [](const auto& info) {
  return testing_support::RowName(info.param.name);
});

struct PasswordCase {
  const char* name;
  const char* sample;
  const char* password;
};

// Each password is either empty or a near miss of the sample's real one.
const PasswordCase kWrongPasswords[] = {
    {"AnsiWithout", "pstsdk_test_ansi", ""},
    {"AnsiWrong", "pstsdk_test_ansi", "tset"},
    {"UnicodeWithout", "pst2john_2003_high-encryption_quickquick", ""},
    {"UnicodeWrong", "pst2john_2003_high-encryption_quickquick", "quickquic"},
    {"Outlook97Wrong", "pst2john_97_outlook_pass12345", "12345"},
};

class WrongPassword : public testing::TestWithParam<PasswordCase> {
 protected:
  store_test::ComponentThread thread_;
};

TEST_P(WrongPassword, RaisesStatus8004011D) {
  const PasswordCase& row = GetParam();
  auto session = store_test::NewSession();
  try {
    store_test::OpenSource(*session, SamplePath(row.sample), row.password);
    FAIL() << "opened";
  } catch (const RdoDispatchException& error) {
    EXPECT_EQ(error.m_scError, 0x8004011Du);
    // The description must name the sample, and the session must still be logged off after the
    // refusal.
    EXPECT_TRUE(error.m_strDescription.contains(row.sample)) << error.what();
  }
  EXPECT_FALSE(session->IsLoggedOn());
  ReleaseDispatchObject(std::move(session));
}

INSTANTIATE_TEST_SUITE_P(Samples, WrongPassword, testing::ValuesIn(kWrongPasswords),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordRetry, RightPasswordOpensTheSameSessionAfterAWrongOne) {
  store_test::ComponentThread thread;
  auto session = store_test::NewSession();
  const QString path = SamplePath("pst2john_Outlook_enc");
  // Without a password argument the open raises; the same session is then logged off and opened
  // with the right password, so a refusal leaves it reusable.
  EXPECT_THROW(store_test::OpenSource(*session, path), RdoDispatchException);
  session->Logoff();
  EXPECT_NO_THROW(store_test::OpenSource(*session, path, "123456"));
  EXPECT_TRUE(session->IsLoggedOn());
  session->Logoff();
  ReleaseDispatchObject(std::move(session));
}

struct FailureCase {
  const char* name;
  std::string path;
  com::Status status;
  const char* words;  // what the description must say
};

class OpenFailure : public testing::TestWithParam<FailureCase> {
 protected:
  store_test::ComponentThread thread_;
};

TEST_P(OpenFailure, GivesAClearDescriptionNamingTheFile) {
  const FailureCase& row = GetParam();
  auto session = store_test::NewSession();
  try {
    // The description must name the path and say what is wrong with it, for a missing file, a
    // directory and a file that is not a store.
    store_test::OpenSource(*session, QString::fromStdString(row.path));
    FAIL() << "opened";
  } catch (const RdoDispatchException& error) {
    EXPECT_EQ(error.m_scError, row.status);
    EXPECT_TRUE(error.m_strDescription.contains(QString::fromStdString(row.path))) << error.what();
    EXPECT_TRUE(error.m_strDescription.contains(row.words)) << error.what();
  }
  ReleaseDispatchObject(std::move(session));
}

const FailureCase kOpenFailures[] = {
    {"Damaged", testing_support::SamplePath("asposenet_BAD_header_crc.pst").string(), 0x8004011B,
     "damaged or is not a PST file"},
    {"Missing", "/nonexistent/folder/missing.pst", 0x80030002, "does not exist"},
    {"Folder", testing_support::SamplePath("").parent_path().string(), 0x8003001E, "is a folder"},
    {"NotAPst", testing_support::SamplePath("README.md").string(), 0x8004011B,
     "damaged or is not a PST file"},
};

INSTANTIATE_TEST_SUITE_P(Samples, OpenFailure, testing::ValuesIn(kOpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// A file damaged anywhere opens with a refusal or walks with what it can
// read; it never crashes or hangs. Each run damages one 8 KiB stretch's byte.
TEST(DamagedStore, NeitherOpeningNorWalkingCrashes) {
  store_test::ComponentThread thread;
  testing_support::TempDir dir;
  const auto source = testing_support::SamplePath("asposepy_Outlook.pst");
  const auto size = std::filesystem::file_size(source);
  // Offsets 512, 8781, 17050 and so on: the step of 8192 + 77 moves each damaged byte 77 bytes
  // further past an 8 KiB boundary.
  for (std::uintmax_t offset = 512; offset < size; offset += 8192 + 77) {
    SCOPED_TRACE(offset);
    const auto damaged = dir.path() / ("damaged" + std::to_string(offset) + ".pst");
    std::filesystem::copy_file(source, damaged);
    {
      // The stream is closed at the end of the block, before the session opens the copy.
      std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
      file.seekg(static_cast<std::streamoff>(offset));
      // XOR with the non-zero 0x5A always changes the byte.
      const char byte = static_cast<char>(file.get() ^ 0x5A);
      file.seekp(static_cast<std::streamoff>(offset));
      file.put(byte);
    }
    auto session = store_test::NewSession();
    try {
      store_test::OpenSource(*session, QString::fromStdString(damaged.string()));
      WalkFolders(store_test::RootFolder(*session));
    } catch (const RdoDispatchException& error) {
      EXPECT_FALSE(error.m_strDescription.isEmpty());
    }
    // Log-off and release happen on every pass, refused or not, and the copy is then removed.
    session->Logoff();
    ReleaseDispatchObject(std::move(session));
    std::filesystem::remove(damaged);
  }
}

}  // namespace
