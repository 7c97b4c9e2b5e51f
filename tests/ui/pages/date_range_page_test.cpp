// The date-range page driven as a person drives it: pickers, Add and Remove, the
// mode and output radios, the period list and Next.

#include "ui/pages/date_range_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QDate>
#include <QTest>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "platform/platform.h"
#include "res/templates/date_range_template.h"
#include "res/templates/output_option_template.h"
#include "res/templates/results_template.h"
#include "res/templates/split_option_template.h"
#include "split_wizard.h"
#include "support/fixture_catalog.h"
#include "support/pffexport_reading.h"
#include "support/scoped_time_zone.h"
#include "ui/pages/date_periods.h"
#include "ui/pages/output_option_page.h"
#include "ui/pages/split_option_page.h"
#include "ui/ui_driver.h"

namespace {

namespace fs = std::filesystem;
namespace ids = res::date_range;
using platform::OleDateTime;

// Each of these four strings must match the page's message box text character for character,
// because the tests compare them with what `MessageResponder` caught.
const QString kProperRange = QStringLiteral(
    "Please enter proper date time range. Start date time cannot be greater or equal to End "
    "datetime.");
const QString kAlreadyListed = QStringLiteral(
    "Selected time range is already present in the list, please select another time range.");
const QString kNothingToRemove = QStringLiteral("No item is present in the list to remove.");
const QString kSelectToRemove = QStringLiteral("Please select item in the list to remove.");

// Two ranges count as equal when both ends match, down to the millisecond the `OleDateTime` holds.
// The tests call it directly inside `EXPECT_TRUE` rather than through `EXPECT_EQ`.
bool operator==(const DateRange& a, const DateRange& b) {
  return a.dtStart == b.dtStart && a.dtEnd == b.dtEnd;
}

// Each test gets a fresh page built on the shared `theApp` state. Controls are reached by resource
// id and driven through `ui_driver`, so the page sees the same signals a person's clicks would
// send.
class DateRangePage : public testing::Test {
 protected:
  // A stale range and the one-file-per-range mode are planted before `Create`. The opening test
  // then shows that making the page empties the list and sets the mode back to `SinglePst`.
  DateRangePage() {
    // What an earlier page left must not reach this one.
    theApp.m_vecDateRanges = {WholeDays({2000, 1, 1}, {2000, 1, 2})};
    theApp.m_nDateOutputMode = DateOutputMode::SeparatePsts;
    page_.Create(nullptr);
    page_.Show();
  }
  // Clears the global list so the next test, in this file or another, does not start with ranges
  // left by this one.
  ~DateRangePage() override {
    theApp.m_vecDateRanges.clear();
    theApp.m_nDateOutputMode = 0;
  }

  // Looks up the page's control with this resource id, typed as the caller asks.
  template <class Control>
  Control& Get(int id) {
    return page_.Control<Control>(id);
  }
  void Press(int id) { ui_driver::Click(&Get<QWidget>(id)); }
  bool Checked(int radio) { return Get<platform::RadioButton>(radio).IsChecked(); }
  bool Enabled(int id) { return Get<QWidget>(id).isEnabled(); }

  // Sets both pickers and then presses Add, so the page reads both dates at the moment Add is
  // pressed. The pickers carry only dates; the tests check that the stored times come out
  // whole-day whatever the current time is.
  void AddRange(QDate first, QDate last) {
    Get<platform::DateTimePicker>(ids::kStartDate).SetDate(first);
    Get<platform::DateTimePicker>(ids::kEndDate).SetDate(last);
    Press(ids::kAdd);
  }
  // Selects a row by a real mouse click at the centre of its rectangle, mapped into the window, so
  // the list's own selection handling runs. The row must be laid out and visible for its rectangle
  // to be hit.
  void ClickRow(int row) {
    auto& list = Get<platform::ListView>(ids::kRangeList);
    const QPoint at = list.visualItemRect(list.topLevelItem(row)).center();
    QTest::mouseClick(list.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      ui_driver::InWindow(list.viewport(), at));
  }
  // Each list row as "start | end".
  std::vector<QString> Rows() {
    // Reads columns 0 and 1 of every row, so a test can compare the whole list at once, including
    // its order.
    auto& list = Get<platform::ListView>(ids::kRangeList);
    std::vector<QString> rows;
    for (int row = 0; row < list.ItemCount(); ++row)
      rows.push_back(list.ItemText(row, 0) + " | " + list.ItemText(row, 1));
    return rows;
  }
  // Moves the selection one arrow key at a time until it reaches `row`, so the combo's change
  // handling runs for every step. `row` must be an index the combo holds, or the selection never
  // reaches it.
  void ChoosePeriod(int row) {
    auto& combo = Get<platform::ComboBox>(ids::kPeriod);
    while (combo.CurrentSelection() < row) ui_driver::PressKey(&combo, Qt::Key_Down);
    while (combo.CurrentSelection() > row) ui_driver::PressKey(&combo, Qt::Key_Up);
  }

