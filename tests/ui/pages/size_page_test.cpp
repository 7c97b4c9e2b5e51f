// The size page opened on its own, its options set up from the shared wizard
// state, and its Split checks driven as a person would.

#include "ui/pages/size_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <vector>

#include <QTest>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/size_template.h"
#include "support/test_paths.h"
#include "ui/page_look.h"
#include "ui/ui_driver.h"

namespace {

namespace ids = res::size;
constexpr std::int64_t kMiB = std::int64_t{1} << 20;

class SizePage : public testing::Test {
 protected:
  SizePage() {
    // Each field is seeded before any page opens, and the page reads it when built. The default
    // profile "work" differs in case from the row "Work". The source size is 100 MiB, which the
    // size checks compare against.
    theApp.m_nPstType = PstType::Unicode;
    theApp.m_arrProfiles = {"Outlook", "Work"};
    theApp.m_strDefaultProfile = "work";
    theApp.m_nPstFileSize = 100 * kMiB;
  }
  ~SizePage() override {
    // The page goes first, then the shared app fields are reset, so the next test starts from the
    // same global state.
    page_.reset();
    theApp.m_nPstType = 0;
    theApp.m_arrProfiles.clear();
    theApp.m_strDefaultProfile.clear();
    theApp.m_nPstFileSize = 0;
  }

