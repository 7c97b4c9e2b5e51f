// The sender page over PST files the engine writes, driven as a person would:
// its enumeration runs on its own worker while the test serves the UI thread.

#include "ui/pages/sender_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QHeaderView>
#include <QTest>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "component/store_component.h"
#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/output_option_template.h"
#include "res/templates/sender_template.h"
#include "res/templates/split_option_template.h"
#include "split_wizard.h"
#include "support/mail_store.h"
#include "support/pffexport_reading.h"
#include "support/readpst_reading.h"
#include "support/test_paths.h"
#include "ui/page_look.h"
#include "ui/pages/output_option_page.h"
#include "ui/pages/split_option_page.h"
#include "ui/ui_driver.h"

namespace {

namespace fs = std::filesystem;
namespace ids = res::sender;
using testing_support::TestMail;
using testing_support::TestMailFolder;

const QString kRefusal = QStringLiteral("Please wait while process is running");
const QString kStopQuestion =
    QStringLiteral("Are you sure to stop the enumeration of Sender Email Addresses.");

// The page that opens the sender page: any page does.
const platform::DialogTemplate kOwnerTemplate{906, platform::DialogKind::kPage, 460, 283, "", false,
                                              {}};

QString FolderPath(const std::string& name) {
  return QString::fromStdString(testing_support::TestMailFolderPath(name));
}

// Enough mail that the enumeration is still running when the test acts on it:
// 150,000 messages from 5,000 senders in one folder.
constexpr int kBusyMessages = 150'000;
constexpr int kBusySenders = 5'000;

class SenderPage : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    busy_dir_ = std::make_unique<testing_support::TempDir>();
    std::vector<TestMail> mails;
    for (int i = 0; i < kBusyMessages; ++i) {
      const std::string n = std::to_string(i % kBusySenders);
      mails.push_back(
          {"Sender " + n, "sender" + n + "@example.com", "Message " + std::to_string(i)});
    }
    testing_support::WriteMailStore(BusyStore(), {{"Inbox", mails}});
  }
  static void TearDownTestSuite() { busy_dir_.reset(); }
  static fs::path BusyStore() { return busy_dir_->path() / "busy.pst"; }

  SenderPage() {
    component::RegisterStoreComponent();
    owner_.Create(nullptr);
    theApp.m_strPstPassword.clear();
    theApp.m_arrSelectedSenders.clear();
  }

  // A small store: four senders, one without an address, and a case variant.
  void UseSmallStore() {
    const fs::path source = temp_.path() / "senders.pst";
    testing_support::WriteMailStore(source,
                                    {{"Inbox",
                                      {{"Ann", "ann@example.com", "first"},
                                       {"Bob", "bob@example.com", "second"},
                                       {"ANN", "ANN@EXAMPLE.COM", "case variant"},
                                       {"Nobody", "", "no address"}}},
                                     {"Sent Items", {{"Carl", "carl@example.com", "third"}}}});
    UseSource(source, {"Inbox", "Sent Items"});
  }
  void UseBusyStore() { UseSource(BusyStore(), {"Inbox"}); }
  void UseSource(const fs::path& source, const std::vector<std::string>& folders) {
    theApp.m_strPstPath = QString::fromStdString(source.string());
    theApp.m_arrSelectedFolders.clear();
    for (const std::string& folder : folders)
      theApp.m_arrSelectedFolders.append(FolderPath(folder));
  }

  // Opens the page as the split-option page's Next does.
  CPomtrixSplitPSTSenderMailIdDlg& Open() {
    owner_.Show();
    page_ = std::make_unique<CPomtrixSplitPSTSenderMailIdDlg>(&owner_);
    page_->Create(&owner_);
    page_->Show();
    owner_.Hide();
    return *page_;
  }
  // Serves the UI until the enumeration has ended and Next is back.
  bool WaitUntilIdle() {
    QElapsedTimer clock;
    clock.start();
    while (page_->m_bRunning != 0 || !Button(ids::kNext).IsShown()) {
      if (clock.elapsed() > 60'000) return false;
      QTest::qWait(5);
    }
    return true;
  }

  platform::PushButton& Button(int id) { return page_->Control<platform::PushButton>(id); }
  platform::ListView& List() { return page_->Control<platform::ListView>(ids::kSenderList); }
  void Click(int id) { ui_driver::Click(&Button(id)); }
  void ToggleRow(int row) {
    List().setCurrentItem(List().topLevelItem(row));
    ui_driver::PressKey(&List(), Qt::Key_Space);
  }
  void ClickHeaderBox() {
    QHeaderView* header = List().header();
    const QPoint at(header->sectionSize(0) / 2, header->height() / 2);
    QTest::mouseClick(page_->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      ui_driver::InWindow(header->viewport(), at));
  }
  std::vector<std::pair<QString, QString>> Rows() {
    std::vector<std::pair<QString, QString>> rows;
    for (int row = 0; row < List().ItemCount(); ++row)
      rows.emplace_back(List().ItemText(row, 0), List().ItemText(row, 1));
    return rows;
  }
  int TickedRows() {
    int ticked = 0;
    for (int row = 0; row < List().ItemCount(); ++row) ticked += List().IsChecked(row);
    return ticked;
  }

  static inline std::unique_ptr<testing_support::TempDir> busy_dir_;
  testing_support::TempDir temp_;
  platform::MessageResponder messages_{platform::kIdNo};
  platform::Dialog owner_{kOwnerTemplate};
  std::unique_ptr<CPomtrixSplitPSTSenderMailIdDlg> page_;
};

