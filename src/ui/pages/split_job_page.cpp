#include "ui/pages/split_job_page.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "engines/output_options.h"
#include "platform/platform.h"
#include "ui/pages/pomtrix_new_pst_files_dlg.h"

SplitJobPage::SplitJobPage(const platform::DialogTemplate& dialog_template,
                                     platform::Dialog* parent, const Ids& ids,
                                     QString browse_title)
    : WizardDialog(dialog_template, parent), ids_(ids), browse_title_(std::move(browse_title)) {
  OnClicked(ids_.browse, [this] { OnBrowseClicked(); });
  OnClicked(ids_.ansi, [this] { OnAnsiClicked(); });
  OnClicked(ids_.unicode, [this] { OnUnicodeClicked(); });
  OnClicked(ids_.apply_password, [this] { OnApplyPasswordClicked(); });
  OnClicked(ids_.show_password, [this] { OnShowPasswordClicked(); });
  OnClicked(ids_.add_to_profile, [this] { OnAddToProfileClicked(); });
}

void SplitJobPage::SetUpNewPstOptions(std::initializer_list<const char*> encryption_rows) {
  m_editDestination = &Control<platform::Edit>(ids_.destination);
  m_btnBrowse = &Control<platform::PushButton>(ids_.browse);
  m_checkApplyPassword = &Control<platform::CheckBox>(ids_.apply_password);
  m_editPassword = &Control<platform::Edit>(ids_.password);
  m_checkShowPassword = &Control<platform::CheckBox>(ids_.show_password);
  m_radioUnicode = &Control<platform::RadioButton>(ids_.unicode);
  m_radioAnsi = &Control<platform::RadioButton>(ids_.ansi);
  m_comboEncryption = &Control<platform::ComboBox>(ids_.encryption);
  m_checkAddToProfile = &Control<platform::CheckBox>(ids_.add_to_profile);
  m_comboProfiles = &Control<platform::ComboBox>(ids_.profile);

  OnUnicodeClicked();
  if (theApp.m_nPstType == PstType::Ansi) OnAnsiClicked();
  int row = 0;
  for (const char* text : encryption_rows)
    m_comboEncryption->InsertString(row++, QString::fromUtf8(text));
  m_comboEncryption->SetCurrentSelection(0);
  m_checkApplyPassword->SetChecked(false);
  OnApplyPasswordClicked();
  m_checkShowPassword->SetChecked(false);
  OnShowPasswordClicked();
  FillProfiles();
  m_checkAddToProfile->SetChecked(true);
  OnAddToProfileClicked();
}

void SplitJobPage::FillProfiles() {
  for (const QString& profile : theApp.m_arrProfiles) m_comboProfiles->AddString(profile);
  for (int row = 0; row < m_comboProfiles->Count(); ++row) {
    if (m_comboProfiles->RowText(row).compare(theApp.m_strDefaultProfile, Qt::CaseInsensitive) ==
        0) {
      m_comboProfiles->SetCurrentSelection(row);
      return;
    }
  }
  m_comboProfiles->SetCurrentSelection(-1);
}

void SplitJobPage::SetNewPstOptionsEnabled(bool enabled) {
  m_btnBrowse->Enable(enabled);
  m_editDestination->Enable(enabled);
  // The password edit and its Show box follow Apply Password, and the profile
  // list follows its box, so each is switched only while its box is ticked.
  m_checkApplyPassword->Enable(enabled);
  if (m_checkApplyPassword->IsChecked()) {
    m_editPassword->Enable(enabled);
    m_checkShowPassword->Enable(enabled);
  }
  m_radioAnsi->Enable(enabled);
  m_radioUnicode->Enable(enabled);
  m_comboEncryption->Enable(enabled);
  m_checkAddToProfile->Enable(enabled);
  if (m_checkAddToProfile->IsChecked()) m_comboProfiles->Enable(enabled);
}

bool SplitJobPage::ReadDestination(QString* destination) const {
  *destination = m_editDestination->Text();
  if (!destination->isEmpty() && QFileInfo::exists(*destination)) return true;
  ShowMessage(QStringLiteral("Please select valid destination path to save new PST files."));
  return false;
}

bool SplitJobPage::ReadPassword(QString* password) const {
  password->clear();
  if (!m_checkApplyPassword->IsChecked()) return true;
  *password = m_editPassword->Text();
  if (!password->isEmpty()) return true;
  ShowMessage(QStringLiteral("Please enter password for new PST files."));
  return false;
}

