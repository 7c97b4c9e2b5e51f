// The output-option page driven as a person would, from the main page to the
// results, against the mailbox fixture store (Inbox 6, Sent Items 5, Contacts 1).

#include "ui/pages/output_option_page.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "res/templates/output_option_template.h"
#include "res/templates/results_template.h"
#include "res/templates/split_option_template.h"
#include "split_wizard.h"
#include "support/fixture_catalog.h"
#include "support/pffexport_reading.h"
#include "support/pffinfo_reading.h"
#include "support/readpst_reading.h"
#include "ui/pages/split_option_page.h"
#include "ui/ui_driver.h"

namespace {

namespace fs = std::filesystem;
namespace ids = res::output_option;
using testing_support::FolderItemCounts;
using ui_driver::ChooseMenuItem;

class OutputOptionPage : public SplitWizardTest {
 protected:
  // Fills in the options a person picks: destination, password, ANSI, the
  // encryption row `encryption_row` (moved to with the arrow key); the profile
  // box stays ticked with the default profile.
  void PickOptions(CPomtrixRIZIduduDesPathDlg& page, const QString& password, int encryption_row) {
    ui_driver::TypeText(&page.Control<platform::Edit>(ids::kDestination),
                        QString::fromStdString(destination_.string()));
    if (!password.isEmpty()) {
      ui_driver::Click(&page.Control<platform::CheckBox>(ids::kApplyPassword));
      ui_driver::TypeText(&page.Control<platform::Edit>(ids::kPassword), password);
    }
    ui_driver::Click(&page.Control<platform::RadioButton>(ids::kAnsi));
    auto& encryption = page.Control<platform::ComboBox>(ids::kEncryption);
    encryption.setFocus();
    for (int row = 0; row < encryption_row; ++row) QTest::keyClick(&encryption, Qt::Key_Down);
  }

  struct SingleFileJob {
    CPomtrixPSTFileSplitOptionDlg& options;
    CPomtrixRIZIduduDesPathDlg& page;
  };
  // From the main page to the output-option page of a single file of Inbox and
  // Sent Items, its options picked (no password, the encryption row given).
  SingleFileJob OpenSingleFileJob(int encryption_row) {
    auto& options = OpenFixtureSplitOptions(testing_support::kMailbox);
    TickOnly(options, {"Inbox", "Sent Items"});
    auto& page = ChooseMode(options, res::split_option::kSinglePst);
    PickOptions(page, "", encryption_row);
    return {options, page};
  }

  // Split as a person presses it, with both bars' steps recorded.
  void Split(CPomtrixRIZIduduDesPathDlg& page, bool from_main_page = true) {
    RecordProgress(page);
    SplitWizardTest::Split(page, from_main_page);
  }

  // A bar's position as it moved, with its range's end then.
  struct BarStep {
    int position;
    int maximum;
    bool operator==(const BarStep&) const = default;
  };
  // Records the steps of both bars, and whether the folder bar showed at each
  // step of the item bar.
  void RecordProgress(CPomtrixRIZIduduDesPathDlg& page) {
    auto& items = page.Control<platform::ProgressBar>(ids::kItemProgress);
    auto& folders = page.Control<platform::ProgressBar>(ids::kFolderProgress);
    QObject::connect(&items, &QProgressBar::valueChanged, &items, [this, &items, &folders](int v) {
      if (v == 0) return;
      item_steps_.push_back({v, items.maximum()});
      folder_bar_shown_.push_back(folders.isVisible());
    });
    QObject::connect(&folders, &QProgressBar::valueChanged, &folders, [this, &folders](int v) {
      if (v > 0) folder_steps_.push_back({v, folders.maximum()});
    });
  }

  // Presses Split and serves the UI until the first message is being saved.
  void StartAndWaitForFirstItem(CPomtrixRIZIduduDesPathDlg& page) {
    AnswerResults();
    ui_driver::Click(&page.Control<platform::PushButton>(ids::kSplit));
    auto& status = page.Control<platform::StaticText>(ids::kItemStatus);
    ASSERT_TRUE(WaitFor([&] { return status.text().startsWith("Saving email"); }));
  }