TEST_F(SenderPage, ListsEachSenderOnceTickedThenOffersNext) {
  UseSmallStore();
  Open();
  ASSERT_TRUE(WaitUntilIdle());
  const std::vector<std::pair<QString, QString>> expected = {{"Ann", "ann@example.com"},
                                                             {"Bob", "bob@example.com"},
                                                             {"Nobody", ""},
                                                             {"Carl", "carl@example.com"}};
  EXPECT_EQ(Rows(), expected);
  EXPECT_EQ(TickedRows(), 4);
  EXPECT_EQ(page_->m_nTotalMails, 5);
  EXPECT_EQ(page_->m_nDoneItems, 5);
  EXPECT_FALSE(Button(ids::kStop).IsShown());
  EXPECT_TRUE(Button(ids::kBack).IsEnabled());
  EXPECT_TRUE(Button(ids::kClose).IsEnabled());
  EXPECT_FALSE(page_->Control<platform::ProgressBar>(ids::kProgress).IsShown());
  EXPECT_FALSE(page_->Control<platform::StaticText>(ids::kStatus).IsShown());
  EXPECT_FALSE(page_->Control<platform::StaticText>(ids::kPercentage).IsShown());
  EXPECT_TRUE(messages_.texts().empty());
}

// Records whether a control was ever shown.
class ShowRecorder : public QObject {
 public:
  explicit ShowRecorder(QWidget& control) { control.installEventFilter(this); }
  bool shown = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) shown = true;
    return false;
  }
};

