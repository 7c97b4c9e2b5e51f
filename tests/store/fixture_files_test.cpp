// The store component read through the wizard's wrappers, on every fixture
// store, and its refusals: wrong passwords, files it cannot open, damage.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "component_session.h"
#include "store/rdo_dispatch_exception.h"
#include "store/release_dispatch_object.h"
#include "store_file_walk_test.h"
#include "support/fixture_catalog.h"
#include "support/test_paths.h"

namespace {

using store_test::WalkFolders;

// The walk tests declared in store_file_walk_test.h run once per fixture file, each named by
// StoreFileRowName.
INSTANTIATE_TEST_SUITE_P(Fixtures, StoreFileWalk,
                         testing::ValuesIn(testing_support::FixtureFiles()),
                         testing_support::StoreFileRowName);

QString FixturePath(const char* name) {
  return QString::fromStdString(testing_support::FixturePath(name).string());
}

struct PasswordCase {
  const char* name;
  const char* fixture;
  const char* password;
};

// An empty password means none is passed at all, because OpenSource turns it into missing.
const PasswordCase kWrongPasswords[] = {
    {"AnsiWithout", "protected_ansi", ""},
    {"AnsiWrong", "protected_ansi", "tset"},
    {"UnicodeWithout", "high_encryption", ""},
    {"UnicodeWrong", "high_encryption", "quickquic"},
    {"AnsiManyFoldersWrong", "ansi_many_folders", "12345"},
};

class WrongPassword : public testing::TestWithParam<PasswordCase> {
 protected:
  store_test::ComponentThread thread_;
};

TEST_P(WrongPassword, RaisesStatus8004011D) {
  const PasswordCase& row = GetParam();
  auto session = store_test::NewSession();
  try {
    store_test::OpenSource(*session, FixturePath(row.fixture), row.password);
    FAIL() << "opened";
  } catch (const RdoDispatchException& error) {
    // The description has to name the fixture as well as carry the status. That holds because
    // FixturePath(name) puts the fixture name in the path.
    EXPECT_EQ(error.m_scError, 0x8004011Du);
    EXPECT_TRUE(error.m_strDescription.contains(row.fixture)) << error.what();
  }
  // A refused password leaves the session logged off.
  EXPECT_FALSE(session->IsLoggedOn());
  ReleaseDispatchObject(std::move(session));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WrongPassword, testing::ValuesIn(kWrongPasswords),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordRetry, RightPasswordOpensTheSameSessionAfterAWrongOne) {
  store_test::ComponentThread thread;
  auto session = store_test::NewSession();
  const QString path = FixturePath("protected_attachments");
  // The first, password-less attempt must fail. Logoff is called before the same session is
  // retried with the right password.
  EXPECT_THROW(store_test::OpenSource(*session, path), RdoDispatchException);
  session->Logoff();
  EXPECT_NO_THROW(store_test::OpenSource(*session, path, "123456"));
  EXPECT_TRUE(session->IsLoggedOn());
  session->Logoff();
  ReleaseDispatchObject(std::move(session));
}

struct FailureCase {
  const char* name;
  // The path comes from a function, so the damaged and text files are made only when their row
  // runs.
  std::string (*path)();
  com::Status status;
  const char* words;  // what the description must say
};

class OpenFailure : public testing::TestWithParam<FailureCase> {
 protected:
  store_test::ComponentThread thread_;
};

TEST_P(OpenFailure, GivesAClearDescriptionNamingTheFile) {
  const FailureCase& row = GetParam();
  const QString path = QString::fromStdString(row.path());
  auto session = store_test::NewSession();
  try {
    store_test::OpenSource(*session, path);
    FAIL() << "opened";
  } catch (const RdoDispatchException& error) {
    EXPECT_EQ(error.m_scError, row.status);
    EXPECT_TRUE(error.m_strDescription.contains(path)) << error.what();
    EXPECT_TRUE(error.m_strDescription.contains(row.words)) << error.what();
  }
  ReleaseDispatchObject(std::move(session));
}

// Files made where the test runs, each in a folder of its own that the
// test program keeps until it ends.
std::string DamagedFile() {
  static const testing_support::TempDir folder;
  return testing_support::WriteDamagedHeaderFixture(folder.path() / "damaged.pst").string();
}

std::string TextFile() {
  static const testing_support::TempDir folder;
  // The temporary stream is flushed and closed at the end of this statement, before the path is
  // returned.
  std::ofstream(folder.path() / "notes.pst") << "This is a text file, not a PST file.\n";
  return (folder.path() / "notes.pst").string();
}

// Damaged headers and plain text give the same status and wording. The Folder row points at the
// fixtures' own directory.
const FailureCase kOpenFailures[] = {
    {"Damaged", DamagedFile, 0x8004011B, "damaged or is not a PST file"},
    {"Missing", [] { return std::string("/nonexistent/folder/missing.pst"); }, 0x80030002,
     "does not exist"},
    {"Folder", [] { return testing_support::FixturePath("empty_unicode").parent_path().string(); },
     0x8003001E, "is a folder"},
    {"NotAPst", TextFile, 0x8004011B, "damaged or is not a PST file"},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, OpenFailure, testing::ValuesIn(kOpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// A file damaged anywhere opens with a refusal or walks with what it can
// read; it never crashes or hangs. Each run damages one 8 KiB stretch's byte.
TEST(DamagedStore, NeitherOpeningNorWalkingCrashes) {
  store_test::ComponentThread thread;
  testing_support::TempDir dir;
  const auto source = testing_support::FixturePath(testing_support::kMailbox);
  const auto size = std::filesystem::file_size(source);
  // Offsets start at 512 and step by 8269, giving 512, 8781, 17050 and so on until the file's
  // size. Each offset is tried on a fresh copy of the mailbox.
  for (std::uintmax_t offset = 512; offset < size; offset += 8192 + 77) {
    SCOPED_TRACE(offset);
    const auto damaged = dir.path() / ("damaged" + std::to_string(offset) + ".pst");
    std::filesystem::copy_file(source, damaged);
    {
      // XOR with 0x5A changes every byte it touches, so each copy really differs from the source.
      // The stream closes at the end of the block, before the file is opened.
      std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
      file.seekg(static_cast<std::streamoff>(offset));
      const char byte = static_cast<char>(file.get() ^ 0x5A);
      file.seekp(static_cast<std::streamoff>(offset));
      file.put(byte);
    }
    auto session = store_test::NewSession();
    // Both outcomes pass: the file opens and walks, or it raises an RdoDispatchException with a
    // description. Any other exception type is not caught here.
    try {
      store_test::OpenSource(*session, QString::fromStdString(damaged.string()));
      WalkFolders(store_test::RootFolder(*session));
    } catch (const RdoDispatchException& error) {
      EXPECT_FALSE(error.m_strDescription.isEmpty());
    }
    session->Logoff();
    ReleaseDispatchObject(std::move(session));
    // The copy is removed only after the session is released, so the temporary folder holds one
    // damaged file at a time.
    std::filesystem::remove(damaged);
  }
}

}  // namespace