  // Runs `act` once, as the first message is counted as saved. The job waits
  // for its step of the item bar, so it goes on only once `act` is done,
  // however fast it copies.
  void OnFirstItemSaved(CPomtrixRIZIduduDesPathDlg& page, std::function<void()> act) {
    auto& item_bar = page.Control<platform::ProgressBar>(ids::kItemProgress);
    auto done = std::make_shared<bool>(false);
    QObject::connect(&item_bar, &QProgressBar::valueChanged, &item_bar,
                     [done, act = std::move(act)](int value) {
                       if (value < 1 || *done) return;
                       *done = true;
                       act();
                     });
  }

  std::vector<BarStep> item_steps_;
  std::vector<BarStep> folder_steps_;
  std::vector<bool> folder_bar_shown_;
};

TEST_F(OutputOptionPage, SingleFileOfTickedFoldersAsAPersonMakesIt) {
  auto& options = OpenFixtureSplitOptions(testing_support::kMailbox);
  TickOnly(options, {"Inbox", "Sent Items"});
  auto& page = ChooseMode(options, res::split_option::kSinglePst);
  PickOptions(page, "pw", 2);
  EXPECT_EQ(page.Control<platform::ComboBox>(ids::kEncryption).CurrentText(), "Best Encryption");
  Split(page);

  const fs::path file = JobFolder() / "SingleFldSplit.pst";
  EXPECT_TRUE(JobFolder().filename().string().starts_with("SingleFldBased_"));
  EXPECT_EQ(listed_, QStringList{QString::fromStdString(file.string())});
  // The item bar runs 1..n over each folder's n items and ends full; the folder
  // bar, shown for the three folders (Inbox's empty SubInbox is ticked with it),
  // is at i + 1 as folder i starts.
  std::vector<BarStep> expected_items;
  for (int count : {6, 5})
    for (int i = 1; i <= count; ++i) expected_items.push_back({i, count});
  EXPECT_EQ(item_steps_, expected_items);
  EXPECT_EQ(folder_steps_, (std::vector<BarStep>{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_TRUE(std::all_of(folder_bar_shown_.begin(), folder_bar_shown_.end(),
                          [](bool shown) { return shown; }));
  EXPECT_TRUE(heading_.startsWith("The PST Split process has been completed successfully."));
  const FolderItemCounts expected{{"Inbox", 6}, {"Sent Items", 5}};
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file), expected);
  EXPECT_EQ(testing_support::FoldersWithItemsByReadpst(file),
            (std::set<std::string>{"Inbox", "Sent Items"}));
  const testing_support::PffInfo info = testing_support::ReadPffInfo(file);
  EXPECT_EQ(info.file_type, "32-bit");
  EXPECT_EQ(info.encryption, "high");
  EXPECT_EQ(info.password_checksum, "0xe15e9d69");  // zlib: crc32(b"pw", ~0) ^ ~0
  EXPECT_EQ(ProfileStores(), std::vector<std::string>{file.string()});
  EXPECT_TRUE(messages_.texts().empty());
  EXPECT_TRUE(SourceUnchanged());
}

TEST_F(OutputOptionPage, OneFolderKeepsTheFolderBarHidden) {
  auto& options = OpenFixtureSplitOptions(testing_support::kMailbox);
  TickOnly(options, {"Sent Items"});
  auto& page = ChooseMode(options, res::split_option::kSinglePst);
  PickOptions(page, "", 0);
  Split(page);
  EXPECT_EQ(item_steps_, (std::vector<BarStep>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
  EXPECT_TRUE(folder_steps_.empty());
  ASSERT_FALSE(folder_bar_shown_.empty());
  EXPECT_TRUE(std::none_of(folder_bar_shown_.begin(), folder_bar_shown_.end(),
                           [](bool shown) { return shown; }));
}

TEST_F(OutputOptionPage, OneFilePerTickedFolderAsAPersonMakesThem) {
  auto& options = OpenFixtureSplitOptions(testing_support::kMailbox);
  TickOnly(options, {"Inbox", "Sent Items", "Contacts"});
  auto& page = ChooseMode(options, res::split_option::kSeparateFolders);
  PickOptions(page, "", 0);
  Split(page);

  EXPECT_TRUE(JobFolder().filename().string().starts_with("SeparateFldBased_"));
  struct Expected {
    const char* file;
    FolderItemCounts counts;
  };
  // Ticking Inbox ticks its empty subfolder SubInbox too: its file is made and
  // listed, and holds nothing once the empty folders are gone.
  const Expected files[] = {{"Inbox.pst", {{"Inbox", 6}}},
                            {"SubInbox.pst", {}},
                            {"Sent Items.pst", {{"Sent Items", 5}}},
                            {"Contacts.pst", {{"Contacts", 1}}}};
  QStringList expected_list;
  for (const Expected& expected : files)
    expected_list.append(QString::fromStdString((JobFolder() / expected.file).string()));
  EXPECT_EQ(listed_, expected_list);
  for (const Expected& expected : files) {
    SCOPED_TRACE(expected.file);
    const fs::path file = JobFolder() / expected.file;
    EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file), expected.counts);
    std::set<std::string> folders;
    for (const auto& [folder, items] : expected.counts) folders.insert(folder);
    EXPECT_EQ(testing_support::FoldersWithItemsByReadpst(file), folders);
    const testing_support::PffInfo info = testing_support::ReadPffInfo(file);
    EXPECT_EQ(info.file_type, "32-bit");
    EXPECT_EQ(info.encryption, "none");
  }
  EXPECT_EQ(ProfileStores().size(), 4u);
  EXPECT_TRUE(SourceUnchanged());
}

TEST_F(OutputOptionPage, StopInTheMiddleLeavesSmallerSoundFile) {
  auto [options, page] = OpenSingleFileJob(1);
  const QString out = qEnvironmentVariable("PSTSPLIT_SCREENSHOT_DIR");
  if (!out.isEmpty()) screenshot_ = out + "/results_dialog_stopped.png";
  // Stop as the first message is saved; the Stop question is answered Yes.
  AnswerResults();
  OnFirstItemSaved(page,
                   [&page] { ui_driver::Click(&page.Control<platform::PushButton>(ids::kStop)); });
  ui_driver::Click(&page.Control<platform::PushButton>(ids::kSplit));
  ASSERT_TRUE(WaitFor([&] { return main_page_.IsVisible() && page.m_bRunning == 0; }));

  EXPECT_EQ(messages_.texts(),
            std::vector<QString>{"Are you sure to stop the splitting process of PST file?"});
  const fs::path file = JobFolder() / "SingleFldSplit.pst";
  EXPECT_EQ(listed_, QStringList{QString::fromStdString(file.string())});
  const FolderItemCounts copied = testing_support::ItemsPerFolderByPffExport(file);
  int items = 0;
  for (const auto& [folder, count] : copied) items += count;
  EXPECT_GT(items, 0);
  EXPECT_LT(items, 11);
  EXPECT_EQ(heading_, QStringLiteral("The PST Split process was stopped. %1 of the 11 item(s) in "
                                     "the selected folders were copied. The new PST file(s) made "
                                     "are saved to the following location:")
                          .arg(items));
  EXPECT_EQ(copied.count("Sent Items"), 0u) << "the second folder is never begun";
  EXPECT_NO_THROW(testing_support::ItemsPerFolderByReadpst(file));
  EXPECT_EQ(testing_support::ReadPffInfo(file).encryption, "compressible");
  EXPECT_TRUE(SourceUnchanged());
}

// The job reaches its end while the user still reads the Stop question: the
// page and its results wait for the answer, then the results come and the main
// page is back, with no box left open under it.
TEST_F(OutputOptionPage, JobEndingUnderTheStopQuestionWaitsForTheAnswer) {
  auto [options, page] = OpenSingleFileJob(0);
  bool checked_while_open = false;
  messages_.SetObserver([&](const platform::MessageRequest& request) {
    if (!request.text.startsWith("Are you sure to stop")) return;
    ASSERT_TRUE(WaitFor([&] { return page.m_bRunning == 0; })) << "the job ends meanwhile";
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) QCoreApplication::processEvents();
    EXPECT_TRUE(listed_.isEmpty()) << "results must not cover the open question";
    EXPECT_TRUE(page.IsVisible());
    checked_while_open = true;
  });
  messages_.QueueAnswer(platform::kIdNo);
  StartAndWaitForFirstItem(page);
  ui_driver::Click(&page.Control<platform::PushButton>(ids::kStop));
  ASSERT_TRUE(WaitFor([&] { return main_page_.IsVisible() && !listed_.isEmpty(); }));
  EXPECT_TRUE(checked_while_open);
  EXPECT_FALSE(page.IsVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The split-option page's Next replaces its output page; here the old one goes
// while its job runs. Its destruction must serve the worker's calls to the UI
// thread, stop the job, and neither show results nor bring back the main page.
TEST_F(OutputOptionPage, PageDestroyedMidJobStopsItWithoutResults) {
  auto [options, page] = OpenSingleFileJob(0);
  AnswerResults();
  // Queued, so the page goes outside its own bar's signal, before the job's
  // next call to the page is served.
  CPomtrixRIZIduduDesPathDlg* next_page = nullptr;
  OnFirstItemSaved(page, [&] {
    ASSERT_EQ(page.m_bRunning, 1);
    QTimer::singleShot(0, [&] {
      options.Show();
      next_page = &ChooseMode(options, res::split_option::kSinglePst);
    });
  });
  ui_driver::Click(&page.Control<platform::PushButton>(ids::kSplit));
  ASSERT_TRUE(WaitFor([&] { return next_page != nullptr; }));

  EXPECT_TRUE(next_page->IsVisible());
  EXPECT_FALSE(main_page_.IsVisible());
  EXPECT_TRUE(listed_.isEmpty()) << "no results for a job whose page went";
  EXPECT_TRUE(messages_.texts().empty());
  const FolderItemCounts copied =
      testing_support::ItemsPerFolderByPffExport(JobFolder() / "SingleFldSplit.pst");
  EXPECT_EQ(copied.count("Sent Items"), 0u) << "the job stopped in its first folder";
  EXPECT_TRUE(SourceUnchanged());
}

TEST_F(OutputOptionPage, RunningJobRefusesNavigation) {
  auto [options, page] = OpenSingleFileJob(0);
  messages_.QueueAnswer(platform::kIdNo);  // the first Stop question: go on
  AnswerResults();
  bool acted = false;
  OnFirstItemSaved(page, [&] {
    const QString out = qEnvironmentVariable("PSTSPLIT_SCREENSHOT_DIR");
    if (!out.isEmpty()) page.window()->grab().save(out + "/output_option_page_running.png");
    EXPECT_FALSE(page.Control<platform::PushButton>(ids::kBack).isEnabled());
    EXPECT_FALSE(page.Control<platform::PushButton>(ids::kSplit).isEnabled());
    EXPECT_TRUE(page.Control<platform::PushButton>(ids::kStop).IsShown());
    ui_driver::Click(&page.Control<platform::PushButton>(ids::kStop));
    EXPECT_EQ(page.m_bRunning, 1);
    ChooseMenuItem(page.Control<platform::MenuButton>(ids::kHelpMenu), "About");
    ui_driver::Click(&page.Control<platform::PushButton>(ids::kStop));
    acted = true;
  });
  ui_driver::Click(&page.Control<platform::PushButton>(ids::kSplit));
  ASSERT_TRUE(WaitFor([&] { return main_page_.IsVisible() && page.m_bRunning == 0; }));
  EXPECT_TRUE(acted);
  const QString stop = "Are you sure to stop the splitting process of PST file?";
  const QString wait = "Please wait while PST Splitting process is in progress.";
  EXPECT_EQ(messages_.texts(), (std::vector<QString>{stop, wait, stop}));
}

TEST_F(OutputOptionPage, EncryptionRowsSelectTheEncryptionTheyName) {
  struct Row {
    int row;
    const char* text;
    const char* pffinfo;
  };
  constexpr Row kRows[] = {{0, "No Encryption", "none"},
                           {1, "Compressed Encryption", "compressible"},
                           {2, "Best Encryption", "high"}};
  auto& options = OpenFixtureSplitOptions(testing_support::kMailbox);
  TickOnly(options, {"Contacts"});
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.text);
    auto& page = ChooseMode(options, res::split_option::kSinglePst);
    auto& encryption = page.Control<platform::ComboBox>(ids::kEncryption);
    EXPECT_EQ(encryption.RowText(row.row), row.text);
    ui_driver::TypeText(&page.Control<platform::Edit>(ids::kDestination),
                        QString::fromStdString(destination_.string()));
    encryption.setFocus();
    for (int i = 0; i < row.row; ++i) QTest::keyClick(&encryption, Qt::Key_Down);
    Split(page);
    const fs::path file = JobFolder() / "SingleFldSplit.pst";
    EXPECT_EQ(testing_support::ReadPffInfo(file).encryption, row.pffinfo);
    fs::remove_all(JobFolder());
    // Back through the pages to the split-option page for the next row.
    main_page_.Hide();
    options.Show();
  }
}

TEST_F(OutputOptionPage, ChecksTheOptionsBeforeStarting) {
  auto& options = OpenFixtureSplitOptions(testing_support::kMailbox);
  auto& page = ChooseMode(options, res::split_option::kSinglePst);
  ui_driver::Click(&page.Control<platform::PushButton>(ids::kSplit));
  ASSERT_TRUE(WaitFor([&] { return messages_.texts().size() == 1; }));
  ui_driver::TypeText(&page.Control<platform::Edit>(ids::kDestination),
                      QString::fromStdString(destination_.string()));
  ui_driver::Click(&page.Control<platform::CheckBox>(ids::kApplyPassword));
  ASSERT_TRUE(WaitFor([&] { return page.Control<platform::PushButton>(ids::kSplit).isEnabled(); }));
  ui_driver::Click(&page.Control<platform::PushButton>(ids::kSplit));
  ASSERT_TRUE(WaitFor([&] { return messages_.texts().size() == 2; }));
  EXPECT_EQ(messages_.texts(),
            (std::vector<QString>{"Please select valid destination path to save new PST files.",
                                  "Please enter password for new PST files."}));
  EXPECT_TRUE(page.IsVisible());
  EXPECT_TRUE(fs::is_empty(destination_));
}

// Destinations that cannot take the new files are refused before the job
// starts, each with a message; the page stays idle and nothing is made.
TEST_F(OutputOptionPage, RefusesADestinationThatCannotTakeTheFiles) {
  auto& options = OpenFixtureSplitOptions(testing_support::kMailbox);
  auto& page = ChooseMode(options, res::split_option::kSinglePst);
  const fs::path file = destination_ / "a file.txt";
  std::ofstream(file) << "not a folder";
  const std::pair<std::string, QString> rows[] = {
      {file.string(), QString::fromStdString(file.string()) + " is a file, not a folder."},
      {"/proc", "The new PST files cannot be saved in /proc: "}};
  for (const auto& [destination, expected_start] : rows) {
    SCOPED_TRACE(destination);
    auto& edit = page.Control<platform::Edit>(ids::kDestination);
    edit.SetText(QString());
    ui_driver::TypeText(&edit, QString::fromStdString(destination));
    const std::size_t before = messages_.texts().size();
    ui_driver::Click(&page.Control<platform::PushButton>(ids::kSplit));
    ASSERT_TRUE(WaitFor([&] {
      return messages_.texts().size() == before + 1 &&
             page.Control<platform::PushButton>(ids::kSplit).isEnabled();
    }));
    EXPECT_TRUE(messages_.texts().back().startsWith(expected_start));
    EXPECT_EQ(page.m_bRunning, 0);
    EXPECT_TRUE(page.IsVisible());
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(destination_), fs::directory_iterator()), 1);
}