// The progress bar comes with the second sender listed, not with the first.
TEST_F(SenderPage, ProgressBarShowsFromTheSecondSenderOn) {
  struct Row {
    const char* name;
    std::vector<TestMail> mails;
    bool bar_shown;
  };
  const Row kRows[] = {
      {"one sender", {{"Ann", "ann@example.com", "1"}, {"Ann", "ann@example.com", "2"}}, false},
      {"two senders", {{"Ann", "ann@example.com", "1"}, {"Bob", "bob@example.com", "2"}}, true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const fs::path source = temp_.path() / (std::string(row.name) + ".pst");
    testing_support::WriteMailStore(source, {{"Inbox", row.mails}});
    UseSource(source, {"Inbox"});
    Open();
    // Installed before the worker's first call can be served.
    ShowRecorder bar(page_->Control<platform::ProgressBar>(ids::kProgress));
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(bar.shown, row.bar_shown);
  }
}

// Cleared with the header box, then two rows ticked again, one of them the row
// without an address: their addresses in row order, the empty one as "".
TEST_F(SenderPage, NextStoresTheTickedAddressesInRowOrder) {
  UseSmallStore();
  Open();
  ASSERT_TRUE(WaitUntilIdle());
  ClickHeaderBox();
  ASSERT_EQ(TickedRows(), 0);
  ToggleRow(2);
  ToggleRow(0);
  Click(ids::kNext);
  EXPECT_EQ(theApp.m_arrSelectedSenders, (QStringList{"ann@example.com", ""}));
  ASSERT_NE(page_->next_page(), nullptr);
  EXPECT_TRUE(page_->next_page()->IsVisible());
  EXPECT_FALSE(page_->IsVisible());
}

TEST_F(SenderPage, NextWithNothingTickedAsksForASelection) {
  UseSmallStore();
  Open();
  ASSERT_TRUE(WaitUntilIdle());
  ClickHeaderBox();
  Click(ids::kNext);
  EXPECT_EQ(messages_.texts(), std::vector<QString>{QStringLiteral(
                                   "Please select item from the list to continue the split "
                                   "process.")});
  EXPECT_TRUE(page_->IsVisible());
  EXPECT_TRUE(theApp.m_arrSelectedSenders.isEmpty());
  EXPECT_FALSE(page_->next_page() != nullptr && page_->next_page()->HasWindow());
}

TEST_F(SenderPage, StopAnsweredNoLetsTheEnumerationFinish) {
  UseBusyStore();
  Open();
  ASSERT_TRUE(Button(ids::kStop).IsShown());
  messages_.QueueAnswer(platform::kIdNo);
  Click(ids::kStop);
  ASSERT_TRUE(WaitUntilIdle());
  ASSERT_EQ(messages_.requests().size(), 1u);
  EXPECT_EQ(messages_.requests()[0].text, kStopQuestion);
  EXPECT_EQ(messages_.requests()[0].buttons, platform::MessageButtons::kYesNo);
  EXPECT_EQ(messages_.requests()[0].icon, platform::MessageIcon::kInformation);
  EXPECT_EQ(List().ItemCount(), kBusySenders);
  EXPECT_EQ(page_->m_nDoneItems, kBusyMessages);
}

TEST_F(SenderPage, StopAnsweredYesEndsEarlyAndKeepsTheRowsFound) {
  UseBusyStore();
  Open();
  messages_.QueueAnswer(platform::kIdYes);
  Click(ids::kStop);
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_LT(page_->m_nDoneItems, kBusyMessages);
  EXPECT_EQ(TickedRows(), List().ItemCount());
  EXPECT_TRUE(Button(ids::kBack).IsEnabled());
  if (List().ItemCount() > 0) {
    Click(ids::kNext);
    EXPECT_EQ(theApp.m_arrSelectedSenders.size(), List().ItemCount());
  }
}

// Back and Close are disabled while the enumeration runs; the window's own close
// (Alt+F4) reaches Close, which refuses.
TEST_F(SenderPage, CloseWhileRunningIsRefused) {
  UseBusyStore();
  Open();
  EXPECT_FALSE(Button(ids::kBack).IsEnabled());
  EXPECT_FALSE(Button(ids::kClose).IsEnabled());
  EXPECT_FALSE(Button(ids::kNext).IsShown());
  page_->window()->close();
  EXPECT_EQ(messages_.texts(), std::vector<QString>{kRefusal});
  EXPECT_TRUE(page_->IsVisible());
  messages_.QueueAnswer(platform::kIdYes);
  Click(ids::kStop);
  EXPECT_TRUE(WaitUntilIdle());
}

// The owner deletes the page (a new Next, or the end of the program) while its
// enumeration runs: the worker stops and is waited for, and never reaches the
// page afterwards.
TEST_F(SenderPage, DestroyedWhileRunningStopsItsWorker) {
  UseBusyStore();
  Open();
  ASSERT_EQ(page_->m_bRunning, 1);
  page_.reset();
  ui_driver::ProcessEvents();
  EXPECT_TRUE(messages_.texts().empty());
}

TEST_F(SenderPage, UnreadableSourceLeavesAnEmptyIdlePage) {
  UseSource(temp_.path() / "missing.pst", {"Inbox"});
  Open();
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(List().ItemCount(), 0);
  EXPECT_TRUE(messages_.texts().empty());
}

TEST_F(SenderPage, BackShowsTheOwnerAndDropsThisWindow) {
  UseSmallStore();
  Open();
  ASSERT_TRUE(WaitUntilIdle());
  Click(ids::kBack);
  EXPECT_TRUE(owner_.IsVisible());
  EXPECT_FALSE(page_->HasWindow());
}

// While the senders are found, the list fills and Stop shows in place of the
// navigation; afterwards the page is whole and the job's controls are gone.
TEST_F(SenderPage, LooksAsDesignedWhileFindingAndAfter) {
  UseBusyStore();
  Open();
  const QString out = qEnvironmentVariable("PSTSPLIT_SCREENSHOT_DIR");
  QElapsedTimer clock;
  clock.start();
  while (page_->m_bRunning != 0 && List().ItemCount() == 0 && clock.elapsed() < 60'000)
    QTest::qWait(5);
  if (page_->m_bRunning != 0) {  // still finding, past its first rows
    if (!out.isEmpty()) page_->window()->grab().save(out + "/sender_page_running.png");
    EXPECT_TRUE(Button(ids::kStop).isVisible());
    EXPECT_FALSE(Button(ids::kNext).isVisible());
  }
  ASSERT_TRUE(WaitUntilIdle());
  if (!out.isEmpty()) page_->window()->grab().save(out + "/sender_page.png");
  page_look::ExpectControlsInsideAndApart(*page_);
  page_look::ExpectTextsWhole(*page_);
  page_look::ExpectImageAt(page_look::Drawn(*page_), platform::ResourceImage(res::kImageBanner),
                           QPoint(0, 0));
  EXPECT_GT(List().ItemCount(), 0);
  for (int id : {ids::kStop, ids::kProgress}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(page_->Control<QWidget>(id).isVisible());
  }
}

// The whole wizard, from the main page to the results: the senders unticked on
// the sender page are left out of the new file, every spelling of a ticked
// address is kept, and the row without an address keeps the messages without one.
class SenderSplit : public SplitWizardTest {};

TEST_F(SenderSplit, CopiesExactlyTheMessagesOfTheTickedSenders) {
  const fs::path source = temp_.path() / "senders.pst";
  testing_support::WriteMailStore(source, {{"Inbox",
                                            {{"Ann", "ann@example.com", "ann 1"},
                                             {"Bob", "bob@example.com", "bob 1"},
                                             {"ANN", "ANN@EXAMPLE.COM", "ann 2"},
                                             {"Nobody", "", "nobody 1"},
                                             {"Carl", "carl@example.com", "carl 1"}}},
                                           {"Sent Items",
                                            {{"Bob", "bob@example.com", "bob 2"},
                                             {"", "", "nobody 2"},
                                             {"Dave", "dave@example.com", "dave 1"}}}});
  auto& options = OpenSplitOptionsOn(source);
  ui_driver::Click(&options.Control<platform::RadioButton>(res::split_option::kBySender));
  ui_driver::Click(&options.Control<platform::PushButton>(res::split_option::kNext));
  CPomtrixSplitPSTSenderMailIdDlg* senders = options.sender_page();
  ASSERT_NE(senders, nullptr);
  auto& next = senders->Control<platform::PushButton>(ids::kNext);
  ASSERT_TRUE(WaitFor([&] { return senders->m_bRunning == 0 && next.IsShown(); }));

  auto& list = senders->Control<platform::ListView>(ids::kSenderList);
  ASSERT_EQ(list.ItemCount(), 5);
  for (int row : {1, 4}) {  // Bob and Dave
    list.setCurrentItem(list.topLevelItem(row));
    ui_driver::PressKey(&list, Qt::Key_Space);
  }
  ui_driver::Click(&next);
  CPomtrixRIZIduduDesPathDlg* page = senders->next_page();
  ASSERT_NE(page, nullptr);
  ui_driver::TypeText(&page->Control<platform::Edit>(res::output_option::kDestination),
                      QString::fromStdString(destination_.string()));
  Split(*page);

  const fs::path file = JobFolder() / "SenderEmailIDBased.pst";
  EXPECT_EQ(listed_, QStringList{QString::fromStdString(file.string())});
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file),
            (testing_support::FolderItemCounts{{"Inbox", 4}, {"Sent Items", 1}}));
  std::map<std::string, std::multiset<std::string>> subjects;
  for (const auto& [folder, mails] : testing_support::MailPerFolderByReadpst(file))
    for (const testing_support::ExportedMail& mail : mails)
      subjects[folder.substr(folder.rfind('\\') + 1)].insert(mail.subject);
  const std::map<std::string, std::multiset<std::string>> expected = {
      {"Inbox", {"ann 1", "ann 2", "nobody 1", "carl 1"}}, {"Sent Items", {"nobody 2"}}};
  EXPECT_EQ(subjects, expected);
  EXPECT_TRUE(SourceUnchanged());
}

}  // namespace
