/*
 * Backs the engine tests. SetUp gives each test a profile and an empty output folder, and a Use
 * call picks the source file with its password and snapshots its bytes. SourceFolders and Options
 * turn folder names into the job's options, and RunEngine runs one engine on the recording page
 * and checks how it ended. The calls depend on that order, since SourceFolders and Options read
 * the source chosen before them.
 */
#include "split_job_fixture.h"

#include "com/apartment.h"
#include "component/profile_file.h"
#include "engines/date_range_split.h"
#include "engines/store_session.h"
#include "store/pst_store_format.h"
#include "support/fixture_catalog.h"

namespace fs = std::filesystem;

void SplitJobTest::SetUp() {
  testing_support::WriteSingleProfile(temp_.path() / "profiles", u"Outlook");
  fs::create_directory(output_dir());
}

int SplitJobTest::SplitIntoOneDateRange(engines::JobPage& page,
                                        const engines::JobOptions& options) {
  // One range from the earliest to the latest date given here, so the separate-range split puts
  // every item into that single range.
  return engines::SplitByDateRangeSeparate(
      page, options,
      {{platform::OleDateTime(1900, 1, 1, 0, 0, 0),
        platform::OleDateTime(9999, 12, 31, 23, 59, 59, 999)}});
}

void SplitJobTest::UseFixture(const std::string& name) {
  UseSourceFile(testing_support::WriteFixture(name, temp_.path() / (name + ".pst")));
  // The password is set after UseSourceFile, which resets it to its own argument.
  source_password_ = QString::fromStdU16String(testing_support::DescribeFixture(name).password);
}

void SplitJobTest::UseSource(const std::string& sample, const QString& password) {
  const fs::path copy = temp_.path() / sample;
  fs::copy_file(testing_support::SamplePath(sample), copy);
  UseSourceFile(copy, password);
}

void SplitJobTest::UseSourceFile(const fs::path& file, const QString& password) {
  source_ = file;
  source_password_ = password;
  // SourceUnchanged compares against the bytes taken here.
  source_snapshot_ = testing_support::FileSnapshot(source_);
}

QStringList SplitJobTest::SourceFolders(const std::vector<QString>& names) const {
  // COM is started only for this lookup. The session's inner scope destroys the session before
  // Uninitialize. If the session cannot be created, the root path stays empty.
  com::Initialize();
  QString root_path;
  {
    engines::StoreSession session;
    if (session.Create()) {
      session.OpenPstStore(QString::fromStdString(source_.string()),
                           com::Variant::I4(PstStoreFormat::KeepSource), com::Variant::Missing(),
                           engines::TextOrMissing(source_password_), com::Variant::Missing());
      root_path = engines::RootFolderOf(*session.get()).GetFolderPath();
    }
  }
  com::Uninitialize();
  QStringList paths;
  // Each path is the root path, a backslash and the folder name.
  for (const QString& name : names) paths.append(root_path + u'\\' + name);
  return paths;
}

engines::JobOptions SplitJobTest::Options(const QStringList& selected_folders,
                                          const QString& password, int store_format,
                                          int encryption) const {
  engines::JobOptions options;
  options.source_path = QString::fromStdString(source_.string());
  options.source_password = source_password_;
  options.selected_folders = selected_folders;
  // The trailing slash lets the engine append file names directly.
  options.m_strOutputDir = QString::fromStdString(output_dir().string()) + u'/';
  options.m_strPassword = password;
  options.m_nStoreFormat = store_format;
  options.m_nEncryption = encryption;
  options.profile_name = QString::fromUtf8(kProfile);
  return options;
}

QStringList SplitJobTest::RunEngine(const Engine& engine, const engines::JobOptions& options) {
  // Every engine is expected to return 1, clear running and go back to the main page, whether it
  // ran to its end or was stopped.
  page_.running = true;
  const int result = engine(page_, options);
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(page_.running);
  EXPECT_TRUE(page_.returned_to_main_page);
  return page_.listed;
}

bool SplitJobTest::SourceUnchanged() const { return source_snapshot_.Unchanged(); }

std::vector<std::string> SplitJobTest::ProfileStores() const {
  return testing_support::ProfileStorePaths(component::ProfilesFilePath(), u"Outlook");
}
