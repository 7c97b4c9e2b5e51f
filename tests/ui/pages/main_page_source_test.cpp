/*
 * Drives the main page's loading of a source file through the `SourceOpening` fixture. Every
 * fixture store must open and fill the information page with its type, its size and an item total
 * that agrees with the pffexport reader. Failed loads show the expected message and keep the
 * earlier facts and page chain. These include an empty or missing path, a damaged header, a
 * non-PST file, a folder, and a cancelled, closed or wrong password dialog. Every load, failed or
 * not, must end with the busy flag cleared, the automation layer uninitialized and the source
 * file's digest unchanged. The file also checks that buttons are refused while a load runs and
 * that Browse fills the path field.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QFile>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "com/apartment.h"
#include "com/variant.h"
#include "contract/store_contract.h"
#include "platform/platform.h"
#include "res/templates/file_info_template.h"
#include "res/templates/main_template.h"
#include "source_opening_fixture.h"
#include "store/rdo_dispatch_exception.h"
#include "store/rdo_session.h"
#include "support/pffexport_reading.h"
#include "support/store_file.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FixturePath;

// Fixtures whose format is ANSI show "ANSI PST"; every other fixture is expected to show "UNICODE
// PST".
QString TypeText(const testing_support::StoreFile& file) {
  return testing_support::DescribeFixture(file.name).format == pst::Format::kAnsi ? "ANSI PST"
                                                                                  : "UNICODE PST";
}

class MainPageOpensStore : public SourceOpening,
                           public testing::WithParamInterface<testing_support::StoreFile> {};

// Counts password dialogs, so a fixture without a password must raise none and a protected one
// exactly one.
TEST_P(MainPageOpensStore, ShowsItsFactsOnTheFileInformationPage) {
  const auto& row = GetParam();
  const QString path = PathText(row.Path());
  // Taken before the load so that any write to the source during opening changes the digest
  // compared at the end.
  const QByteArray digest_before = FileDigest(path);
  std::vector<QString> passwords;
  if (!row.password.empty()) passwords.push_back(QString::fromStdString(row.password));
  int password_dialogs = 0;
  platform::ModalResponder responder([&](platform::Dialog& dialog) {
    ++password_dialogs;
    AnswerPasswords(passwords)(dialog);
  });

  OpenSource(path);

  EXPECT_TRUE(messages_.texts().empty()) << messages_.texts().front().toStdString();
  EXPECT_EQ(password_dialogs, row.password.empty() ? 0 : 1);
  const CPomtrixSingleFileInfoDlg* info = ShownInfoPage();
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(page_.IsVisible());
  EXPECT_EQ(TextOf(*info, res::file_info::kPathLink), path);
  EXPECT_EQ(TextOf(*info, res::file_info::kFileType), TypeText(row));
  EXPECT_EQ(TextOf(*info, res::file_info::kFileSize),
            QString::number(std::filesystem::file_size(row.Path())));
  // The item total is checked against an independent reader rather than a fixed number.
  const std::optional<int> pffexport_items = testing_support::ItemTotalByPffExport(row.Path());
  ASSERT_TRUE(pffexport_items.has_value());
  EXPECT_EQ(TextOf(*info, res::file_info::kTotalMails), QString::number(*pffexport_items));
  EXPECT_EQ(theApp.m_strPstPassword, QString::fromStdString(row.password));
  EXPECT_EQ(theApp.IsBusy(), 0);
  EXPECT_FALSE(com::IsInitialized()) << "the load ends the automation layer it started";
  EXPECT_EQ(FileDigest(path), digest_before) << "the source must never change";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MainPageOpensStore,
                         testing::ValuesIn(testing_support::FixtureFiles()),
                         testing_support::StoreFileRowName);

// What the store component says when it is asked to open `path` directly.
QString ComponentFailureText(const QString& path) {
  // Opens the file through the same component without the page. This gives the exact description
  // the page is expected to pass on.
  com::Initialize();
  QString text;
  {
    // Kept in its own block so the session is destroyed before `com::Uninitialize` runs.
    RdoSession session;
    EXPECT_TRUE(session.CreateDispatch(contract::kSessionProgId));
    const com::Variant missing = com::Variant::Missing();
    try {
      // If the open does not throw, `text` stays empty; callers assert it is not empty before
      // using it.
      session.OpenPstStore(path, com::Variant::I4(1), missing, missing, missing);
    } catch (const RdoDispatchException& failure) {
      text = QString::fromStdString(failure.what());
    }
  }
  com::Uninitialize();
  return text;
}

struct NoFileCase {
  const char* name;
  const char* path;
};

// All three paths fail the existence test before the component is asked. The third uses a folder
// that does exist, so only the file is missing.
constexpr NoFileCase kNoFileCases[] = {
    {"EmptyPath", ""},
    {"MissingFile", "/nonexistent/folder/mail.pst"},
    {"MissingFileInAFolderThatExists", PSTSPLIT_SOURCE_DIR "/no such file.pst"},
};

// The facts planted first must survive every refused path, showing that a missing file stops the
// load before anything shared is written.
TEST_F(SourceOpening, NoFileAtThePathIsRefusedAndTouchesNothing) {
  theApp.m_nPstFileSize = 12345;
  theApp.m_vecFolders = {{"\\\\Before", 3, "Before"}};
  theApp.m_strPstPath = "earlier.pst";
  for (const NoFileCase& row : kNoFileCases) {
    SCOPED_TRACE(row.name);
    platform::MessageResponder messages;
    OpenSource(QString::fromUtf8(row.path));
    EXPECT_EQ(messages.texts(), std::vector<QString>{kNoValidFileText});
    EXPECT_EQ(ShownInfoPage(), nullptr);
    EXPECT_TRUE(page_.IsVisible());
    EXPECT_EQ(theApp.m_nPstFileSize, 12345);
    EXPECT_EQ(theApp.m_vecFolders.size(), 1u);
    EXPECT_EQ(theApp.m_strPstPath, "earlier.pst");
    EXPECT_EQ(theApp.IsBusy(), 0);
    EXPECT_FALSE(com::IsInitialized());
    EXPECT_EQ(page_.Control<platform::Edit>(res::main_page::kPathEdit).text(), row.path)
        << "the path stays for the user to correct";
  }
}

// A damaged file gets past the existence test, so the component's own description is shown
// unchanged. The stored file size is already updated while the path and other facts stay as
// before.
TEST_F(SourceOpening, DamagedFileShowsTheComponentsDescription) {
  const QString path =
      PathText(testing_support::WriteDamagedHeaderFixture(temp_.path() / "damaged.pst"));
  const QByteArray digest_before = FileDigest(path);
  const QString description = ComponentFailureText(path);
  ASSERT_FALSE(description.isEmpty());
  theApp.m_strPstPath = "earlier.pst";

  OpenSource(path);

  EXPECT_EQ(messages_.texts(), std::vector<QString>{description});
  EXPECT_TRUE(description.contains(path)) << "the description names the file";
  EXPECT_EQ(ShownInfoPage(), nullptr);
  EXPECT_TRUE(page_.IsVisible());
  EXPECT_FALSE(page_.Control<platform::StaticText>(res::main_page::kWaitText).IsShown());
  EXPECT_EQ(theApp.m_strPstPath, "earlier.pst") << "a failed load keeps the earlier facts";
  EXPECT_EQ(theApp.m_nPstFileSize, std::filesystem::file_size(path.toStdString()))
      << "but the size of the file tried last";
  EXPECT_EQ(theApp.IsBusy(), 0);
  EXPECT_FALSE(com::IsInitialized());
  EXPECT_EQ(FileDigest(path), digest_before);
}

// A file that is no PST file, or a damaged one, reads as one plain sentence
// with what to do; the technical reason follows on a line of its own.
TEST_F(SourceOpening, NotAPstFileReadsAsASentenceWithTheReasonBelow) {
  // A plain text file named with the `.pst` extension shows that the extension alone does not let
  // a file through.
  const fs::path text_file = temp_.path() / "notes.pst";
  std::ofstream(text_file) << "These are notes, not mail.";
  const fs::path damaged = testing_support::WriteDamagedHeaderFixture(temp_.path() / "damaged.pst");
  for (const fs::path& file : {text_file, damaged}) {
    SCOPED_TRACE(file.string());
    platform::MessageResponder messages;
    OpenSource(PathText(file));
    ASSERT_EQ(messages.texts().size(), 1u);
    // The message must be two lines: the fixed sentence with the quoted path, and then the
    // component's reason, which must not be empty.
    const QStringList lines = messages.texts().front().split('\n');
    ASSERT_EQ(lines.size(), 2) << messages.texts().front().toStdString();
    EXPECT_EQ(lines[0], "The file \"" + PathText(file) +
                            "\" is damaged or is not a PST file. Repair it with the mail "
                            "client's repair tool, then try again.");
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_FALSE(lines[1].startsWith('(')) << "the reason stands alone, not in brackets";
  }
}

// A folder exists on disk, so it passes the existence test; only the component refuses it, and its
// description is shown as the message.
TEST_F(SourceOpening, FolderPassesTheExistenceTestAndTheComponentRefusesIt) {
  const QString folder = PathText(temp_.path());
  const QString description = ComponentFailureText(folder);
  ASSERT_FALSE(description.isEmpty());

  OpenSource(folder);

  EXPECT_EQ(messages_.texts(), std::vector<QString>{description});
  EXPECT_EQ(ShownInfoPage(), nullptr);
}

TEST_F(SourceOpening, PasswordDialogCancelledEndsTheLoad) {
  // The responder cancels the password dialog without entering anything.
  platform::ModalResponder responder(AnswerPasswords({}, true));
  OpenFixture("protected_attachments");
  EXPECT_EQ(messages_.texts(), std::vector<QString>{kNoPasswordText});
  EXPECT_EQ(ShownInfoPage(), nullptr);
  EXPECT_EQ(theApp.IsBusy(), 0);
  EXPECT_FALSE(com::IsInitialized());
}

TEST_F(SourceOpening, PasswordDialogClosedByTheWindowEndsTheLoad) {
  // Closing the dialog's window must end the load the same way Cancel does.
  platform::ModalResponder responder([](platform::Dialog& dialog) { dialog.window()->close(); });
  OpenFixture("protected_attachments");
  EXPECT_EQ(messages_.texts(), std::vector<QString>{kNoPasswordText});
  EXPECT_EQ(ShownInfoPage(), nullptr);
}

TEST_F(SourceOpening, WrongPasswordsAreRefusedUntilTheRightOne) {
  // Answers come in order. The empty one gets the empty-password message. `quick` and `QUICKQUICK`
  // get the wrong-password message, which shows the check is case-sensitive. Only the fourth
  // answer is accepted.
  platform::ModalResponder responder(AnswerPasswords({"", "quick", "QUICKQUICK", "quickquick"}));
  OpenFixture("high_encryption");
  EXPECT_EQ(messages_.texts(),
            (std::vector<QString>{kEmptyPasswordText, kWrongPasswordText, kWrongPasswordText}));
  ASSERT_NE(ShownInfoPage(), nullptr);
  EXPECT_EQ(theApp.m_strPstPassword, "quickquick");
}

TEST_F(SourceOpening, SecondLoadReplacesTheFirstSourcesFacts) {
  {
    // Scoped to the first load, so the second load runs with no responder; the `ansi_appointment`
    // fixture needs none.
    platform::ModalResponder responder(AnswerPasswords({"pass12345"}));
    OpenFixture("ansi_many_folders");
  }
  CPomtrixSingleFileInfoDlg* first = ShownInfoPage();
  ASSERT_NE(first, nullptr);
  ui_driver::Click(&first->Control<platform::PushButton>(res::file_info::kBack));
  ASSERT_TRUE(page_.IsVisible());

  OpenFixture("ansi_appointment");

  ASSERT_NE(ShownInfoPage(), nullptr);
  EXPECT_EQ(theApp.m_strPstPath, PathText(FixturePath("ansi_appointment")));
  // A second load must overwrite every fact, the password included, rather than merge with the
  // first source's.
  EXPECT_EQ(theApp.m_strPstPassword, "") << "no password is left from the first source";
  EXPECT_EQ(theApp.m_nPstType, 1);
  EXPECT_EQ(theApp.m_nTotalMails, 1);
  const auto size = std::filesystem::file_size(FixturePath("ansi_appointment"));
  EXPECT_EQ(theApp.m_strPstSize, QString::number(size));
  EXPECT_EQ(theApp.m_nPstFileSize, size);
  EXPECT_TRUE(theApp.m_arrProfiles.isEmpty()) << "the test's profile file holds none";
}

TEST_F(SourceOpening, FailedLoadKeepsThePreviousPagesAndFacts) {
  // A good load first, then a damaged one. The damaged load must leave the good load's page chain,
  // facts and folder records in place.
  OpenFixture("ansi_appointment");
  CPomtrixSingleFileInfoDlg* first = ShownInfoPage();
  ASSERT_NE(first, nullptr);
  const std::vector<PstFolderInfo> folders = theApp.m_vecFolders;
  ui_driver::Click(&first->Control<platform::PushButton>(res::file_info::kBack));

  OpenSource(PathText(testing_support::WriteDamagedHeaderFixture(temp_.path() / "damaged.pst")));

  EXPECT_EQ(messages_.texts().size(), 1u);
  EXPECT_EQ(page_.next_page(), first) << "the earlier page chain stays";
  EXPECT_EQ(theApp.m_strPstPath, PathText(FixturePath("ansi_appointment")));
  EXPECT_EQ(theApp.m_nTotalMails, 1);
  EXPECT_EQ(theApp.m_vecFolders.size(), folders.size()) << "the walk never started";
  EXPECT_TRUE(page_.IsVisible());
}

struct BusyCase {
  const char* name;
  int button;
  const char* text;
};

// The Close refusal ends in a single full stop, unlike the other two.
constexpr BusyCase kBusyCases[] = {
    {"Next", res::main_page::kNext, "Please wait for the running process...."},
    {"Browse", res::main_page::kBrowse, "Please wait for the running process...."},
    {"Close", res::main_page::kClose, "Please wait for the running process."},
};

// The busy flag is clear until a load sets it and clear again once the load has ended; while
// the load runs (here, while it asks for the password) every command that still reaches the
// page is refused.
TEST_F(SourceOpening, ButtonsRefuseWhileALoadRuns) {
  EXPECT_EQ(theApp.IsBusy(), 0);
  bool asked = false;
  // Runs while the load is paused in the password dialog, which is when the busy flag is set.
  // `click()` fires each button's signal directly, so it reaches the page even though the modal
  // dialog is open.
  platform::ModalResponder responder([&](platform::Dialog& password) {
    asked = true;
    EXPECT_EQ(theApp.IsBusy(), 1);
    for (const BusyCase& row : kBusyCases) {
      SCOPED_TRACE(row.name);
      platform::MessageResponder messages;
      page_.Control<platform::PushButton>(row.button).click();
      EXPECT_EQ(messages.texts(), std::vector<QString>{row.text});
    }
    // Cancels the dialog only after the three buttons are tried, so the load ends with the
    // no-password message.
    AnswerPasswords({}, true)(password);
  });
  OpenFixture("protected_attachments");
  EXPECT_TRUE(asked);
  EXPECT_EQ(messages_.texts(), std::vector<QString>{kNoPasswordText});
  EXPECT_EQ(theApp.IsBusy(), 0);
  EXPECT_EQ(ShownInfoPage(), nullptr);
  // A refused Close must not go on to open any address.
  EXPECT_TRUE(desktop_.opened_addresses().isEmpty()) << "Close did nothing more";
}

TEST_F(SourceOpening, BrowsePutsTheChosenFileIntoThePathField) {
  auto& edit = page_.Control<platform::Edit>(res::main_page::kPathEdit);
  TypeInto(edit, "typed.pst");
  platform::FileDialogResponder files;
  // An empty answer means the dialog was cancelled.
  files.QueueAnswer("");  // cancelled
  ui_driver::Click(&page_.Control<platform::PushButton>(res::main_page::kBrowse));
  EXPECT_EQ(edit.text(), "typed.pst") << "a cancelled dialog leaves the field";

  // A canonical path, so the field must equal exactly the text the dialog returned.
  const QString chosen = PathText(std::filesystem::canonical(FixturePath("ansi_appointment")));
  files.QueueAnswer(chosen);
  ui_driver::Click(&page_.Control<platform::PushButton>(res::main_page::kBrowse));
  EXPECT_EQ(edit.text(), chosen);
  // Both Browse presses are recorded; the second must ask for an open-file dialog filtered to PST
  // files and owned by the page.
  const std::vector<platform::FileDialogRequest> asked = files.requests();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].kind, platform::FileDialogKind::kOpenFile);
  EXPECT_EQ(asked[1].filter, ".PST Files (*.pst)");
  EXPECT_TRUE(asked[1].has_owner);
  EXPECT_TRUE(messages_.texts().empty());
}

}  // namespace
