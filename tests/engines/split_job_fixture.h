#pragma once

// A split job run directly on the output-option page, as its thread procedure
// would run it: a copy of a sample as the source, the shared state the earlier
// pages leave, a mail profile file of its own, and the results dialog answered.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/message_box.h"
#include "support/file_snapshot.h"
#include "support/test_paths.h"
#include "support/test_profiles.h"
#include "ui/pages/pomtrix_rizidudu_des_path_dlg.h"

class SplitJobTest : public testing::Test {
 protected:
  static constexpr char kProfile[] = "Outlook";

  void SetUp() override;
  void TearDown() override;

  // Copies a sample to the temporary folder and makes it the wizard's source.
  void UseSource(const std::string& sample, const QString& password = {});
  // Makes a file the test wrote the wizard's source.
  void UseSourceFile(const std::filesystem::path& file, const QString& password = {});
  // Full paths of source folders, named below the store's root.
  QStringList SourceFolders(const std::vector<QString>& names) const;
  // The output-option page with the shared state copied in.
  CPomtrixRIZIduduDesPathDlg& OpenOutputPage(const QStringList& selected_folders);
  // Runs an engine on the page in its running state; returns the files the
  // results dialog listed (empty when it was not shown).
  QStringList RunEngine(const std::function<int(const QString& output_dir)>& engine);

  bool SourceUnchanged() const;
  // Paths of the PST files the mail profile lists.
  std::vector<std::string> ProfileStores() const;

  std::filesystem::path output_dir() const { return temp_.path() / "out"; }

  testing_support::TempDir temp_;
  testing_support::ScopedProfilesFile profiles_file_{temp_.path() / "profiles"};
  // Message boxes are answered OK; what the user saw, in order: each box's text,
  // and kResultsShown for the results dialog.
  static constexpr char kResultsShown[] = "(results dialog)";
  platform::MessageResponder messages_;
  QStringList shown_;
  std::filesystem::path source_;
  testing_support::FileSnapshot source_snapshot_;
  std::unique_ptr<CPomtrixRIZIduduDesPathDlg> page_;
};
