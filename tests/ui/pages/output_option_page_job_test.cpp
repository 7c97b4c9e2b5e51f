// The output-option page's job where the options or the engine stop it: which
// check speaks, what is left out, and how a failed engine ends the job. Run as
// a person runs it on the mailbox fixture store, Contacts (one item) ticked.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "com/registry.h"
#include "component/store_component.h"
#include "contract/store_contract.h"
#include "res/templates/output_option_template.h"
#include "res/templates/split_option_template.h"
#include "split_wizard.h"
#include "support/fixture_catalog.h"
#include "support/pffinfo_reading.h"
#include "ui/pages/output_option_page.h"
#include "ui/pages/split_option_page.h"
#include "ui/ui_driver.h"

namespace {

namespace fs = std::filesystem;
namespace ids = res::output_option;

class OutputOptionJob : public SplitWizardTest {
 protected:
  ~OutputOptionJob() override { component::RegisterStoreComponent(); }

  // From the main page to the output-option page of one file of Contacts.
  CPomtrixRIZIduduDesPathDlg& OpenContactsJob() {
    options_ = &OpenFixtureSplitOptions(testing_support::kMailbox);
    TickOnly(*options_, {"Contacts"});
    return ChooseMode(*options_, res::split_option::kSinglePst);
  }
  // Back on the split-option page (as after a job) and Next to a new output page.
  CPomtrixRIZIduduDesPathDlg& OpenAgain() {
    main_page_.Hide();
    options_->Show();
    return ChooseMode(*options_, res::split_option::kSinglePst);
  }
  static void TypeDestination(CPomtrixRIZIduduDesPathDlg& page, const fs::path& destination) {
    ui_driver::TypeText(&page.Control<platform::Edit>(ids::kDestination),
                        QString::fromStdString(destination.string()));
  }
  // Presses Split and serves the UI until the job has ended on the main page.
  void SplitToTheEnd(CPomtrixRIZIduduDesPathDlg& page) {
    ui_driver::Click(&page.Control<platform::PushButton>(ids::kSplit));
    EXPECT_TRUE(WaitFor([&] { return main_page_.IsVisible() && page.m_bRunning == 0; }));
  }

  // Results dialogs are counted and closed.
  platform::ModalResponder results_{[this](platform::Dialog& dialog) {
    ++results_shown_;
    dialog.EndDialog(platform::kIdOk);
  }};
  int results_shown_ = 0;
  CPomtrixPSTFileSplitOptionDlg* options_ = nullptr;
};

// The first failing check ends the start: with the destination missing and
// Apply Password ticked over an empty box, only the destination is named.
TEST_F(OutputOptionJob, BothWrongNamesOnlyTheDestination) {
  auto& page = OpenContactsJob();
  TypeDestination(page, temp_.path() / "missing");
  ui_driver::Click(&page.Control<platform::CheckBox>(ids::kApplyPassword));
  ui_driver::Click(&page.Control<platform::PushButton>(ids::kSplit));
  auto& split = page.Control<platform::PushButton>(ids::kSplit);
  ASSERT_TRUE(WaitFor([&] { return !messages_.texts().empty() && split.isEnabled(); }));
  EXPECT_EQ(messages_.texts(),
            std::vector<QString>{"Please select valid destination path to save new PST files."});
  EXPECT_TRUE(page.IsVisible());
  EXPECT_EQ(page.m_bRunning, 0);
  EXPECT_TRUE(fs::is_empty(destination_));
}

// Text typed while Apply Password was ticked and left there after it was
// cleared is no password: the new file and its attach have none.
TEST_F(OutputOptionJob, PasswordLeftInTheBoxWithoutApplyPasswordIsIgnored) {
  auto& page = OpenContactsJob();
  TypeDestination(page, destination_);
  auto& apply = page.Control<platform::CheckBox>(ids::kApplyPassword);
  ui_driver::Click(&apply);
  ui_driver::TypeText(&page.Control<platform::Edit>(ids::kPassword), "secret");
  ui_driver::Click(&apply);
  ASSERT_FALSE(apply.IsChecked());
  SplitToTheEnd(page);

  const fs::path file = JobFolder() / "SingleFldSplit.pst";
  EXPECT_EQ(testing_support::ReadPffInfo(file).password_checksum, "");
  EXPECT_EQ(ProfileStores(), std::vector<std::string>{file.string()});
  EXPECT_EQ(results_shown_, 1);
  EXPECT_TRUE(messages_.texts().empty());
}

// Nothing is attached with the box unticked, nor with no profile row selected
// (the default profile was not found); the job ends with its results.
TEST_F(OutputOptionJob, NoProfileChosenAttachesNothing) {
  auto& unticked = OpenContactsJob();
  TypeDestination(unticked, destination_);
  ui_driver::Click(&unticked.Control<platform::CheckBox>(ids::kAddToProfile));
  SplitToTheEnd(unticked);
  EXPECT_TRUE(ProfileStores().empty());
  EXPECT_EQ(results_shown_, 1);

  const QString default_profile = theApp.m_strDefaultProfile;
  theApp.m_strDefaultProfile = "Nobody";
  auto& no_row = OpenAgain();
  theApp.m_strDefaultProfile = default_profile;
  EXPECT_TRUE(no_row.Control<platform::CheckBox>(ids::kAddToProfile).IsChecked());
  EXPECT_EQ(no_row.Control<platform::ComboBox>(ids::kProfile).CurrentText(), "");
  TypeDestination(no_row, destination_);
  SplitToTheEnd(no_row);
  EXPECT_TRUE(ProfileStores().empty());
  EXPECT_EQ(results_shown_, 2);
  EXPECT_TRUE(messages_.texts().empty());
}

// An engine that cannot run its job ends it: the page leaves its running
// state, the main page shows, no results are shown, and only a missing store
// component is told to the person.
TEST_F(OutputOptionJob, EngineFailureEndsTheJobOnTheMainPage) {
  struct Row {
    const char* name;
    std::function<void(CPomtrixRIZIduduDesPathDlg&)> provoke;
    std::vector<QString> messages;
  };
  const Row kRows[] = {
      {"store component missing",
       [this](CPomtrixRIZIduduDesPathDlg& page) {
         com::RegisterClass(contract::kSessionProgId, [] { return com::DispatchPtr(); });
         TypeDestination(page, destination_);
       },
       {"Saving process stopped,Please register \"Redemption.dll\" to process the saving "
        "process, Ms Outlook version should be 32 bit."}},
      {"source gone",
       [this](CPomtrixRIZIduduDesPathDlg& page) {
         fs::remove(source_);
         TypeDestination(page, destination_);
       },
       {}},
  };
  CPomtrixRIZIduduDesPathDlg* page = &OpenContactsJob();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::size_t shown_before = messages_.texts().size();
    row.provoke(*page);
    SplitToTheEnd(*page);
    component::RegisterStoreComponent();

    const std::vector<QString> shown = messages_.texts();
    EXPECT_EQ(std::vector<QString>(shown.begin() + static_cast<std::ptrdiff_t>(shown_before),
                                   shown.end()),
              row.messages);
    EXPECT_EQ(results_shown_, 0);
    EXPECT_FALSE(page->IsVisible());
    EXPECT_TRUE(page->Control<platform::PushButton>(ids::kSplit).isEnabled());
    EXPECT_FALSE(page->Control<platform::PushButton>(ids::kStop).IsShown());
    EXPECT_TRUE(ProfileStores().empty());
    page = &OpenAgain();
  }
}

}  // namespace