int SplitJobPage::ChosenStoreFormat(const QString& source_size_text) const {
  return engines::StoreFormatFor(m_radioAnsi->IsChecked(), source_size_text);
}

int SplitJobPage::ChosenEncryption() const {
  return engines::EncryptionForRowText(m_comboEncryption->CurrentText());
}

QString SplitJobPage::ChosenProfile() const {
  return m_checkAddToProfile->IsChecked() ? m_comboProfiles->CurrentText() : QString();
}

void SplitJobPage::StartJobThread(std::function<void()> job) {
  WaitForJobThread();  // the last job has ended; its thread may be on its way out
  m_bWorkerDone = false;
  m_worker = platform::StartWorkerThread(this, [this, job = std::move(job)] {
    struct MarkDone {
      std::atomic<bool>& done;
      ~MarkDone() { done = true; }
    } mark_done{m_bWorkerDone};
    job();
  });
}

void SplitJobPage::EndJobThread() {
  m_bClosing = true;
  WaitForJobThread();
}

void SplitJobPage::WaitForJobThread() {
  if (!m_worker.joinable()) return;
  // The worker's steps may wait for this (the UI) thread, so it is served
  // until the worker has returned; the user's input waits meanwhile.
  while (!m_bWorkerDone) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  m_worker.join();
}

void SplitJobPage::OnBrowseClicked() {
  const QString trimmed = platform::AskFolder(this, browse_title_).trimmed();
  if (!trimmed.isEmpty() && QFileInfo(trimmed).isDir()) m_editDestination->SetText(trimmed);
}

void SplitJobPage::OnAnsiClicked() {
  m_radioAnsi->SetChecked(true);
  m_radioUnicode->SetChecked(false);
}

void SplitJobPage::OnUnicodeClicked() {
  m_radioUnicode->SetChecked(true);
  m_radioAnsi->SetChecked(false);
}

void SplitJobPage::OnApplyPasswordClicked() {
  const bool apply = m_checkApplyPassword->IsChecked();
  m_editPassword->Enable(apply);
  m_checkShowPassword->Enable(apply);
}

void SplitJobPage::OnShowPasswordClicked() {
  m_editPassword->SetPasswordMasked(!m_checkShowPassword->IsChecked());
}

void SplitJobPage::OnAddToProfileClicked() {
  m_comboProfiles->Enable(m_checkAddToProfile->IsChecked());
}

void SplitJobPage::ShowResults(const QString& output_dir, const QStringList& files) const {
  // Widgets live on the UI thread: the dialog is made and run there.
  platform::OnUiThread([&] {
    CPomtrixNewPSTFilesDlg results(nullptr);
    results.SetOutputFiles(output_dir, files);
    results.DoModal();
  });
}

bool SplitJobPage::JobSide::IsRunning() const { return page_.m_bRunning != 0; }

bool SplitJobPage::JobSide::IsClosing() const { return page_.closing(); }

void SplitJobPage::JobSide::ShowStatus(engines::ProgressLine line) {
  page_.StatusText(line).Show();
  page_.StatusText(line).SetText(QString());
}

void SplitJobPage::JobSide::SetStatus(engines::ProgressLine line, const QString& text) {
  page_.StatusText(line).SetText(text);
}

void SplitJobPage::JobSide::ShowBar(engines::ProgressLine line, bool shown) {
  page_.ProgressBarOf(line).Show(shown);
}

void SplitJobPage::JobSide::SetBarRange(engines::ProgressLine line, int maximum) {
  page_.ProgressBarOf(line).SetPosition(0);
  page_.ProgressBarOf(line).SetRange(0, maximum);
}

void SplitJobPage::JobSide::SetBarPosition(engines::ProgressLine line, int position) {
  page_.ProgressBarOf(line).SetPosition(position);
}

void SplitJobPage::JobSide::ShowMessage(const QString& text) { page_.ShowMessage(text); }

void SplitJobPage::JobSide::EndRunningState() { page_.EndSplitUI(); }

void SplitJobPage::JobSide::ShowResults(const QString& output_dir, const QStringList& files) {
  page_.ShowResults(output_dir, files);
}

void SplitJobPage::JobSide::ReturnToMainPage() { page_.OnHomeClicked(); }
