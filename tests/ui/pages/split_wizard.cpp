/*
 * Fixture for tests that drive the whole wizard from the main page. The constructor registers the
 * store component, writes a profile file in a temporary folder, makes an empty output folder and
 * shows the main page as the app's main window. Tests open a store through an OpenSplitOptions
 * variant, which snapshots the source and steps through the main page, the info page and the
 * split-option page. TickOnly and ChooseMode then reach the output page. Split runs the job and
 * waits until the results dialog, answered by AnswerResults, has closed. SourceUnchanged,
 * ProfileStores and JobFolder check what the job left behind.
 */
#include "split_wizard.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTest>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "component/profile_file.h"
#include "component/store_component.h"
#include "res/templates/file_info_template.h"
#include "res/templates/main_template.h"
#include "res/templates/output_option_template.h"
#include "res/templates/results_template.h"
#include "res/templates/split_option_template.h"
#include "support/fixture_catalog.h"
#include "ui/pages/file_info_page.h"
#include "ui/pages/output_option_page.h"
#include "ui/pages/split_option_page.h"
#include "ui/ui_driver.h"

namespace fs = std::filesystem;

namespace {

// The tree text of a folder: its name, then "[count]" when it holds items.
bool ShowsFolder(const QString& text, const QString& name) {
  // Requiring an exact match or a '[' after the name lets Inbox match Inbox[5] but not Inbox2.
  return text == name || text.startsWith(name + u'[');
}

}  // namespace

SplitWizardTest::SplitWizardTest() {
  component::RegisterStoreComponent();
  testing_support::WriteSingleProfile(temp_.path() / "profiles", u"Outlook");
  destination_ = temp_.path() / "out";
  fs::create_directory(destination_);
  theApp.m_pMainWnd = &main_page_;
  main_page_.Create(nullptr);
  main_page_.Show();
}

SplitWizardTest::~SplitWizardTest() { theApp.m_pMainWnd = nullptr; }

CPomtrixPSTFileSplitOptionDlg& SplitWizardTest::OpenFixtureSplitOptions(const std::string& name) {
  // The fixture is written out under the temporary folder as <name>.pst.
  return OpenSplitOptionsOn(testing_support::WriteFixture(name, temp_.path() / (name + ".pst")));
}

CPomtrixPSTFileSplitOptionDlg& SplitWizardTest::OpenSplitOptions(const std::string& sample) {
  const fs::path copy = temp_.path() / sample;
  // The job works on a copy rather than on the shared sample file.
  fs::copy_file(testing_support::SamplePath(sample), copy);
  return OpenSplitOptionsOn(copy);
}

CPomtrixPSTFileSplitOptionDlg& SplitWizardTest::OpenSplitOptionsOn(const fs::path& source) {
  source_ = source;
  // The snapshot is taken before the wizard reads the file, so SourceUnchanged compares against
  // the file as it was at the start.
  source_snapshot_ = testing_support::FileSnapshot(source_);
  auto& path = main_page_.Control<platform::Edit>(res::main_page::kPathEdit);
  path.clear();
  ui_driver::TypeText(&path, QString::fromStdString(source_.string()));
  ui_driver::Click(&main_page_.Control<platform::PushButton>(res::main_page::kNext));
  CPomtrixSingleFileInfoDlg* info = main_page_.next_page();
  // ASSERT_* works only in functions that return void, so here a failure is recorded and the
  // function goes on.
  EXPECT_NE(info, nullptr);
  ui_driver::Click(&info->Control<platform::PushButton>(res::file_info::kNext));
  return *info->next_page();
}

void SplitWizardTest::TickOnly(CPomtrixPSTFileSplitOptionDlg& page,
                               const std::vector<QString>& names) {
  auto& tree = page.Control<platform::TreeView>(res::split_option::kFolderTree);
  // Space on the current item ticks or clears it, as the keyboard does for a person.
  const auto toggle = [&](QTreeWidgetItem* item) {
    tree.scrollToItem(item);
    ui_driver::Click(&tree);
    tree.setCurrentItem(item);
    QTest::keyClick(&tree, Qt::Key_Space);
  };
  QTreeWidgetItem* root = tree.topLevelItem(0);
  // A partly ticked root is toggled twice and a ticked root once, which leaves it clear before the
  // named folders are toggled.
  if (root->checkState(0) != Qt::Unchecked) {
    if (root->checkState(0) == Qt::PartiallyChecked) toggle(root);
    toggle(root);
  }
  for (const QString& name : names)
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
      if (ShowsFolder((*it)->text(0), name)) toggle(*it);
}

CPomtrixRIZIduduDesPathDlg& SplitWizardTest::ChooseMode(CPomtrixPSTFileSplitOptionDlg& page,
                                                        int radio_id) {
  ui_driver::Click(&page.Control<platform::RadioButton>(radio_id));
  ui_driver::Click(&page.Control<platform::PushButton>(res::split_option::kNext));
  return *page.output_page();
}

bool SplitWizardTest::WaitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    // Polls about every 2 ms, handling events through qWait, and gives up after 60 seconds.
    if (clock.elapsed() > 60'000) return false;
    QTest::qWait(2);
  }
  return true;
}

void SplitWizardTest::Split(CPomtrixRIZIduduDesPathDlg& page, bool from_main_page) {
  AnswerResults();
  auto& bar = page.Control<platform::ProgressBar>(res::output_option::kItemProgress);
  // Records, in order, every value the item progress bar takes.
  QObject::connect(&bar, &QProgressBar::valueChanged, &bar,
                   [this](int value) { progress_.push_back(value); });
  ui_driver::Click(&page.Control<platform::PushButton>(res::output_option::kSplit));
  EXPECT_TRUE(WaitFor([&] {
    // Finished when the output page has closed, the job is no longer running, the results dialog
    // has listed at least one file, and the main page's visibility matches from_main_page.
    return !page.IsVisible() && page.m_bRunning == 0 && !listed_.isEmpty() &&
           main_page_.IsVisible() == from_main_page;
  }));
}

void SplitWizardTest::AnswerResults() {
  results_.reset();  // responders nest: the last one made must go first
  results_ = std::make_unique<platform::ModalResponder>([this](platform::Dialog& dialog) {
    heading_ = dialog.Control<platform::StaticText>(res::results::kHeading).text();
    if (!screenshot_.isEmpty()) dialog.window()->grab().save(screenshot_);
    auto& list = dialog.Control<platform::ListView>(res::results::kFileList);
    // Copies the file list's first column before OK closes the dialog.
    for (int row = 0; row < list.ItemCount(); ++row) listed_.append(list.ItemText(row, 0));
    ui_driver::Click(&dialog.Control<platform::PushButton>(res::results::kOk));
  });
}

bool SplitWizardTest::SourceUnchanged() const { return source_snapshot_.Unchanged(); }

std::vector<std::string> SplitWizardTest::ProfileStores() const {
  return testing_support::ProfileStorePaths(component::ProfilesFilePath(), u"Outlook");
}

fs::path SplitWizardTest::JobFolder() const {
  std::vector<fs::path> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(destination_))
    folders.push_back(entry.path());
  // The job must leave exactly one folder in the destination; if there is none, an empty path is
  // returned.
  EXPECT_EQ(folders.size(), 1u);
  return folders.empty() ? fs::path() : folders.front();
}
