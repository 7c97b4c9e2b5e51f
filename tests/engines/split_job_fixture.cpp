#include "split_job_fixture.h"

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "com/apartment.h"
#include "component/profile_file.h"
#include "engines/store_session.h"
#include "platform/platform.h"
#include "res/templates/results_template.h"

namespace fs = std::filesystem;

void SplitJobTest::SetUp() {
  testing_support::WriteSingleProfile(temp_.path() / "profiles", u"Outlook");
  fs::create_directory(output_dir());
  messages_.SetObserver([this](const platform::MessageRequest& box) { shown_.append(box.text); });
}

void SplitJobTest::TearDown() { page_.reset(); }

void SplitJobTest::UseSource(const std::string& sample, const QString& password) {
  fs::copy_file(testing_support::SamplePath(sample), temp_.path() / sample);
  UseSourceFile(temp_.path() / sample, password);
}

void SplitJobTest::UseSourceFile(const fs::path& file, const QString& password) {
  source_ = file;
  source_snapshot_ = testing_support::FileSnapshot(source_);
  theApp.m_strPstPath = QString::fromStdString(source_.string());
  theApp.m_strPstPassword = password;
  theApp.m_strPstSize = QString::number(fs::file_size(source_));
  theApp.m_nPstType = PstType::Unicode;
  theApp.m_arrProfiles = {QString::fromUtf8(kProfile)};
  theApp.m_strDefaultProfile = QString::fromUtf8(kProfile);
  theApp.m_arrSelectedSenders.clear();
  theApp.m_vecDateRanges.clear();
}

QStringList SplitJobTest::SourceFolders(const std::vector<QString>& names) const {
  com::Initialize();
  QString root_path;
  {
    engines::StoreSession session;
    if (session.Create()) {
      session.OpenPstStore(theApp.m_strPstPath, com::Variant::I4(PstStoreFormat::KeepSource),
                           com::Variant::Missing(), engines::TextOrMissing(theApp.m_strPstPassword),
                           com::Variant::Missing());
      root_path = engines::RootFolderOf(*session.get()).GetFolderPath();
    }
  }
  com::Uninitialize();
  QStringList paths;
  for (const QString& name : names) paths.append(root_path + u'\\' + name);
  return paths;
}

CPomtrixRIZIduduDesPathDlg& SplitJobTest::OpenOutputPage(const QStringList& selected_folders) {
  theApp.m_arrSelectedFolders = selected_folders;
  page_ = std::make_unique<CPomtrixRIZIduduDesPathDlg>();
  page_->Create(nullptr);
  page_->Show();
  return *page_;
}

QStringList SplitJobTest::RunEngine(const std::function<int(const QString&)>& engine) {
  QStringList listed;
  platform::ModalResponder answer([&](platform::Dialog& dialog) {
    shown_.append(QString::fromUtf8(kResultsShown));
    auto& list = dialog.Control<platform::ListView>(res::results::kFileList);
    for (int row = 0; row < list.ItemCount(); ++row) listed.append(list.ItemText(row, 0));
    dialog.EndDialog(platform::kIdOk);
  });
  page_->BeginSplitUI();
  const int result = engine(QString::fromStdString(output_dir().string()) + u'/');
  EXPECT_EQ(result, 1);
  EXPECT_EQ(page_->m_bRunning, 0);
  return listed;
}

bool SplitJobTest::SourceUnchanged() const { return source_snapshot_.Unchanged(); }

std::vector<std::string> SplitJobTest::ProfileStores() const {
  return testing_support::ProfileStorePaths(component::ProfilesFilePath(), u"Outlook");
}
