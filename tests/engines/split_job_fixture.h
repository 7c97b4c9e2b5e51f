#pragma once

// A split job run directly on its engine, as the output-option page would run
// it: a fixture store (or a copy of a corpus file) as the source, a mail profile file of its own,
// and a recording page in place of the real one.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "engines/job_options.h"
#include "recording_job_page.h"
#include "support/file_snapshot.h"
#include "support/test_paths.h"
#include "support/test_profiles.h"

class SplitJobTest : public testing::Test {
 public:
  // The file-per-date-range job with one range that holds every item.
  static int SplitIntoOneDateRange(engines::JobPage& page, const engines::JobOptions& options);

 protected:
  static constexpr char kProfile[] = "Outlook";
  using Engine = std::function<int(engines::JobPage&, const engines::JobOptions&)>;

  void SetUp() override;

  // Writes a named fixture store (support/fixture_catalog.h) into the temporary
  // folder and makes it the job's source, with the fixture's password.
  void UseFixture(const std::string& name);
  // Copies a file of the real-world corpus to the temporary folder and makes it
  // the job's source.
  void UseSource(const std::string& sample, const QString& password = {});
  // Makes a file the test wrote the job's source.
  void UseSourceFile(const std::filesystem::path& file, const QString& password = {});
  // Full paths of source folders, named below the store's root.
  QStringList SourceFolders(const std::vector<QString>& names) const;
  // The options of a job on the source into output_dir(), attached to kProfile.
  engines::JobOptions Options(const QStringList& selected_folders, const QString& password,
                              int store_format, int encryption) const;
  // Runs an engine and checks that it ended the job; returns the files the
  // results dialog listed (empty when it was not shown).
  QStringList RunEngine(const Engine& engine, const engines::JobOptions& options);

  bool SourceUnchanged() const;
  // Paths of the PST files the mail profile lists.
  std::vector<std::string> ProfileStores() const;

  std::filesystem::path output_dir() const { return temp_.path() / "out"; }

  testing_support::TempDir temp_;
  testing_support::ScopedProfilesFile profiles_file_{temp_.path() / "profiles"};
  RecordingJobPage page_;
  std::filesystem::path source_;
  QString source_password_;
  testing_support::FileSnapshot source_snapshot_;
};
