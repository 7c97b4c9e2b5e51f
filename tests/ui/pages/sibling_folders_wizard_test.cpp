// A source that other writers than Outlook make, split as a person splits it:
// sibling folders whose names differ in case only (Inbox, INBOX, inbox) and a
// folder whose name is empty, with one below it. With every folder ticked as
// the tree starts, the single-file split takes each folder's mail once into a
// folder of its own.

#include <filesystem>
#include <string>

#include "res/templates/output_option_template.h"
#include "res/templates/split_option_template.h"
#include "split_wizard.h"
#include "support/fixture_stores.h"
#include "support/pffexport_reading.h"
#include "ui/pages/output_option_page.h"
#include "ui/ui_driver.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FixtureFolder;

constexpr int kMails = 8;

FixtureFolder MailFolder(std::u16string name) {
  const std::u16string stem = name.empty() ? u"unnamed" : name;
  return {.name = std::move(name),
          .messages = testing_support::NumberedMails(kMails, stem,
                                                     testing_support::FileTimeOf(2024, 3, 1, 9))};
}

class SiblingFoldersWizard : public SplitWizardTest {};

TEST_F(SiblingFoldersWizard, SingleFileOfEveryFolderKeepsEachFoldersMailApart) {
  FixtureFolder unnamed = MailFolder(u"");
  unnamed.subfolders = {MailFolder(u"Below")};
  const fs::path source = temp_.path() / "siblings.pst";
  testing_support::WriteFixtureStore(
      source,
      {.folders = {MailFolder(u"Inbox"), MailFolder(u"INBOX"), MailFolder(u"inbox"), unnamed}});

  auto& options = OpenSplitOptionsOn(source);
  auto& page = ChooseMode(options, res::split_option::kSinglePst);
  ui_driver::TypeText(&page.Control<platform::Edit>(res::output_option::kDestination),
                      QString::fromStdString(destination_.string()));
  Split(page);

  const fs::path file = JobFolder() / "SingleFldSplit.pst";
  ASSERT_EQ(listed_, QStringList{QString::fromStdString(file.string())});
  // The later case variants are numbered; the empty name stays empty, and
  // pffexport calls a folder without a name after its place.
  const testing_support::FolderItemCounts expected{
      {"Inbox", kMails},       {"INBOX (2)", kMails},         {"inbox (3)", kMails},
      {"Folder00004", kMails}, {"Folder00004/Below", kMails},
  };
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file), expected);
  EXPECT_TRUE(messages_.texts().empty());
  EXPECT_TRUE(SourceUnchanged());
}

}  // namespace
