#include "ui/pages/split_job_page.h"

#include <exception>

#include <QDateTime>
#include <QFileInfo>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "com/apartment.h"
#include "engines/destination_check.h"
#include "engines/output_folder.h"
#include "engines/output_options.h"
#include "platform/platform.h"
#include "ui/pages/results_dialog.h"

namespace {

constexpr engines::ProgressLine kLines[] = {engines::ProgressLine::kFolder,
                                            engines::ProgressLine::kItem};

}  // namespace

SplitJobPage::SplitJobPage(const platform::DialogTemplate& dialog_template,
                           platform::Dialog* parent, const Ids& ids, QString browse_title,
                           QString refusal)
    : WizardDialog(dialog_template, parent),
      ids_(ids),
      browse_title_(std::move(browse_title)),
      refusal_(std::move(refusal)) {
  OnClicked(ids_.back, [this] { OnBackClicked(); });
  OnClicked(ids_.close, [this] { OnCloseClicked(); });
  OnClicked(ids_.home, [this] { OnHomeClicked(); });
  OnClicked(ids_.browse, [this] { OnBrowseClicked(); });
  OnClicked(ids_.ansi, [this] { OnAnsiClicked(); });
  OnClicked(ids_.unicode, [this] { OnUnicodeClicked(); });
  OnClicked(ids_.apply_password, [this] { OnApplyPasswordClicked(); });
  OnClicked(ids_.show_password, [this] { OnShowPasswordClicked(); });
  OnClicked(ids_.add_to_profile, [this] { OnAddToProfileClicked(); });
  OnClicked(ids_.password_info, [this] { OnPasswordInfoClicked(); });
  OnClicked(ids_.encryption_info, [this] { OnEncryptionInfoClicked(); });
  OnClicked(ids_.profile_info, [this] { OnProfileInfoClicked(); });
  SetDefaultButton(ids_.split);
}

void SplitJobPage::SetUpNewPstOptions(std::span<const engines::EncryptionRow> encryption_rows) {
  encryption_rows_ = encryption_rows;
  OnUnicodeClicked();
  if (theApp.m_nPstType == PstType::Ansi) OnAnsiClicked();
  auto& encryption = Control<platform::ComboBox>(ids_.encryption);
  int row = 0;
  for (const engines::EncryptionRow& choice : encryption_rows)
    encryption.InsertString(row++, QString::fromUtf8(choice.text));
  encryption.SetCurrentSelection(0);
  Control<platform::CheckBox>(ids_.apply_password).SetChecked(false);
  OnApplyPasswordClicked();
  Control<platform::CheckBox>(ids_.show_password).SetChecked(false);
  OnShowPasswordClicked();
  FillProfiles();
  Control<platform::CheckBox>(ids_.add_to_profile).SetChecked(true);
  OnAddToProfileClicked();
}

void SplitJobPage::FillProfiles() {
  auto& profiles = Control<platform::ComboBox>(ids_.profile);
  for (const QString& profile : theApp.m_arrProfiles) profiles.AddString(profile);
  for (int row = 0; row < profiles.Count(); ++row) {
    if (profiles.RowText(row).compare(theApp.m_strDefaultProfile, Qt::CaseInsensitive) == 0) {
      profiles.SetCurrentSelection(row);
      return;
    }
  }
  profiles.SetCurrentSelection(-1);
}

void SplitJobPage::BeginSplitUI() {
  m_bRunning = 1;
  SetRunningControls(true);
  for (engines::ProgressLine line : kLines) StatusText(line).Show();
}

void SplitJobPage::EndSplitUI() {
  com::Uninitialize();
  m_bRunning = 0;
  SetRunningControls(false);
  for (engines::ProgressLine line : kLines) {
    StatusText(line).Hide();
    ProgressBarOf(line).Hide();
    ProgressBarOf(line).SetPosition(0);
  }
}

void SplitJobPage::SetRunningControls(bool running) {
  Control<platform::StaticText>(ids_.wait_text).Show(running);
  for (int id : {ids_.home, ids_.back, ids_.close, ids_.split})
    Control<platform::PushButton>(id).Enable(!running);
  Control<platform::PushButton>(ids_.stop).Show(running);
  SetInputsEnabled(!running);
}

void SplitJobPage::SetInputsEnabled(bool enabled) {
  Control<platform::PushButton>(ids_.browse).Enable(enabled);
  Control<platform::Edit>(ids_.destination).Enable(enabled);
  Control<platform::CheckBox>(ids_.apply_password).Enable(enabled);
  Control<platform::RadioButton>(ids_.ansi).Enable(enabled);
  Control<platform::RadioButton>(ids_.unicode).Enable(enabled);
  Control<platform::ComboBox>(ids_.encryption).Enable(enabled);
  Control<platform::CheckBox>(ids_.add_to_profile).Enable(enabled);
  // The password edit and its Show box follow Apply Password, and the profile
  // list follows its box, so each is switched only while its box is ticked.
  if (Control<platform::CheckBox>(ids_.apply_password).IsChecked()) {
    Control<platform::Edit>(ids_.password).Enable(enabled);
    Control<platform::CheckBox>(ids_.show_password).Enable(enabled);
  }
  if (Control<platform::CheckBox>(ids_.add_to_profile).IsChecked())
    Control<platform::ComboBox>(ids_.profile).Enable(enabled);
}

bool SplitJobPage::ReadDestination(QString* destination) const {
  *destination = Control<platform::Edit>(ids_.destination).Text();
  // Checked in full before the job starts: a file or an unwritable folder
  // would otherwise end the job with nothing made and nothing said.
  const QString problem = engines::DestinationProblem(*destination);
  if (problem.isEmpty()) return true;
  ShowMessage(problem);
  return false;
}