TEST_F(OutputOptionPage, OpensWithTheSourcesFormatAndTheDefaultProfile) {
  auto& options = OpenFixtureSplitOptions(testing_support::kMailbox);
  auto& page = ChooseMode(options, res::split_option::kSinglePst);
  EXPECT_TRUE(page.Control<platform::RadioButton>(ids::kUnicode).IsChecked());
  EXPECT_FALSE(page.Control<platform::RadioButton>(ids::kAnsi).IsChecked());
  EXPECT_EQ(page.Control<platform::ComboBox>(ids::kEncryption).CurrentText(), "No Encryption");
  EXPECT_TRUE(page.Control<platform::CheckBox>(ids::kAddToProfile).IsChecked());
  EXPECT_EQ(page.Control<platform::ComboBox>(ids::kProfile).CurrentText(), "Outlook");
  EXPECT_FALSE(page.Control<platform::Edit>(ids::kPassword).IsEnabled());
  EXPECT_FALSE(page.Control<platform::PushButton>(ids::kStop).IsShown());
  const QString out = qEnvironmentVariable("PSTSPLIT_SCREENSHOT_DIR");
  if (!out.isEmpty()) page.window()->grab().save(out + "/output_option_page.png");
}

TEST_F(OutputOptionPage, OpensWithAnsiChosenForAnAnsiSource) {
  auto& options = OpenFixtureSplitOptions("ansi_appointment");
  auto& page = ChooseMode(options, res::split_option::kSinglePst);
  EXPECT_TRUE(page.Control<platform::RadioButton>(ids::kAnsi).IsChecked());
  EXPECT_FALSE(page.Control<platform::RadioButton>(ids::kUnicode).IsChecked());
}

