/*
 * Opens every sample store through the main page, as a user would: it types the path, presses
 * Next, and answers any password dialog through a ModalResponder. It then reads the file
 * information page and checks the path, the type, the size, a mail count from pffexport, the
 * password kept on theApp, the busy flag, the automation layer and the file's SHA-256 digest. The
 * fixture points the profiles file into a temporary directory, makes the page theApp's main
 * window, and shows it; the destructor undoes both.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QCryptographicHash>
#include <QFile>
#include <QTest>
#include <QWidget>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "com/apartment.h"
#include "com/variant.h"
#include "component/store_component.h"
#include "pffexport_item_count.h"
#include "platform/platform.h"
#include "res/templates/file_info_template.h"
#include "res/templates/main_page_template.h"
#include "res/templates/password_template.h"
#include "store/rdo_dispatch_exception.h"
#include "store/rdo_session.h"
#include "support/test_paths.h"
#include "ui/pages/pomtrix_pst_file_split_option_dlg.h"
#include "ui/pages/pomtrix_single_file_info_dlg.h"
#include "ui/pages/pomtrix_tools_rizidudu_proj_dlg.h"

namespace {

using testing_support::SamplePath;

const QString kNoValidFile = "Please enter valid PST file to continue the process.";
const QString kWrongPassword = "Please enter correct password.";
const QString kNoPassword = "Please enter password for the PST file.";

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path); }

// A file that cannot be opened gives an empty array.
QByteArray FileDigest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&file);
  return hash.result();
}

// Presses the control as a person would: through the window, at the control's centre.
void Click(QWidget& control) {
  // Clicking through the window handle sends the press to whatever widget lies at the control's
  // centre, just as a real click would.
  QTest::mouseClick(control.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    control.mapTo(control.window(), control.rect().center()));
}

void Type(QWidget& control, const QString& text) {
  control.setFocus();
  QTest::keyClicks(&control, text);
}

// Drives the password dialog when it runs: types each password in turn and presses OK, then
// presses Cancel when `cancel_at_end` (a right password ends the dialog before that).
std::function<void(platform::Dialog&)> AnswerPasswords(std::vector<QString> passwords,
                                                       bool cancel_at_end = false) {
  // The passwords are copied into the lambda, because it runs later, when the dialog opens.
  return [passwords, cancel_at_end](platform::Dialog& dialog) {
    for (const QString& password : passwords) {
      // A right password closes the dialog, so the remaining passwords are not typed.
      if (!dialog.HasWindow() || !dialog.IsVisible()) return;
      auto& edit = dialog.Control<platform::Edit>(res::password::kPasswordEdit);
      // Clears the previous attempt before typing the next one.
      edit.clear();
      Type(edit, password);
      Click(dialog.Control<platform::PushButton>(res::password::kOk));
    }
    if (cancel_at_end) Click(dialog.Control<platform::PushButton>(res::password::kCancel));
  };
}

// The main page shown as the program shows it, with message boxes and the file manager
// answered by recorders, and mail profiles kept in a file of the test's own.
class MainPageSource : public testing::Test {
 protected:
  // Registers the store component once for the whole suite, before any page is created.
  static void SetUpTestSuite() { component::RegisterStoreComponent(); }

  MainPageSource() {
    // The 1 overwrites any value already set, so profiles go only to this test's temporary file.
    setenv("PSTSPLIT_PROFILES_FILE", (temp_.path() / "profiles").c_str(), 1);
    theApp.m_pMainWnd = &page_;
    page_.Create(nullptr);
    page_.Show();
  }
  ~MainPageSource() override {
    theApp.m_pMainWnd = nullptr;
    unsetenv("PSTSPLIT_PROFILES_FILE");
  }

  // Types the path into the path field and presses Next.
  void OpenSource(const QString& path) {
    auto& edit = page_.Control<platform::Edit>(res::main_page::kPathEdit);
    edit.clear();
    Type(edit, path);
    Click(page_.Control<platform::PushButton>(res::main_page::kNext));
  }

  CPomtrixSingleFileInfoDlg* ShownInfoPage() const {
    // next_page may be null before Next is pressed; ShownInfoPage also gives null while that page
    // is hidden.
    CPomtrixSingleFileInfoDlg* info = page_.next_page();
    return info != nullptr && info->IsVisible() ? info : nullptr;
  }

  static QString InfoText(const CPomtrixSingleFileInfoDlg& info, int id) {
    return info.Control<platform::StaticText>(id).text();
  }

  testing_support::TempDir temp_;
  platform::MessageResponder messages_;
  platform::DesktopRecorder desktop_;
  CPomtrixToolsRIZIduduProjDlg page_;
};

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

class MainPageOpensSample : public MainPageSource,
                            public testing::WithParamInterface<SampleCase> {};

TEST_P(MainPageOpensSample, ShowsItsFactsOnTheFileInformationPage) {
  const SampleCase& row = GetParam();
  const QString path = PathText(SamplePath(row.file));
  const QByteArray digest_before = FileDigest(path);
  std::vector<QString> passwords;
  if (row.password != nullptr) passwords.push_back(QString::fromUtf8(row.password));
  int password_dialogs = 0;
  // Counts every modal dialog that opens. For a store without a password the list is empty and the
  // expected count is 0.
  platform::ModalResponder responder([&](platform::Dialog& dialog) {
    ++password_dialogs;
    AnswerPasswords(passwords)(dialog);
  });

  OpenSource(path);

  // gtest evaluates the streamed message only when the check fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(messages_.texts().empty()) << messages_.texts().front().toStdString();
  EXPECT_EQ(password_dialogs, row.password != nullptr ? 1 : 0);
  const CPomtrixSingleFileInfoDlg* info = ShownInfoPage();
  ASSERT_NE(info, nullptr);
  // The main page hides once the information page shows.
  EXPECT_FALSE(page_.IsVisible());
  EXPECT_EQ(InfoText(*info, res::file_info::kPathLink), path);
  EXPECT_EQ(InfoText(*info, res::file_info::kFileType), row.type_text);
  EXPECT_EQ(InfoText(*info, res::file_info::kFileSize),
            QString::number(std::filesystem::file_size(SamplePath(row.file))));
  // A count taken from the file without going through the page, used as the expected total.
  const std::optional<int> pffexport_items = PffexportItemCount(SamplePath(row.file));
  ASSERT_TRUE(pffexport_items.has_value());
  EXPECT_EQ(InfoText(*info, res::file_info::kTotalMails), QString::number(*pffexport_items));
  // A store without a password must leave the stored password empty.
  EXPECT_EQ(theApp.m_strPstPassword, row.password != nullptr ? row.password : "");
  EXPECT_EQ(theApp.IsBusy(), 0);
  EXPECT_FALSE(com::IsInitialized()) << "the load ends the automation layer it started";
  EXPECT_EQ(FileDigest(path), digest_before) << "the source must never change";
}

INSTANTIATE_TEST_SUITE_P(Samples, MainPageOpensSample, testing::ValuesIn(kSamples),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           // Drops the four-character extension. The loop below replaces every
                           // other character that is not a letter or digit, because gtest names
                           // allow only letters, digits and underscores.
                           name = name.substr(0, name.size() - 4);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
