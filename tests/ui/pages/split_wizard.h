#pragma once

// The wizard driven as a person drives it, from the main page to the end of a
// split: a copy of a sample as the source, message boxes and the file manager
// answered by recorders, mail profiles in a file of the test's own holding one
// profile, "Outlook".

#include <gtest/gtest.h>

#include <filesystem>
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

  // Types the copied sample's path on the main page and presses Next on it and
  // on the file-information page; returns the split-option page.
  CPomtrixPSTFileSplitOptionDlg& OpenSplitOptions(const std::string& sample);
  // The same with a source file the test made.
  CPomtrixPSTFileSplitOptionDlg& OpenSplitOptionsOf(const std::filesystem::path& source);
  // Clears every tick, then ticks the folders with these names (bare names, as
  // the tree shows them before an item count).
  void TickOnly(CPomtrixPSTFileSplitOptionDlg& page, const std::vector<QString>& names);
  // Clicks a mode radio and Next; returns the output-option page.
  CPomtrixRIZIduduDesPathDlg& ChooseMode(CPomtrixPSTFileSplitOptionDlg& page, int radio_id);
  // Waits, serving the UI, until `done` or a minute has passed.
  static bool WaitFor(const std::function<bool()>& done);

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
};