  // Each call replaces any earlier page. Tests that change theApp and call Open again get a page
  // built from the new values.
  CPomtrixSplitPSTBySizeDlg& Open() {
    page_ = std::make_unique<CPomtrixSplitPSTBySizeDlg>();
    page_->Create(nullptr);
    page_->Show();
    return *page_;
  }
  template <class T>
  T& Get(int id) {
    return page_->Control<T>(id);
  }
  // Moves the drop-down list's selection down `rows` times with the keyboard.
  void PickRow(int id, int rows) {
    auto& combo = Get<platform::ComboBox>(id);
    // Focus makes the key clicks reach this combo box. Each Key_Down moves the selection one row,
    // and zero rows keeps the opening selection.
    combo.setFocus();
    for (int i = 0; i < rows; ++i) QTest::keyClick(&combo, Qt::Key_Down);
  }
  // Presses Split and serves the UI until the job start has told the user why
  // it refused and given Split back.
  void SplitAndWaitForRefusal() {
    ui_driver::Click(&Get<platform::PushButton>(ids::kSplit));
    // Polls while serving events for up to 10,000 ms. Both conditions are needed: the refusal
    // message alone can appear before Split is enabled again.
    QTest::qWaitFor(
        [&] {
          return !messages_.texts().empty() && Get<platform::PushButton>(ids::kSplit).isEnabled();
        },
        10'000);
  }

  testing_support::TempDir temp_;
  // Records the text of every message box and answers it with a queued reply; see QueueAnswer in
  // the Stop test.
  platform::MessageResponder messages_;
  std::unique_ptr<CPomtrixSplitPSTBySizeDlg> page_;
};

TEST_F(SizePage, OpensWithItsChoicesSetUp) {
  Open();
  auto& unit = Get<platform::ComboBox>(ids::kUnit);
  EXPECT_EQ(unit.Count(), 2);
  EXPECT_EQ(unit.RowText(0), "MB");
  EXPECT_EQ(unit.RowText(1), "GB");
  EXPECT_EQ(unit.CurrentSelection(), 0);
  auto& encryption = Get<platform::ComboBox>(ids::kEncryption);
  EXPECT_EQ(encryption.RowText(0), "Compressible Encryption");
  EXPECT_EQ(encryption.RowText(1), "Best Encryption");
  EXPECT_EQ(encryption.RowText(2), "No Encryption");
  EXPECT_EQ(encryption.CurrentSelection(), 0);
  // The row "Work" is chosen for the default "work", so the match ignores letter case.
  EXPECT_EQ(Get<platform::ComboBox>(ids::kProfile).CurrentText(), "Work")
      << "the default profile, whatever the case of its letters";
  EXPECT_TRUE(Get<platform::CheckBox>(ids::kAddToProfile).IsChecked());
  EXPECT_FALSE(Get<platform::CheckBox>(ids::kApplyPassword).IsChecked());
  EXPECT_FALSE(Get<platform::Edit>(ids::kPassword).IsEnabled());
  EXPECT_TRUE(Get<platform::Edit>(ids::kPassword).IsPasswordMasked());
  EXPECT_FALSE(Get<platform::PushButton>(ids::kStop).IsShown());
  EXPECT_FALSE(Get<platform::ProgressBar>(ids::kProgress).IsShown());
  EXPECT_FALSE(Get<platform::StaticText>(ids::kStatus).IsShown());
  EXPECT_FALSE(Get<platform::StaticText>(ids::kWaitText).IsShown());
  EXPECT_FALSE(Get<platform::PushButton>(ids::kHome).IsShown());
}

TEST_F(SizePage, FormatFollowsTheSourceKind) {
  struct Row {
    const char* name;
    int pst_type;
    bool ansi;
  };
  const Row rows[] = {
      {"ansi", PstType::Ansi, true}, {"unicode", PstType::Unicode, false}, {"unknown", 0, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The page is reopened for each row because the type is read when the page is built. The
    // unknown type 0 falls back to Unicode.
    theApp.m_nPstType = row.pst_type;
    Open();
    EXPECT_EQ(Get<platform::RadioButton>(ids::kAnsi).IsChecked(), row.ansi);
    EXPECT_EQ(Get<platform::RadioButton>(ids::kUnicode).IsChecked(), !row.ansi);
  }
}

TEST_F(SizePage, ProfileNotAmongTheRowsSelectsNone) {
  // "Home" is not among "Outlook" and "Work", so no row is selected. With no profiles at all the
  // box is empty but still enabled.
  theApp.m_strDefaultProfile = "Home";
  Open();
  EXPECT_EQ(Get<platform::ComboBox>(ids::kProfile).CurrentSelection(), -1);
  theApp.m_arrProfiles.clear();
  Open();
  EXPECT_EQ(Get<platform::ComboBox>(ids::kProfile).Count(), 0);
  EXPECT_TRUE(Get<platform::ComboBox>(ids::kProfile).IsEnabled());
}

TEST_F(SizePage, SizeEditTakesDigitsOnly) {
  Open();
  // Letters, the space and the minus are dropped, so "2x0 0-" becomes "200".
  ui_driver::TypeText(&Get<platform::Edit>(ids::kSize), "2x0 0-");
  EXPECT_EQ(Get<platform::Edit>(ids::kSize).Text(), "200");
}

// What a person fills in before pressing Split, and the one message that stops the job.
struct CheckCase {
  const char* name;
  const char* size;
  int unit_row;  // 0 MB, 1 GB
  bool valid_destination;
  const char* password;  // nullptr: Apply Password left unticked
  const char* expected;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const CheckCase& row, std::ostream* out) { *out << row.name; }

// The order of the checks shows in the last case: an empty size is reported before a missing
// destination. "4" and "0" fall below the 5 MB floor. "101" MB is 105,906,176 bytes, above the
// 104,857,600-byte source, and eleven nines are far beyond it.
const CheckCase kCheckCases[] = {
    {"NoSize", "", 0, true, nullptr, "Please enter file size to split selected PST file."},
    {"NoDestination", "10", 0, false, nullptr,
     "Please select valid destination path to save new PST files."},
    {"EmptyPassword", "10", 0, true, "", "Please enter password for new PST files."},
    {"FourMegabytes", "4", 0, true, nullptr, "Please enter size greater than or equal to 5 MB"},
    {"ZeroMegabytes", "0", 0, true, nullptr, "Please enter size greater than or equal to 5 MB"},
    {"LargerThanTheSource", "101", 0, true, nullptr,
     "Please select file size less than original PST file size."},
    {"ElevenNines", "99999999999", 0, true, nullptr,
     "Please select file size less than original PST file size."},
    {"SizeCheckedBeforeDestination", "", 0, false, nullptr,
     "Please enter file size to split selected PST file."},
};

class SizePageChecks : public SizePage, public testing::WithParamInterface<CheckCase> {};

TEST_P(SizePageChecks, RefuseToStartAndLeaveThePageIdle) {
  const CheckCase& row = GetParam();
  Open();
  ui_driver::TypeText(&Get<platform::Edit>(ids::kSize), row.size);
  PickRow(ids::kUnit, row.unit_row);
  const std::filesystem::path destination =
      row.valid_destination ? temp_.path() : temp_.path() / "missing";
  ui_driver::TypeText(&Get<platform::Edit>(ids::kDestination),
                      QString::fromStdString(destination.string()));
  // A null password leaves Apply Password unticked. An empty one ticks it and types nothing, which
  // the page refuses.
  if (row.password != nullptr) {
    ui_driver::Click(&Get<platform::CheckBox>(ids::kApplyPassword));
    ui_driver::TypeText(&Get<platform::Edit>(ids::kPassword), row.password);
  }
  SplitAndWaitForRefusal();
  // Exactly one message is expected: the first failed check stops the others.
  EXPECT_EQ(messages_.texts(), std::vector<QString>{row.expected});
  EXPECT_EQ(page_->m_bRunning, 0);
  EXPECT_TRUE(Get<platform::PushButton>(ids::kSplit).IsEnabled());
  EXPECT_FALSE(Get<platform::PushButton>(ids::kStop).IsShown());
  EXPECT_TRUE(std::filesystem::is_empty(temp_.path())) << "no output folder is made";
}

// Each case's name becomes its test name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Ui, SizePageChecks, testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SizePage, RunningStateLocksInputsAndRefusesNavigation) {
  Open();
  // Ticking Apply Password first means the password edit is expected enabled again after
  // EndSplitUI.
  ui_driver::Click(&Get<platform::CheckBox>(ids::kApplyPassword));
  // The running state is entered directly, with no job behind it, so only the page's own locking
  // is checked.
  page_->BeginSplitUI();
  EXPECT_EQ(page_->m_bRunning, 1);
  for (int id : {ids::kSize, ids::kUnit, ids::kDestination, ids::kBrowse, ids::kApplyPassword,
                 ids::kPassword, ids::kShowPassword, ids::kUnicode, ids::kAnsi, ids::kEncryption,
                 ids::kAddToProfile, ids::kProfile, ids::kBack, ids::kClose, ids::kSplit}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(page_->Control<QWidget>(id).isEnabled());
  }
  EXPECT_TRUE(Get<platform::PushButton>(ids::kStop).IsShown());
  EXPECT_TRUE(Get<platform::StaticText>(ids::kWaitText).IsShown());
  EXPECT_TRUE(page_->Control<QWidget>(ids::kHelpMenu).isEnabled()) << "Help works during a job";

  // Home during a run only shows the wait message, and the page stays on screen.
  page_->OnHomeClicked();
  EXPECT_EQ(messages_.texts(),
            std::vector<QString>{"Please wait while PST split process is running."});
  EXPECT_TRUE(page_->IsVisible());

  page_->EndSplitUI();
  EXPECT_EQ(page_->m_bRunning, 0);
  for (int id : {ids::kSize, ids::kUnit, ids::kPassword, ids::kShowPassword, ids::kProfile,
                 ids::kBack, ids::kClose, ids::kSplit}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(page_->Control<QWidget>(id).isEnabled());
  }
  EXPECT_FALSE(Get<platform::PushButton>(ids::kStop).IsShown());
}

TEST_F(SizePage, StopAsksAndClearsTheRunningFlagOnlyOnYes) {
  Open();
  page_->BeginSplitUI();
  // The first Stop gets No and the flag stays 1. The second, with no answer queued, clears it.
  messages_.QueueAnswer(platform::kIdNo);
  ui_driver::Click(&Get<platform::PushButton>(ids::kStop));
  EXPECT_EQ(page_->m_bRunning, 1);
  ui_driver::Click(&Get<platform::PushButton>(ids::kStop));
  EXPECT_EQ(page_->m_bRunning, 0);
  EXPECT_EQ(messages_.texts(), (std::vector<QString>{"Are you sure to stop the running process?",
                                                     "Are you sure to stop the running process?"}));
  // Clearing the flag does not give the controls back; that happens only in EndSplitUI.
  EXPECT_FALSE(Get<platform::PushButton>(ids::kBack).IsEnabled()) << "busy until the job ends";
  page_->EndSplitUI();
}

// The page as drawn while no job runs: the banner, every control in its place and whole,
// and nothing of a job (status, progress, Stop, wait text) nor Home in sight.
TEST_F(SizePage, LooksAsDesigned) {
  Open();
  const QString out = qEnvironmentVariable("PSTSPLIT_SCREENSHOT_DIR");
  // A screenshot is written only when the environment variable names a folder.
  if (!out.isEmpty()) page_->window()->grab().save(out + "/size_page.png");
  page_look::ExpectControlsInsideAndApart(*page_);
  page_look::ExpectTextsWhole(*page_);
  // The banner must be drawn at the page's top-left corner.
  page_look::ExpectImageAt(page_look::Drawn(*page_), platform::ResourceImage(res::kImageBanner),
                           QPoint(0, 0));
  for (int id : {ids::kStatus, ids::kProgress, ids::kStop, ids::kWaitText, ids::kHome}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(Get<QWidget>(id).isVisible());
  }
}

}  // namespace