TEST_F(OutputOptionPage, BrowseFillsTheDestinationWithThePickedFolder) {
  const QString folder = QString::fromStdString(destination_.string());
  const QString file = QString::fromStdString(source_.string());
  struct Pick {
    const char* name;
    QString answer;    // what the person picks or types in the folder dialog
    QString expected;  // the destination afterwards
  };
  const Pick kPicks[] = {
      {"cancelled", "", "typed"},
      {"folder", folder, folder},
      {"blanks around", "  " + folder + " ", folder},
      {"not a folder", file, "typed"},
  };
  auto& options = OpenFixtureSplitOptions(testing_support::kMailbox);
  auto& page = ChooseMode(options, res::split_option::kSinglePst);
  auto& destination = page.Control<platform::Edit>(ids::kDestination);
  for (const Pick& pick : kPicks) {
    SCOPED_TRACE(pick.name);
    destination.SetText("typed");  // as typed before
    platform::FileDialogResponder folders;
    folders.QueueAnswer(pick.answer);
    ui_driver::Click(&page.Control<platform::PushButton>(ids::kBrowse));
    EXPECT_EQ(destination.Text(), pick.expected);
    const std::vector<platform::FileDialogRequest> asked = folders.requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, platform::FileDialogKind::kFolder);
    EXPECT_EQ(asked[0].title, "Select location to select PST file(s).");
    EXPECT_TRUE(asked[0].has_owner);
  }
}