  // Declared before `page_`, so the responder is built first and destroyed last. That means it
  // catches every message box the page raises, from its creation to its destruction.
  platform::MessageResponder messages_;
  CPomtrixRIZIduduByDateRangeDlg page_;
};

// The fixture planted one range and `SeparatePsts`; finding them gone shows that creating the page
// resets both. Manual mode enables every manual control and leaves only the period combo disabled.
TEST_F(DateRangePage, OpensInTheManualModeWithOneFileForAllRanges) {
  EXPECT_TRUE(theApp.m_vecDateRanges.empty());
  EXPECT_EQ(theApp.m_nDateOutputMode, DateOutputMode::SinglePst);
  EXPECT_TRUE(Checked(ids::kManual));
  EXPECT_FALSE(Checked(ids::kPredefined));
  EXPECT_TRUE(Checked(ids::kSinglePst));
  EXPECT_FALSE(Checked(ids::kSeparatePst));
  for (int id : {ids::kStartDate, ids::kEndDate, ids::kRangeList, ids::kAdd, ids::kRemove,
                 ids::kSinglePst, ids::kSeparatePst})
    EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_FALSE(Enabled(ids::kPeriod));
  EXPECT_FALSE(Get<QWidget>(ids::kHome).isVisible());

  auto& combo = Get<platform::ComboBox>(ids::kPeriod);
  // The eleven entries map to the rows of `PredefinedPeriod`: 0 is All Time, with no range; 1–3
  // are weeks; 4–7 are months; 8–10 are years.
  const char* const kTexts[] = {"All Time",           "Last 1 week Items",  "Last 2 week Items",
                                "Last 3 week Items",  "Last 1 month Items", "Last 3 month Items",
                                "Last 6 month Items", "Last 9 month Items", "Last 1 Year Items",
                                "Last 2 Year Items",  "Last 3 Year Items"};
  ASSERT_EQ(combo.Count(), 11);
  for (int row = 0; row < 11; ++row) EXPECT_EQ(combo.RowText(row), kTexts[row]);
  EXPECT_EQ(combo.CurrentSelection(), 0);

  auto& list = Get<platform::ListView>(ids::kRangeList);
  EXPECT_EQ(list.headerItem()->text(0), "Start Date Time");
  EXPECT_EQ(list.headerItem()->text(1), "End Date Time");
  EXPECT_EQ(list.columnWidth(0), 200);
  EXPECT_EQ(page_.WindowText(), "Tarvix PST Split x86 v17.0");
  EXPECT_EQ(Get<QWidget>(ids::kNext).toolTip(), "Click next to continue the PST split process");
}

// Whatever the time of day the page was opened at, a range holds its days whole.
TEST_F(DateRangePage, AddStoresWholeDaysAndListsTheirDates) {
  // The start is stored at 00:00:00.000 and the end at 23:59:59.999. For example, 28–29 March
  // covers two full days.
  AddRange({2026, 3, 28}, {2026, 3, 29});
  AddRange({2026, 12, 6}, {2026, 12, 6});  // one day is a range
  EXPECT_TRUE(messages_.texts().empty());
  ASSERT_EQ(theApp.m_vecDateRanges.size(), 2u);
  EXPECT_EQ(theApp.m_vecDateRanges[0].dtStart, OleDateTime(2026, 3, 28, 0, 0, 0));
  EXPECT_EQ(theApp.m_vecDateRanges[0].dtEnd, OleDateTime(2026, 3, 29, 23, 59, 59, 999));
  EXPECT_EQ(theApp.m_vecDateRanges[1].dtStart, OleDateTime(2026, 12, 6, 0, 0, 0));
  EXPECT_EQ(theApp.m_vecDateRanges[1].dtEnd, OleDateTime(2026, 12, 6, 23, 59, 59, 999));
  EXPECT_EQ(Rows(),
            (std::vector<QString>{"Saturday, March 28, 2026 | Sunday, March 29, 2026",
                                  "Sunday, December 06, 2026 | Sunday, December 06, 2026"}));
}

// The rows run in order against one page, so each depends on those before it. `SameDaysAgain` is
// refused only because `OneDay` was stored just before it. `SameStartLaterEnd` is accepted, which
// shows the duplicate check compares both ends.
TEST_F(DateRangePage, AddRefusesOnlyAStartAfterTheEndAndARangeListedBefore) {
  struct Row {
    const char* name;
    QDate first;
    QDate last;
    const QString* refusal;  // null: added
  };
  // A start one day after the end is refused, but start equal to end is allowed. This is because
  // the end is pushed to the last millisecond of its day, so it is still later than the start.
  const Row kRows[] = {
      {"StartAfterEnd", {2026, 5, 2}, {2026, 5, 1}, &kProperRange},
      {"OneDay", {2026, 5, 1}, {2026, 5, 1}, nullptr},
      {"SameDaysAgain", {2026, 5, 1}, {2026, 5, 1}, &kAlreadyListed},
      {"SameStartLaterEnd", {2026, 5, 1}, {2026, 5, 3}, nullptr},
      {"SpanningAYear", {2025, 12, 31}, {2027, 1, 1}, nullptr},
  };
  // Counts the rows accepted so far; after every row, both the stored ranges and the list rows
  // must equal it.
  std::size_t stored = 0;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // Taken before each add, so a refusal must show as exactly one new message box, and an
    // acceptance as none.
    const std::size_t boxes = messages_.texts().size();
    AddRange(row.first, row.last);
    if (row.refusal != nullptr) {
      ASSERT_EQ(messages_.texts().size(), boxes + 1);
      EXPECT_EQ(messages_.texts().back(), *row.refusal);
    } else {
      EXPECT_EQ(messages_.texts().size(), boxes);
      ++stored;
    }
    EXPECT_EQ(theApp.m_vecDateRanges.size(), stored);
    EXPECT_EQ(Rows().size(), stored);
  }
}