bool SplitJobPage::ReadPassword(QString* password) const {
  password->clear();
  if (!Control<platform::CheckBox>(ids_.apply_password).IsChecked()) return true;
  *password = Control<platform::Edit>(ids_.password).Text();
  if (!password->isEmpty()) return true;
  ShowMessage(QStringLiteral("Please enter password for new PST files."));
  return false;
}

int SplitJobPage::ChosenStoreFormat(const QString& source_size_text) const {
  return engines::StoreFormatFor(Control<platform::RadioButton>(ids_.ansi).IsChecked(),
                                 source_size_text);
}

int SplitJobPage::ChosenEncryption() const {
  return engines::EncryptionOfRow(encryption_rows_,
                                  Control<platform::ComboBox>(ids_.encryption).CurrentSelection());
}

QString SplitJobPage::ChosenProfile() const {
  return Control<platform::CheckBox>(ids_.add_to_profile).IsChecked()
             ? Control<platform::ComboBox>(ids_.profile).CurrentText()
             : QString();
}

void SplitJobPage::StartJob(std::function<void()> thread_proc) {
  platform::WaitCursor wait;
  Control<platform::PushButton>(ids_.split).Enable(false);
  // The last job has ended, though its thread may be on its way out.
  m_worker.Start(this, std::move(thread_proc));
}

unsigned SplitJobPage::RunJob(const std::function<bool(QString*)>& check,
                              const QString& folder_prefix,
                              const std::function<int(const QString&)>& engine) {
  bool started = false;
  try {
    QString destination;
    if (check(&destination)) {
      BeginSplitUI();
      started = true;
      QString problem;
      const QString output_dir = engines::MakeOutputFolder(destination, folder_prefix,
                                                           QDateTime::currentDateTime(), &problem);
      if (output_dir.isEmpty()) {
        // Nothing was made: the page stays, for another destination.
        ShowMessage(problem);
        EndSplitUI();
        return 0;
      }
      if (engine(output_dir) != 0) return 1;
    }
  } catch (const std::exception& error) {
    ShowMessage(QString::fromLocal8Bit(error.what()));
  }
  if (started) {
    EndSplitUI();
    if (!IsClosing()) OnHomeClicked();
  } else {
    Control<platform::PushButton>(ids_.split).Enable();
  }
  return 0;
}

void SplitJobPage::EndJobThread() {
  // Its boxes are answered at once, so the page cannot wait for a user who is not asked.
  StartClosing();
  m_bRunning = 0;
  m_worker.Wait();
}

bool SplitJobPage::RefuseWhileRunning() { return RefuseWhileBusy(m_bRunning == 1, refusal_); }

void SplitJobPage::OnBackClicked() {
  if (!RefuseWhileRunning()) WizardDialog::OnBackClicked();
}

void SplitJobPage::OnCloseClicked() {
  if (!RefuseWhileRunning()) WizardDialog::OnCloseClicked();
}

void SplitJobPage::OnBrowseClicked() {
  const QString trimmed = platform::AskFolder(this, browse_title_).trimmed();
  if (!trimmed.isEmpty() && QFileInfo(trimmed).isDir())
    Control<platform::Edit>(ids_.destination).SetText(trimmed);
}

void SplitJobPage::OnAnsiClicked() {
  Control<platform::RadioButton>(ids_.ansi).SetChecked(true);
  Control<platform::RadioButton>(ids_.unicode).SetChecked(false);
}

void SplitJobPage::OnUnicodeClicked() {
  Control<platform::RadioButton>(ids_.unicode).SetChecked(true);
  Control<platform::RadioButton>(ids_.ansi).SetChecked(false);
}

void SplitJobPage::OnApplyPasswordClicked() {
  const bool apply = Control<platform::CheckBox>(ids_.apply_password).IsChecked();
  Control<platform::Edit>(ids_.password).Enable(apply);
  Control<platform::CheckBox>(ids_.show_password).Enable(apply);
}

void SplitJobPage::OnShowPasswordClicked() {
  Control<platform::Edit>(ids_.password)
      .SetPasswordMasked(!Control<platform::CheckBox>(ids_.show_password).IsChecked());
}

void SplitJobPage::OnAddToProfileClicked() {
  Control<platform::ComboBox>(ids_.profile)
      .Enable(Control<platform::CheckBox>(ids_.add_to_profile).IsChecked());
}

void SplitJobPage::OnPasswordInfoClicked() { RestateInformation(ids_.password_info); }

void SplitJobPage::OnEncryptionInfoClicked() { RestateInformation(ids_.encryption_info); }

void SplitJobPage::OnProfileInfoClicked() { RestateInformation(ids_.profile_info); }

void SplitJobPage::ShowResults(const QString& output_dir, const QStringList& files,
                               const engines::JobOutcome& outcome) const {
  // Run from the worker, the dialog waits for any question still open on the
  // page (Stop, please wait) and so never covers it; it runs on the UI thread.
  CPomtrixNewPSTFilesDlg results(nullptr);
  results.SetOutputFiles(output_dir, files);
  results.SetOutcome(outcome);
  results.DoModal();
}

bool SplitJobPage::JobSide::IsRunning() const { return page_.m_bRunning != 0; }

bool SplitJobPage::JobSide::IsClosing() const { return page_.IsClosing(); }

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

void SplitJobPage::JobSide::ShowResults(const QString& output_dir, const QStringList& files,
                                        const engines::JobOutcome& outcome) {
  page_.ShowResults(output_dir, files, outcome);
}

void SplitJobPage::JobSide::ReturnToMainPage() { page_.OnHomeClicked(); }
