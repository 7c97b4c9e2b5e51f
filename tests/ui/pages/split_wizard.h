#pragma once

// The wizard driven as a person drives it, from the main page to the end of a
// split: a fixture store (or a copy of a corpus file) as the source, message boxes and the file
// manager answered by recorders, mail profiles in a file of the test's own holding one profile,
// "Outlook".

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/platform.h"
#include "support/file_snapshot.h"
#include "support/test_paths.h"
#include "support/test_profiles.h"
#include "ui/pages/main_page.h"

class CPomtrixPSTFileSplitOptionDlg;
class CPomtrixRIZIduduDesPathDlg;

class SplitWizardTest : public testing::Test {
 protected:
  SplitWizardTest();
  ~SplitWizardTest() override;

  // Writes a named fixture store (support/fixture_catalog.h) as the source, types
  // its path on the main page and presses Next on it and on the
  // file-information page; returns the split-option page.
  CPomtrixPSTFileSplitOptionDlg& OpenFixtureSplitOptions(const std::string& name);
  // The same with a copy of a file of the real-world corpus as the source.
  CPomtrixPSTFileSplitOptionDlg& OpenSplitOptions(const std::string& sample);
  // The same for a source file of the test's own.
  CPomtrixPSTFileSplitOptionDlg& OpenSplitOptionsOn(const std::filesystem::path& source);
  // Clears every tick, then ticks the folders with these names (bare names, as
  // the tree shows them before an item count).
  void TickOnly(CPomtrixPSTFileSplitOptionDlg& page, const std::vector<QString>& names);
  // Clicks a mode radio and Next; returns the output-option page.
  CPomtrixRIZIduduDesPathDlg& ChooseMode(CPomtrixPSTFileSplitOptionDlg& page, int radio_id);
  // Waits, serving the UI, until `done` or a minute has passed.
  static bool WaitFor(const std::function<bool()>& done);

  // Presses Split and serves the UI until the page has ended its job and gone
  // (and the main page is back, when the page was reached from it); the
  // results dialog is read and closed with OK.
  void Split(CPomtrixRIZIduduDesPathDlg& page, bool from_main_page = true);
  // From now on the results dialog is read into listed_ and closed with OK.
  void AnswerResults();

  bool SourceUnchanged() const;
  std::vector<std::string> ProfileStores() const;
  // The one job folder the split made under the destination.
  std::filesystem::path JobFolder() const;

  testing_support::TempDir temp_;
  testing_support::ScopedProfilesFile profiles_file_{temp_.path() / "profiles"};
  std::filesystem::path source_;
  std::filesystem::path destination_;
  testing_support::FileSnapshot source_snapshot_;
  platform::MessageResponder messages_;
  platform::DesktopRecorder desktop_;
  CPomtrixToolsRIZIduduProjDlg main_page_;
  QStringList listed_;         // the files the results dialog listed
  QString heading_;            // the results dialog's heading
  QString screenshot_;         // where to save the results dialog, when set
  std::vector<int> progress_;  // the item progress bar's positions during Split
  std::unique_ptr<platform::ModalResponder> results_;
};
