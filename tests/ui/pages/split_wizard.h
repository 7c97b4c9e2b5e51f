#pragma once

// The wizard driven as a person drives it, from the main page to the end of a
// split: a fixture store (or a copy of a corpus file) as the source, message boxes and the file
// manager answered by recorders, mail profiles in a file of the test's own holding one profile,
// "Outlook".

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

  // Writes a named fixture store (support/fixture_catalog.h) as the source, types
  // its path on the main page and presses Next on it and on the
  // file-information page; returns the split-option page.
  CPomtrixPSTFileSplitOptionDlg& OpenFixtureSplitOptions(const std::string& name);
  // The same with a copy of a file of the real-world corpus as the source.
  CPomtrixPSTFileSplitOptionDlg& OpenSplitOptions(const std::string& sample);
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

 private:
  CPomtrixPSTFileSplitOptionDlg& OpenSplitOptionsOf(const std::filesystem::path& source);
};
