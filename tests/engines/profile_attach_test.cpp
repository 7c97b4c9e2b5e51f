// Adding the new files to a mail profile, seen in the calls the engines make on
// the store component (recorded while the real component answers) and in the
// profile the component keeps. Source: the mailbox fixture store.

#include "engines/profile_attach.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engines/output_options.h"
#include "engines/separate_folder_split.h"
#include "engines/single_file_split.h"
#include "recording_component.h"
#include "split_job_fixture.h"
#include "store/pst_store_format.h"
#include "support/fixture_catalog.h"

namespace {

namespace fs = std::filesystem;
using engines_test::RecordedCall;
using engines_test::RecordingComponent;
using Args = std::vector<std::string>;

constexpr const char* kSession = RecordingComponent::kSession;
const std::string kStores = RecordingComponent::Child(kSession, contract::session::kStores);

struct EngineCase {
  const char* name;
  int (*engine)(engines::JobPage&, const engines::JobOptions&);
  const char* file;
  const char* display_name;
};
constexpr EngineCase kEngines[] = {
    {"SingleFile", &engines::SplitToSinglePst, "SingleFldSplit.pst", "TARVIX_SINGLEFLDSPLIT"},
    {"FilePerFolder", &engines::SplitSeparateFolders, "Contacts.pst", "CONTACTS.PST"},
};

class ProfileAttach : public SplitJobTest, public testing::WithParamInterface<EngineCase> {
 protected:
  void SetUp() override {
    SplitJobTest::SetUp();
    UseFixture(testing_support::kMailbox);
  }
  engines::JobOptions ContactsJob(const QString& password) const {
    return Options(SourceFolders({"Contacts"}), password, PstStoreFormat::Unicode,
                   engines::kEncryptionNone);
  }
  std::string FilePath() const { return (output_dir() / GetParam().file).string(); }

  // The one logon and the one add of the Contacts job's file with `password`:
  // the password goes to both, and picks the add with a password.
  void ExpectLogonAndAdd(const RecordingComponent& component, const std::string& password) const {
    const std::string offered = password.empty() ? "missing" : "text:" + password;
    const std::vector<RecordedCall> logons =
        component.Calls(kSession, contract::session::kLogonToProfile);
    ASSERT_EQ(logons.size(), 1u);
    EXPECT_EQ(logons[0].args,
              (Args{"text:Outlook", offered, "missing", "missing", "missing", "missing"}));

    Args add{"text:" + FilePath(), "I4:2", std::string("text:") + GetParam().display_name};
    com::DispId used = contract::stores::kAddPstStore;
    com::DispId unused = contract::stores::kAddPstStoreWithPassword;
    if (!password.empty()) {
      add.insert(add.end(), {offered, "INT:1", "missing"});
      std::swap(used, unused);
    }
    const std::vector<RecordedCall> adds = component.Calls(kStores, used);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].args, add);
    EXPECT_TRUE(component.Calls(kStores, unused).empty());
    // The component adds a protected file only with its right password.
    EXPECT_EQ(ProfileStores(), std::vector<std::string>{FilePath()});
  }
};

// The password of the new files is offered to the profile logon too, and the
// file is added with it.
TEST_P(ProfileAttach, PasswordGoesToTheLogonAndTheAdd) {
  RecordingComponent component;
  RunEngine(GetParam().engine, ContactsJob("pw"));
  ExpectLogonAndAdd(component, "pw");
}

TEST_P(ProfileAttach, WithoutPasswordTheLogonGetsTheMissingArgument) {
  RecordingComponent component;
  RunEngine(GetParam().engine, ContactsJob(""));
  ExpectLogonAndAdd(component, "");
}

// No profile chosen (the box unticked, or no row selected): no logon, nothing
// added, and the job ends with its results all the same.
TEST_P(ProfileAttach, NoProfileAttachesNothing) {
  RecordingComponent component;
  engines::JobOptions options = ContactsJob("pw");
  options.profile_name.clear();
  EXPECT_EQ(RunEngine(GetParam().engine, options), QStringList{QString::fromStdString(FilePath())});

  EXPECT_TRUE(component.Calls(kSession, contract::session::kLogonToProfile).empty());
  EXPECT_TRUE(component.Calls(kStores, contract::stores::kAddPstStore).empty());
  EXPECT_TRUE(component.Calls(kStores, contract::stores::kAddPstStoreWithPassword).empty());
  EXPECT_TRUE(ProfileStores().empty());
  EXPECT_TRUE(fs::exists(FilePath()));
}

INSTANTIATE_TEST_SUITE_P(Engines, ProfileAttach, testing::ValuesIn(kEngines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