// Walks all three outcomes of Remove. On an empty list it reports that nothing is there. With rows
// but none selected it asks for a selection. With row 0 clicked it drops January from both the
// list and `m_vecDateRanges`, keeping the other two in order.
TEST_F(DateRangePage, RemoveTakesTheSelectedRowFromTheListAndTheRanges) {
  Press(ids::kRemove);
  AddRange({2026, 1, 1}, {2026, 1, 31});
  Press(ids::kRemove);  // nothing selected yet
  AddRange({2026, 2, 1}, {2026, 2, 28});
  AddRange({2026, 3, 1}, {2026, 3, 31});
  ClickRow(0);
  Press(ids::kRemove);
  EXPECT_EQ(messages_.texts(), (std::vector<QString>{kNothingToRemove, kSelectToRemove}));
  EXPECT_EQ(Rows(), (std::vector<QString>{"Sunday, February 01, 2026 | Saturday, February 28, 2026",
                                          "Sunday, March 01, 2026 | Tuesday, March 31, 2026"}));
  ASSERT_EQ(theApp.m_vecDateRanges.size(), 2u);
  EXPECT_TRUE(theApp.m_vecDateRanges[0] == WholeDays({2026, 2, 1}, {2026, 2, 28}));
  EXPECT_TRUE(theApp.m_vecDateRanges[1] == WholeDays({2026, 3, 1}, {2026, 3, 31}));
}

// The row removed last was the list's last: no row is selected now, and Remove
// must not reach past the end of the list or of the stored ranges.
TEST_F(DateRangePage, RemoveAfterTheLastRowWentAsksForARow) {
  // With two rows and the second removed, no row is selected any more. The second Remove must
  // therefore give the select-a-row message and leave January alone.
  AddRange({2026, 1, 1}, {2026, 1, 31});
  AddRange({2026, 2, 1}, {2026, 2, 28});
  ClickRow(1);
  Press(ids::kRemove);
  Press(ids::kRemove);
  EXPECT_EQ(messages_.texts(), std::vector<QString>{kSelectToRemove});
  EXPECT_EQ(Rows().size(), 1u);
  ASSERT_EQ(theApp.m_vecDateRanges.size(), 1u);
  EXPECT_TRUE(theApp.m_vecDateRanges[0] == WholeDays({2026, 1, 1}, {2026, 1, 31}));
}

