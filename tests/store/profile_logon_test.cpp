// Mail profiles through the wrappers: reading them, logging on, adding files.

#include <gtest/gtest.h>

#include <fstream>

#include "component_session.h"
#include "store/rdo_profiles.h"
#include "store/rdo_store.h"
#include "store/rdo_stores.h"
#include "store/release_dispatch_object.h"
#include "support/file_bytes.h"
#include "support/fixture_catalog.h"
#include "support/test_paths.h"
#include "support/test_profiles.h"

namespace {

using com::Variant;

class ProfileLogon : public testing::Test {
 protected:
  void SetUp() override { session_ = store_test::NewSession(); }
  // Logoff is called even in tests whose logon failed or never happened.
  void TearDown() override {
    session_->Logoff();
    ReleaseDispatchObject(std::move(session_));
  }

  // The stream truncates the file and writes it at the end of the statement. The tests that call
  // this create the config folder first.
  void WriteProfiles(const std::string& text) const { std::ofstream(profiles_) << text; }
  std::string ProfilesText() const { return testing_support::ReadFileBytes(profiles_); }
  // Only the profile name and password are given; the other four arguments are missing.
  void Logon(const char16_t* name, const Variant& password = Variant::Missing()) const {
    const Variant missing = Variant::Missing();
    session_->LogonToProfile(Variant::Bstr(name), password, missing, missing, missing, missing);
  }
  // A fixture store written into the temporary folder, so the test can attach it.
  std::filesystem::path Fixture(const char* name) const {
    return testing_support::WriteFixture(name, dir_.path() / (std::string(name) + ".pst"));
  }

  store_test::ComponentThread thread_;
  testing_support::TempDir dir_;
  // Members are initialised in declaration order. dir_ comes before profiles_, and profiles_ comes
  // before the ScopedProfilesFile that is pointed at it.
  std::filesystem::path profiles_ = dir_.path() / "config" / "profiles";
  testing_support::ScopedProfilesFile profiles_file_{profiles_};
  std::unique_ptr<RdoSession> session_;
};

// Without a profiles file, the collection still exists but is empty. Logging on to an unknown
// profile does not throw; it only leaves the session logged off.
TEST_F(ProfileLogon, NoFileMeansNoProfiles) {
  const RdoProfiles profiles(session_->GetProfiles());
  EXPECT_FALSE(profiles.empty());
  EXPECT_EQ(profiles.GetCount(), 0);
  EXPECT_EQ(profiles.GetDefaultProfileName(), "");
  Logon(u"Outlook");
  EXPECT_FALSE(session_->IsLoggedOn());
}

TEST_F(ProfileLogon, ListsProfilesByPositionWithTheDefault) {
  std::filesystem::create_directories(profiles_.parent_path());
  // A "default=" line names the default, and each [section] is a profile in file order. Positions
  // are 1-based, and a position past the end gives "".
  WriteProfiles("default=Home\n[Work]\n[Home]\n");
  const RdoProfiles profiles(session_->GetProfiles());
  ASSERT_EQ(profiles.GetCount(), 2);
  EXPECT_EQ(profiles.GetItem(1), "Work");
  EXPECT_EQ(profiles.GetItem(2), "Home");
  EXPECT_EQ(profiles.GetItem(3), "");
  EXPECT_EQ(profiles.GetDefaultProfileName(), "Home");
}

TEST_F(ProfileLogon, AddsFilesToTheLoggedOnProfileWithoutTheirPasswords) {
  std::filesystem::create_directories(profiles_.parent_path());
  WriteProfiles("[Outlook]\n");
  // "OUTLOOK" matches the [Outlook] section, so the profile name is compared ignoring case.
  Logon(u"OUTLOOK", Variant::Bstr(u"quickquick"));
  ASSERT_TRUE(session_->IsLoggedOn());

  const auto plain = Fixture("attach_and_inline");
  const auto locked = Fixture("no_encryption");
  {
    const RdoStores stores(session_->GetStores());
    EXPECT_FALSE(RdoStore(stores.AddPstStore(QString::fromStdString(plain.string()), Variant::I4(2),
                                             Variant::Bstr(u"PLAIN")))
                     .empty());
    // A wrong password adds nothing; the right one adds the file.
    EXPECT_TRUE(RdoStore(stores.AddPstStoreWithPassword(QString::fromStdString(locked.string()),
                                                        Variant::I4(2), Variant::Bstr(u"LOCKED"),
                                                        Variant::Bstr(u"wrong"), Variant::Int(1),
                                                        Variant::Missing()))
                    .empty());
    // The right password is tried after the wrong one, on the same file and under the same name.
    EXPECT_FALSE(RdoStore(stores.AddPstStoreWithPassword(QString::fromStdString(locked.string()),
                                                         Variant::I4(2), Variant::Bstr(u"LOCKED"),
                                                         Variant::Bstr(u"quickquick"),
                                                         Variant::Int(1), Variant::Missing()))
                     .empty());
  }
  const std::string text = ProfilesText();
  EXPECT_NE(text.find("[Outlook]"), std::string::npos);
  // Each added file is written as a "store=" line: the path, a tab, then the display name.
  EXPECT_NE(text.find("store=" + plain.string() + "\tPLAIN"), std::string::npos) << text;
  EXPECT_NE(text.find("store=" + locked.string() + "\tLOCKED"), std::string::npos) << text;
  // Neither password appears in the file, whether it was the wrong one or the one that opened the
  // store.
  EXPECT_EQ(text.find("quickquick\t"), std::string::npos) << text;
  EXPECT_EQ(text.find("wrong"), std::string::npos) << text;
}

TEST_F(ProfileLogon, AddingAFileTwiceKeepsOneEntry) {
  std::filesystem::create_directories(profiles_.parent_path());
  WriteProfiles("[Outlook]\n");
  Logon(u"Outlook");
  const auto plain = Fixture("ansi_appointment");
  const RdoStores stores(session_->GetStores());
  stores.AddPstStore(QString::fromStdString(plain.string()), Variant::I4(3), Variant::Bstr(u"A"));
  stores.AddPstStore(QString::fromStdString(plain.string()), Variant::I4(3), Variant::Bstr(u"B"));
  const std::string text = ProfilesText();
  // Adding the same path again replaces the entry's display name rather than adding a second line,
  // so only B remains.
  EXPECT_EQ(text.find("\tA\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\tB\n"), std::string::npos) << text;
}

TEST_F(ProfileLogon, SessionWithoutAProfileAddsNothing) {
  const auto plain = Fixture("attach_and_inline");
  const RdoStores stores(session_->GetStores());
  EXPECT_TRUE(RdoStore(stores.AddPstStore(QString::fromStdString(plain.string()), Variant::I4(2),
                                          Variant::Bstr(u"PLAIN")))
                  .empty());
  // Without a logged-on profile the add gives an empty store, and the profiles file is never
  // created.
  EXPECT_FALSE(std::filesystem::exists(profiles_));
}

}  // namespace