// The sender and date-range pages come later; their jobs start on this page
// all the same, as the shared state they leave chooses.
TEST_F(OutputOptionPage, SplitStartsTheJobOfTheChosenMode) {
  struct Row {
    const char* name;
    int mode;
    const char* folder_prefix;
    const char* file;
  };
  constexpr Row kRows[] = {
      {"sender", SplitMode::BySender, "SenderEmailIDBased_", "SenderEmailIDBased.pst"},
      {"date range", SplitMode::ByDateRange, "DateRangeBased_", "DateRangeBased.pst"},
  };
  auto& options = OpenFixtureSplitOptions(testing_support::kMailbox);
  TickOnly(options, {"Inbox"});
  ui_driver::Click(
      &options.Control<platform::PushButton>(res::split_option::kNext));  // fills the selection
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    theApp.m_nSplitMode = row.mode;
    theApp.m_nDateOutputMode = DateOutputMode::SinglePst;
    theApp.m_arrSelectedSenders = {"saqib.razzaq@xp.local"};
    CPomtrixRIZIduduDesPathDlg page;
    page.Create(nullptr);
    page.Show();
    ui_driver::TypeText(&page.Control<platform::Edit>(ids::kDestination),
                        QString::fromStdString(destination_.string()));
    Split(page, false);
    EXPECT_TRUE(JobFolder().filename().string().starts_with(row.folder_prefix));
    const fs::path file = JobFolder() / row.file;
    EXPECT_EQ(listed_, QStringList{QString::fromStdString(file.string())});
    EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file), (FolderItemCounts{{"Inbox", 6}}));
    fs::remove_all(JobFolder());
    listed_.clear();
  }
  theApp.m_arrSelectedSenders.clear();
}

}  // namespace