// Switching modes always empties the ranges and resets the output radios to one file. The second
// Remove half shows this happens even when the radio pressed is the one already checked.
TEST_F(DateRangePage, ModeRadiosSwitchTheControlsAndEmptyTheRanges) {
  AddRange({2026, 1, 1}, {2026, 1, 31});
  Press(ids::kSeparatePst);
  EXPECT_EQ(theApp.m_nDateOutputMode, DateOutputMode::SeparatePsts);
  EXPECT_FALSE(Checked(ids::kSinglePst));

  Press(ids::kPredefined);
  EXPECT_TRUE(Checked(ids::kPredefined));
  EXPECT_FALSE(Checked(ids::kManual));
  // Predefined mode forces one output file and disables both output radios, whichever radio was
  // chosen before.
  EXPECT_TRUE(Checked(ids::kSinglePst));
  EXPECT_FALSE(Checked(ids::kSeparatePst));
  EXPECT_EQ(theApp.m_nDateOutputMode, DateOutputMode::SinglePst);
  EXPECT_TRUE(theApp.m_vecDateRanges.empty());
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(Enabled(ids::kPeriod));
  for (int id : {ids::kStartDate, ids::kEndDate, ids::kRangeList, ids::kAdd, ids::kRemove,
                 ids::kSinglePst, ids::kSeparatePst})
    EXPECT_FALSE(Enabled(id)) << id;
  // Picking a period before going back to Manual shows that Manual resets the combo to row 0.
  ChoosePeriod(3);

  // Going back to manual mode re-enables the manual controls and disables the period combo again.
  Press(ids::kManual);
  EXPECT_TRUE(Checked(ids::kManual));
  EXPECT_FALSE(Checked(ids::kPredefined));
  EXPECT_TRUE(Checked(ids::kSinglePst));
  EXPECT_EQ(theApp.m_nDateOutputMode, DateOutputMode::SinglePst);
  EXPECT_EQ(Get<platform::ComboBox>(ids::kPeriod).CurrentSelection(), 0);
  EXPECT_FALSE(Enabled(ids::kPeriod));
  EXPECT_TRUE(Enabled(ids::kAdd));

  // The manual radio pressed again in the manual mode starts the list afresh,
  // and keeps the output choice.
  Press(ids::kSeparatePst);
  AddRange({2026, 1, 1}, {2026, 1, 31});
  // Manual was already checked here; pressing it still empties the list, but `SeparatePsts`
  // survives.
  Press(ids::kManual);
  EXPECT_TRUE(theApp.m_vecDateRanges.empty());
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(theApp.m_nDateOutputMode, DateOutputMode::SeparatePsts);
}

// Runs through every period row on one page, going back from the output page between rows. `today`
// is read just before Next so the expected period uses the same date the page does.
TEST_F(DateRangePage, NextInThePredefinedModeStoresThePeriodOfTheRow) {
  Press(ids::kPredefined);
  for (int row = 0; row < 11; ++row) {
    SCOPED_TRACE(row);
    page_.Show();
    ChoosePeriod(row);
    const QDate today = QDate::currentDate();
    Press(ids::kNext);
    ASSERT_NE(page_.next_page(), nullptr);
    EXPECT_TRUE(page_.next_page()->IsVisible());
    EXPECT_FALSE(page_.IsVisible());
    const std::optional<DateRange> expected = PredefinedPeriod(row, today);
    // Row 0 (All Time) must store no range, and every other row exactly one. Because the count
    // stays at 1 on every pass, Next replaces what an earlier pass stored instead of adding to it.
    ASSERT_EQ(theApp.m_vecDateRanges.size(), expected ? 1u : 0u);
    if (expected) {
      EXPECT_TRUE(theApp.m_vecDateRanges[0] == *expected);
    }
    EXPECT_EQ(theApp.m_nDateOutputMode, DateOutputMode::SinglePst);
    // Back on the output page, then Next again: the range is built anew, once.
    ui_driver::Click(&page_.next_page()->Control<platform::PushButton>(res::output_option::kBack));
    EXPECT_TRUE(page_.IsVisible());
  }
  EXPECT_TRUE(messages_.texts().empty());
}

// With one file per range and an empty list, Next is refused with one message box and no next
// page. Once a range is added, Next goes on without a second message.
TEST_F(DateRangePage, NextRefusesOneFilePerRangeWithoutARange) {
  Press(ids::kSeparatePst);
  Press(ids::kNext);
  ASSERT_EQ(messages_.texts().size(), 1u);
  EXPECT_EQ(messages_.texts()[0],
            "Please add at least one date range to the list: \"Create Seprate PST File\" makes "
            "one PST file for each date range in the list.");
  EXPECT_EQ(page_.next_page(), nullptr);
  EXPECT_TRUE(page_.IsVisible());

  AddRange({2026, 1, 1}, {2026, 1, 31});
  Press(ids::kNext);
  EXPECT_EQ(messages_.texts().size(), 1u);
  ASSERT_NE(page_.next_page(), nullptr);
  EXPECT_EQ(theApp.m_vecDateRanges.size(), 1u);
  EXPECT_EQ(theApp.m_nDateOutputMode, DateOutputMode::SeparatePsts);
}

