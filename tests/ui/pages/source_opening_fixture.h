#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "platform/platform.h"
#include "support/fixture_catalog.h"
#include "support/test_paths.h"
#include "support/test_profiles.h"
#include "ui/pages/file_info_page.h"
#include "ui/pages/main_page.h"
#include "ui/ui_driver.h"

// Texts the tests expect from the wizard.
inline const QString kNoValidFileText = "Please enter valid PST file to continue the process.";
inline const QString kWrongPasswordText = "Please enter correct password.";
inline const QString kNoPasswordText = "Please enter password for the PST file.";
inline const QString kEmptyPasswordText = "Please enter password.";

QString PathText(const std::filesystem::path& path);
// SHA-256 of the file's bytes; empty when it cannot be read.
QByteArray FileDigest(const QString& path);

// Clears the field and types `text` into it key by key.
void TypeInto(QWidget& field, const QString& text);

// Drives the password dialog as it runs: types each password in turn and presses OK while
// the dialog stays open, then presses Cancel when `cancel_at_end`.
std::function<void(platform::Dialog&)> AnswerPasswords(std::vector<QString> passwords,
                                                       bool cancel_at_end = false);

// The main page shown as the program shows it, with message boxes and the file manager
// answered by recorders, and mail profiles kept in a file of the test's own.
class SourceOpening : public testing::Test {
 protected:
  static void SetUpTestSuite();

  SourceOpening();
  ~SourceOpening() override;

  // Types the path into the path field and presses Next.
  void OpenSource(const QString& path);
  void OpenSample(const char* file) { OpenSource(PathText(testing_support::SamplePath(file))); }
  // Opens a named fixture store (support/fixture_catalog.h).
  void OpenFixture(const char* name) { OpenSource(PathText(testing_support::FixturePath(name))); }
  // The file-information page when Next has opened one and it shows; else null.
  CPomtrixSingleFileInfoDlg* ShownInfoPage() const;
  static QString TextOf(const platform::Dialog& dialog, int id);

  testing_support::TempDir temp_;
  testing_support::ScopedProfilesFile profiles_file_{temp_.path() / "profiles"};
  platform::MessageResponder messages_;
  platform::DesktopRecorder desktop_;
  CPomtrixToolsRIZIduduProjDlg page_;
};
