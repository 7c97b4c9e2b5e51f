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
#include "support/row_name.h"

namespace {

namespace fs = std::filesystem;
using testing_support::SamplePath;

struct SampleCase {
  const char* file;
  const char* type_text;
  const char* password;  // samples/README.md; null when the store has none
};

const SampleCase kSamples[] = {
    {"pstsdk_test_ansi.pst", "ANSI PST", "test"},
    {"pstsdk_test_unicode.pst", "UNICODE PST", "test"},
    {"pstsdk_sample1.pst", "UNICODE PST", nullptr},
    {"pstsdk_sample2.pst", "ANSI PST", nullptr},
    {"outlookpstrs_Empty.pst", "UNICODE PST", nullptr},
    {"pst2john_2003_no-encryption_quickquick.pst", "UNICODE PST", "quickquick"},
    {"pst2john_2003_high-encryption_quickquick.pst", "UNICODE PST", "quickquick"},
    {"pst2john_2003_compressable-encryption_quickquick.pst", "UNICODE PST", "quickquick"},
    {"pst2john_97_outlook_pass12345.pst", "ANSI PST", "pass12345"},
    {"pst2john_Outlook_enc.pst", "UNICODE PST", "123456"},
    {"asposepy_Outlook.pst", "UNICODE PST", nullptr},
    {"asposenet_PersonalStorageFile1_72contacts.pst", "UNICODE PST", nullptr},
    {"pstreader_hughbe_Outlook.pst", "UNICODE PST", nullptr},
    {"pstreader_Personal_Folders_ansi.pst", "ANSI PST", nullptr},
    {"rubymsg_200recipients.pst", "UNICODE PST", nullptr},
    {"rubymsg_attachAndInline.pst", "UNICODE PST", nullptr},
    {"rubymsg_msgInMsg.pst", "UNICODE PST", nullptr},
    {"javalibpst_dist-list.pst", "UNICODE PST", nullptr},
    {"gopst_32-bit.pst", "ANSI PST", nullptr},
};

class MainPageOpensSample : public SourceOpening, public testing::WithParamInterface<SampleCase> {};

TEST_P(MainPageOpensSample, ShowsItsFactsOnTheFileInformationPage) {
  const SampleCase& row = GetParam();
  const QString path = PathText(SamplePath(row.file));
  const QByteArray digest_before = FileDigest(path);
  std::vector<QString> passwords;
  if (row.password != nullptr) passwords.push_back(QString::fromUtf8(row.password));
  int password_dialogs = 0;
  platform::ModalResponder responder([&](platform::Dialog& dialog) {
    ++password_dialogs;
    AnswerPasswords(passwords)(dialog);
  });

  OpenSource(path);

  EXPECT_TRUE(messages_.texts().empty()) << messages_.texts().front().toStdString();
  EXPECT_EQ(password_dialogs, row.password != nullptr ? 1 : 0);
  const CPomtrixSingleFileInfoDlg* info = ShownInfoPage();
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(page_.IsVisible());
  EXPECT_EQ(TextOf(*info, res::file_info::kPathLink), path);
  EXPECT_EQ(TextOf(*info, res::file_info::kFileType), row.type_text);
  EXPECT_EQ(TextOf(*info, res::file_info::kFileSize),
            QString::number(std::filesystem::file_size(SamplePath(row.file))));
  const std::optional<int> pffexport_items =
      testing_support::ItemTotalByPffExport(SamplePath(row.file));
  ASSERT_TRUE(pffexport_items.has_value());
  EXPECT_EQ(TextOf(*info, res::file_info::kTotalMails), QString::number(*pffexport_items));
  EXPECT_EQ(theApp.m_strPstPassword, row.password != nullptr ? row.password : "");
  EXPECT_EQ(theApp.IsBusy(), 0);
  EXPECT_FALSE(com::IsInitialized()) << "the load ends the automation layer it started";
  EXPECT_EQ(FileDigest(path), digest_before) << "the source must never change";
}

INSTANTIATE_TEST_SUITE_P(Samples, MainPageOpensSample, testing::ValuesIn(kSamples),
                         [](const auto& info) {
                           const std::string file = info.param.file;
                           return testing_support::RowName(file.substr(0, file.size() - 4));
                         });

// What the store component says when it is asked to open `path` directly.
QString ComponentFailureText(const QString& path) {
  com::Initialize();
  QString text;
  {
    RdoSession session;
    EXPECT_TRUE(session.CreateDispatch(contract::kSessionProgId));
    const com::Variant missing = com::Variant::Missing();
    try {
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

constexpr NoFileCase kNoFileCases[] = {
    {"EmptyPath", ""},
    {"MissingFile", "/nonexistent/folder/mail.pst"},
    {"MissingFileBesideSamples", PSTSPLIT_SAMPLES_DIR "/no such file.pst"},
};

TEST_F(SourceOpening, NoFileAtThePathIsRefusedAndTouchesNothing) {
  theApp.m_nPstFileSize = 12345;
  theApp.m_vecFolders = {{"\\\\Before", 3, "Before"}};
  theApp.m_strPstPath = "earlier.pst";
  for (const NoFileCase& row : kNoFileCases) {
    SCOPED_TRACE(row.name);
    platform::MessageResponder messages;
    OpenSource(QString::fromUtf8(row.path));
    // A typed path is named as missing; an empty one has only the request.
    const QString missing = QString::fromUtf8(row.path).isEmpty()
                                ? QString()
                                : "The file " + QString::fromUtf8(row.path) + " does not exist. ";
    EXPECT_EQ(messages.texts(), std::vector<QString>{missing + kNoValidFileText});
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

TEST_F(SourceOpening, DamagedFileShowsTheComponentsDescription) {
  const QString path = PathText(SamplePath("asposenet_BAD_header_crc.pst"));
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
  EXPECT_EQ(theApp.m_nPstFileSize, 271360) << "but the size of the file tried last";
  EXPECT_EQ(theApp.IsBusy(), 0);
  EXPECT_FALSE(com::IsInitialized());
  EXPECT_EQ(FileDigest(path), digest_before);
}

// A file that is no PST file, or a damaged one, reads as one plain sentence
// with what to do; the technical reason follows on a line of its own.
TEST_F(SourceOpening, NotAPstFileReadsAsASentenceWithTheReasonBelow) {
  const fs::path text_file = temp_.path() / "notes.pst";
  std::ofstream(text_file) << "These are notes, not mail.";
  for (const fs::path& file : {text_file, SamplePath("asposenet_BAD_header_crc.pst")}) {
    SCOPED_TRACE(file.string());
    platform::MessageResponder messages;
    OpenSource(PathText(file));
    ASSERT_EQ(messages.texts().size(), 1u);
    const QStringList lines = messages.texts().front().split('\n');
    ASSERT_EQ(lines.size(), 2) << messages.texts().front().toStdString();
    EXPECT_EQ(lines[0], "The file \"" + PathText(file) +
                            "\" is damaged or is not a PST file. Repair it with the mail "
                            "client's repair tool, then try again.");
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_FALSE(lines[1].startsWith('(')) << "the reason stands alone, not in brackets";
  }
}

TEST_F(SourceOpening, FolderPassesTheExistenceTestAndTheComponentRefusesIt) {
  const QString folder = PathText(temp_.path());
  const QString description = ComponentFailureText(folder);
  ASSERT_FALSE(description.isEmpty());

  OpenSource(folder);

  EXPECT_EQ(messages_.texts(), std::vector<QString>{description});
  EXPECT_EQ(ShownInfoPage(), nullptr);
}

TEST_F(SourceOpening, PasswordDialogCancelledEndsTheLoad) {
  platform::ModalResponder responder(AnswerPasswords({}, true));
  OpenSample("pst2john_Outlook_enc.pst");
  EXPECT_EQ(messages_.texts(), std::vector<QString>{kNoPasswordText});
  EXPECT_EQ(ShownInfoPage(), nullptr);
  EXPECT_EQ(theApp.IsBusy(), 0);
  EXPECT_FALSE(com::IsInitialized());
}

TEST_F(SourceOpening, PasswordDialogClosedByTheWindowEndsTheLoad) {
  platform::ModalResponder responder([](platform::Dialog& dialog) { dialog.window()->close(); });
  OpenSample("pst2john_Outlook_enc.pst");
  EXPECT_EQ(messages_.texts(), std::vector<QString>{kNoPasswordText});
  EXPECT_EQ(ShownInfoPage(), nullptr);
}

TEST_F(SourceOpening, WrongPasswordsAreRefusedUntilTheRightOne) {
  platform::ModalResponder responder(AnswerPasswords({"", "quick", "QUICKQUICK", "quickquick"}));
  OpenSample("pst2john_2003_high-encryption_quickquick.pst");
  EXPECT_EQ(messages_.texts(),
            (std::vector<QString>{kEmptyPasswordText, kWrongPasswordText, kWrongPasswordText}));
  ASSERT_NE(ShownInfoPage(), nullptr);
  EXPECT_EQ(theApp.m_strPstPassword, "quickquick");
}

TEST_F(SourceOpening, SecondLoadReplacesTheFirstSourcesFacts) {
  {
    platform::ModalResponder responder(AnswerPasswords({"pass12345"}));
    OpenSample("pst2john_97_outlook_pass12345.pst");
  }
  CPomtrixSingleFileInfoDlg* first = ShownInfoPage();
  ASSERT_NE(first, nullptr);
  ui_driver::Click(&first->Control<platform::PushButton>(res::file_info::kBack));
  ASSERT_TRUE(page_.IsVisible());

  OpenSample("gopst_32-bit.pst");

  ASSERT_NE(ShownInfoPage(), nullptr);
  EXPECT_EQ(theApp.m_strPstPath, PathText(SamplePath("gopst_32-bit.pst")));
  EXPECT_EQ(theApp.m_strPstPassword, "") << "no password is left from the first source";
  EXPECT_EQ(theApp.m_nPstType, 1);
  EXPECT_EQ(theApp.m_nTotalMails, 1);
  EXPECT_EQ(theApp.m_strPstSize, "65536");
  EXPECT_EQ(theApp.m_nPstFileSize, 65536);
  EXPECT_TRUE(theApp.m_arrProfiles.isEmpty()) << "the test's profile file holds none";
}

TEST_F(SourceOpening, FailedLoadKeepsThePreviousPagesAndFacts) {
  OpenSample("gopst_32-bit.pst");
  CPomtrixSingleFileInfoDlg* first = ShownInfoPage();
  ASSERT_NE(first, nullptr);
  const std::vector<PstFolderInfo> folders = theApp.m_vecFolders;
  ui_driver::Click(&first->Control<platform::PushButton>(res::file_info::kBack));

  OpenSample("asposenet_BAD_header_crc.pst");

  EXPECT_EQ(messages_.texts().size(), 1u);
  EXPECT_EQ(page_.next_page(), first) << "the earlier page chain stays";
  EXPECT_EQ(theApp.m_strPstPath, PathText(SamplePath("gopst_32-bit.pst")));
  EXPECT_EQ(theApp.m_nTotalMails, 1);
  EXPECT_EQ(theApp.m_vecFolders.size(), folders.size()) << "the walk never started";
  EXPECT_TRUE(page_.IsVisible());
}

struct BusyCase {
  const char* name;
  int button;
  const char* text;
};

constexpr BusyCase kBusyCases[] = {
    {"Next", res::main_page::kNext, "Please wait for the running process...."},
    {"Browse", res::main_page::kBrowse, "Please wait for the running process...."},
    {"Close", res::main_page::kClose, "Please wait for the running process."},
};

TEST_F(SourceOpening, ButtonsRefuseWhileALoadRuns) {
  TypeInto(page_.Control<platform::Edit>(res::main_page::kPathEdit),
           PathText(SamplePath("gopst_32-bit.pst")));
  theApp.SetBusy(1);
  for (const BusyCase& row : kBusyCases) {
    SCOPED_TRACE(row.name);
    platform::MessageResponder messages;
    ui_driver::Click(&page_.Control<platform::PushButton>(row.button));
    EXPECT_EQ(messages.texts(), std::vector<QString>{row.text});
  }
  theApp.SetBusy(0);
  EXPECT_EQ(ShownInfoPage(), nullptr);
  EXPECT_TRUE(desktop_.opened_addresses().isEmpty()) << "Close did nothing more";
}

TEST_F(SourceOpening, BrowsePutsTheChosenFileIntoThePathField) {
  auto& edit = page_.Control<platform::Edit>(res::main_page::kPathEdit);
  TypeInto(edit, "typed.pst");
  platform::FileDialogResponder files;
  files.QueueAnswer("");  // cancelled
  ui_driver::Click(&page_.Control<platform::PushButton>(res::main_page::kBrowse));
  EXPECT_EQ(edit.text(), "typed.pst") << "a cancelled dialog leaves the field";

  const QString sample = PathText(std::filesystem::canonical(SamplePath("gopst_32-bit.pst")));
  files.QueueAnswer(sample);
  ui_driver::Click(&page_.Control<platform::PushButton>(res::main_page::kBrowse));
  EXPECT_EQ(edit.text(), sample);
  const std::vector<platform::FileDialogRequest> asked = files.requests();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].kind, platform::FileDialogKind::kOpenFile);
  EXPECT_EQ(asked[1].filter, ".PST Files (*pst)");
  EXPECT_TRUE(asked[1].has_owner);
  EXPECT_TRUE(messages_.texts().empty());
}

}  // namespace