// One file for all ranges needs no range at all. An empty list means no date limit, so Next is
// accepted at once.
TEST_F(DateRangePage, NextWithOneFileForAllAndNoRangeGoesOn) {
  Press(ids::kNext);
  EXPECT_TRUE(messages_.texts().empty());
  ASSERT_NE(page_.next_page(), nullptr);
  EXPECT_TRUE(page_.next_page()->IsVisible());
  EXPECT_TRUE(theApp.m_vecDateRanges.empty());
}

// The whole road a person takes: two one-day ranges picked on the page, one
// file per range, Split on the output page. The mailbox fixture's Inbox (6)
// and Sent Items (5) were all delivered on 21 June 2011 (UTC).
class DateRangeJob : public SplitWizardTest {
 protected:
  // Both the pickers and the delivery times are read in UTC. With the zone set to UTC, all eleven
  // items fall in the 21 June range and none in the 22 June range.
  testing_support::ScopedTimeZone utc_{"UTC"};
};

TEST_F(DateRangeJob, MakesOneFilePerRangeOfThePage) {
  // Opens the mailbox fixture, ticks only Inbox and Sent Items, and chooses splitting by date to
  // reach this page.
  auto& options = OpenFixtureSplitOptions(testing_support::kMailbox);
  TickOnly(options, {"Inbox", "Sent Items"});
  ui_driver::Click(&options.Control<platform::RadioButton>(res::split_option::kByDate));
  ui_driver::Click(&options.Control<platform::PushButton>(res::split_option::kNext));
  ASSERT_NE(options.date_range_page(), nullptr);
  CPomtrixRIZIduduByDateRangeDlg& dates = *options.date_range_page();
  for (const QDate day : {QDate(2011, 6, 21), QDate(2011, 6, 22)}) {
    dates.Control<platform::DateTimePicker>(ids::kStartDate).SetDate(day);
    dates.Control<platform::DateTimePicker>(ids::kEndDate).SetDate(day);
    ui_driver::Click(&dates.Control<platform::PushButton>(ids::kAdd));
  }
  ui_driver::Click(&dates.Control<platform::RadioButton>(ids::kSeparatePst));
  ui_driver::Click(&dates.Control<platform::PushButton>(ids::kNext));
  ASSERT_NE(dates.next_page(), nullptr);
  CPomtrixRIZIduduDesPathDlg& output = *dates.next_page();

  QStringList listed;
  // Answers the results dialog when it appears after the split. It records the listed output files
  // and then presses OK so the job can return to the main page.
  platform::ModalResponder results([&](platform::Dialog& dialog) {
    auto& list = dialog.Control<platform::ListView>(res::results::kFileList);
    for (int row = 0; row < list.ItemCount(); ++row) listed.append(list.ItemText(row, 0));
    ui_driver::Click(&dialog.Control<platform::PushButton>(res::results::kOk));
  });
  ui_driver::TypeText(&output.Control<platform::Edit>(res::output_option::kDestination),
                      QString::fromStdString(destination_.string()));
  ui_driver::Click(&output.Control<platform::PushButton>(res::output_option::kSplit));
  // The split runs in the background. The test waits until the main page is shown again and the
  // output page reports it is no longer running.
  ASSERT_TRUE(WaitFor([&] { return main_page_.IsVisible() && output.m_bRunning == 0; }));

  EXPECT_TRUE(JobFolder().filename().string().starts_with("DateRangeBased_"));
  // Output files are numbered from 0 in list order, so the 21 June range becomes
  // `DateRangeBased0.pst`.
  const fs::path first = JobFolder() / "DateRangeBased0.pst";
  const fs::path second = JobFolder() / "DateRangeBased1.pst";
  EXPECT_EQ(listed, (QStringList{QString::fromStdString(first.string()),
                                 QString::fromStdString(second.string())}));
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(first),
            (testing_support::FolderItemCounts{{"Inbox", 6}, {"Sent Items", 5}}));
  // The 22 June range matches no item, yet its file is still made and listed, just empty.
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(second),
            testing_support::FolderItemCounts{});
  // Both output files must also be registered in the profile, in the same order.
  EXPECT_EQ(ProfileStores(), (std::vector<std::string>{first.string(), second.string()}));
  EXPECT_TRUE(messages_.texts().empty());
  EXPECT_TRUE(SourceUnchanged());
}

}  // namespace
