/*
 * Implements what the split pages share. The constructor binds the common buttons;
 * SetUpNewPstOptions fills the new-file options; StartJob runs a thread procedure on m_worker.
 * That procedure is usually RunJob, which makes these calls in order: the virtual CheckOptions,
 * the format and encryption, BeginSplitUI, MakeOutputFolder, and then the page's engine. The
 * engine reaches the page only through JobSide, which forwards each call to the page's status
 * texts, bars and messages. m_bRunning is shared with the worker thread: BeginSplitUI sets it,
 * while Stop, EndSplitUI and EndJobThread clear it, and the engine polls it.
 */
#include "ui/pages/split_job_page.h"

#include <exception>
#include <memory>

#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "com/apartment.h"
#include "engines/destination_check.h"
#include "engines/output_folder.h"
#include "engines/output_options.h"
#include "platform/platform.h"
#include "res/split_job_controls.h"
#include "ui/pages/results_dialog.h"

namespace {

namespace controls = res::split_job;

// Both progress lines. A page with one line gives the same controls for both, so they are shown or
// hidden twice.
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
  // These buttons have the same ids on both pages (res::split_job).
  OnClicked(controls::kBack, [this] { OnBackClicked(); });
  OnClicked(controls::kClose, [this] { OnCloseClicked(); });
  OnClicked(controls::kHome, [this] { OnHomeClicked(); });
  OnClicked(controls::kBrowse, [this] { OnBrowseClicked(); });
  OnClicked(controls::kAnsi, [this] { OnAnsiClicked(); });
  OnClicked(controls::kUnicode, [this] { OnUnicodeClicked(); });
  OnClicked(controls::kApplyPassword, [this] { OnApplyPasswordClicked(); });
  OnClicked(controls::kShowPassword, [this] { OnShowPasswordClicked(); });
  OnClicked(controls::kAddToProfile, [this] { OnAddToProfileClicked(); });
  // These ids come from ids_, which the initializer list set before any handler is bound.
  OnClicked(ids_.password_info, [this] { OnPasswordInfoClicked(); });
  OnClicked(ids_.encryption_info, [this] { OnEncryptionInfoClicked(); });
  OnClicked(ids_.profile_info, [this] { OnProfileInfoClicked(); });
}

void SplitJobPage::SetUpNewPstOptions(std::span<const engines::EncryptionRow> encryption_rows) {
  encryption_rows_ = encryption_rows;
  // Unicode is the default. It is set first so that exactly one radio is ticked when the source is
  // ANSI and the choice is switched.
  OnUnicodeClicked();
  if (theApp.m_nPstType == PstType::Ansi) OnAnsiClicked();
  auto& encryption = Control<platform::ComboBox>(ids_.encryption);
  int row = 0;
  // Rows go in table order, so a selected row index is also an index into encryption_rows_, which
  // ChosenEncryption passes to EncryptionOfRow.
  for (const engines::EncryptionRow& choice : encryption_rows)
    encryption.InsertString(row++, QString::fromUtf8(choice.text));
  encryption.SetCurrentSelection(0);
  // Each box is set and then its handler is called, so the controls it governs match it (the
  // password edit and Show box here, and the masking below).
  Control<platform::CheckBox>(controls::kApplyPassword).SetChecked(false);
  OnApplyPasswordClicked();
  Control<platform::CheckBox>(controls::kShowPassword).SetChecked(false);
  OnShowPasswordClicked();
  FillProfiles();
  Control<platform::CheckBox>(controls::kAddToProfile).SetChecked(true);
  OnAddToProfileClicked();
}

void SplitJobPage::FillProfiles() {
  auto& profiles = Control<platform::ComboBox>(controls::kProfile);
  for (const QString& profile : theApp.m_arrProfiles) profiles.AddString(profile);
  // The first row equal to the default profile, ignoring case, is selected; for example, "outlook"
  // selects "Outlook". With no match, no row is selected.
  for (int row = 0; row < profiles.Count(); ++row) {
    if (profiles.RowText(row).compare(theApp.m_strDefaultProfile, Qt::CaseInsensitive) == 0) {
      profiles.SetCurrentSelection(row);
      return;
    }
  }
  profiles.SetCurrentSelection(-1);
}

void SplitJobPage::BeginSplitUI() {
  // The engine polls this flag. It is set before the controls change, so Back, Home and Close are
  // refused from here on.
  m_bRunning = 1;
  SetRunningControls(true);
  for (engines::ProgressLine line : kLines) StatusText(line).Show();
}

void SplitJobPage::EndSplitUI() {
  // Runs on the worker thread, where the engine started COM; a job that ends with EndRunningState
  // reaches here too.
  com::Uninitialize();
  m_bRunning = 0;
  SetRunningControls(false);
  for (engines::ProgressLine line : kLines) {
    StatusText(line).Hide();
    ProgressBarOf(line).Hide();
    // The bars start from zero for the next job.
    ProgressBarOf(line).SetPosition(0);
  }
}

void SplitJobPage::SetRunningControls(bool running) {
  Control<platform::StaticText>(controls::kWaitText).Show(running);
  // Split is included, so it comes back on here when a started job ends.
  for (int id : {controls::kHome, controls::kBack, controls::kClose, controls::kSplit})
    Control<platform::PushButton>(id).Enable(!running);
  Control<platform::PushButton>(ids_.stop).Show(running);
  SetInputsEnabled(!running);
}

void SplitJobPage::SetInputsEnabled(bool enabled) {
  Control<platform::PushButton>(controls::kBrowse).Enable(enabled);
  Control<platform::Edit>(controls::kDestination).Enable(enabled);
  Control<platform::CheckBox>(controls::kApplyPassword).Enable(enabled);
  Control<platform::RadioButton>(controls::kAnsi).Enable(enabled);
  Control<platform::RadioButton>(controls::kUnicode).Enable(enabled);
  Control<platform::ComboBox>(ids_.encryption).Enable(enabled);
  Control<platform::CheckBox>(controls::kAddToProfile).Enable(enabled);
  // The password edit and its Show box follow Apply Password, and the profile
  // list follows its box, so each is switched only while its box is ticked.
  if (Control<platform::CheckBox>(controls::kApplyPassword).IsChecked()) {
    // Only while Apply Password is ticked; otherwise these stay off whatever `enabled` is.
    Control<platform::Edit>(controls::kPassword).Enable(enabled);
    Control<platform::CheckBox>(controls::kShowPassword).Enable(enabled);
  }
  if (Control<platform::CheckBox>(controls::kAddToProfile).IsChecked())
    Control<platform::ComboBox>(controls::kProfile).Enable(enabled);
}

bool SplitJobPage::ReadDestination(QString* destination) const {
  *destination = Control<platform::Edit>(controls::kDestination).Text();
  // Checked in full before the job starts: a file or an unwritable folder
  // would otherwise end the job with nothing made and nothing said.
  const QString problem = engines::DestinationProblem(*destination);
  if (problem.isEmpty()) return true;
  ShowMessage(problem);
  return false;
}

bool SplitJobPage::ReadPassword(QString* password) const {
  password->clear();
  // Unticked means no password and no check, so any text left in the edit is ignored.
  if (!Control<platform::CheckBox>(controls::kApplyPassword).IsChecked()) return true;
  *password = Control<platform::Edit>(controls::kPassword).Text();
  if (!password->isEmpty()) return true;
  ShowMessage(QStringLiteral("Please enter password for new PST files."));
  return false;
}

int SplitJobPage::ChosenStoreFormat(const QString& source_size_text) const {
  // The format depends on both the ANSI radio and the source's size; the rule is in
  // StoreFormatFor.
  return engines::StoreFormatFor(Control<platform::RadioButton>(controls::kAnsi).IsChecked(),
                                 source_size_text);
}

int SplitJobPage::ChosenEncryption() const {
  return engines::EncryptionOfRow(encryption_rows_,
                                  Control<platform::ComboBox>(ids_.encryption).CurrentSelection());
}

QString SplitJobPage::ChosenProfile() const {
  return Control<platform::CheckBox>(controls::kAddToProfile).IsChecked()
             ? Control<platform::ComboBox>(controls::kProfile).CurrentText()
             : QString();
}

void SplitJobPage::StartJob(std::function<void()> thread_proc) {
  platform::WaitCursor wait;
  // Split is turned back on either by SetRunningControls(false) after a started job, or by RunJob
  // when the checks fail.
  Control<platform::PushButton>(controls::kSplit).Enable(false);
  // The last job has ended, though its thread may be on its way out.
  m_worker.Start(this, std::move(thread_proc));
}

bool SplitJobPage::CheckOptions(QString* destination, QString* password) {
  return ReadDestination(destination) && ReadPassword(password);
}

unsigned SplitJobPage::RunJob(const QString& folder_prefix, const JobEngine& engine) {
  // Records whether BeginSplitUI ran, so the tail below knows whether to restore the busy controls
  // or only Split.
  bool started = false;
  try {
    QString destination;
    QString password;
    // CheckOptions is virtual; the size page puts its size checks around the destination and
    // password.
    if (CheckOptions(&destination, &password)) {
      const int store_format = ChosenStoreFormat(Source().size_text);
      const int encryption = ChosenEncryption();
      // The page turns busy only after every check and derivation has passed.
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
      // A nonzero result means the engine ended the job itself through JobSide, so the cleanup
      // below is skipped. A result of 0 falls through to it.
      if (engine(output_dir, password, store_format, encryption) != 0) return 1;
    }
  } catch (const std::exception& error) {
    // An exception from any step lands here and then gets the same cleanup as a 0 result. If it
    // came before BeginSplitUI, only Split is re-enabled.
    ShowMessage(QString::fromLocal8Bit(error.what()));
  }
  if (started) {
    EndSplitUI();
    // While the page is closing (EndJobThread), the main page is not opened.
    if (!IsClosing()) OnHomeClicked();
  } else {
    // The page never turned busy, so only Split, which StartJob turned off, needs restoring.
    Control<platform::PushButton>(controls::kSplit).Enable();
  }
  return 0;
}

engines::JobOptions SplitJobPage::JobOptionsFor(const QString& output_dir, const QString& password,
                                                int store_format, int encryption) const {
  // Source is read once, and its fields are moved into the options.
  JobSource source = Source();
  engines::JobOptions options;
  options.source_path = std::move(source.path);
  options.source_password = std::move(source.password);
  options.selected_folders = std::move(source.folders);
  options.m_strOutputDir = output_dir;
  options.m_strPassword = password;
  options.m_nStoreFormat = store_format;
  options.m_nEncryption = encryption;
  // Empty when the profile box is unticked.
  options.profile_name = ChosenProfile();
  return options;
}

void SplitJobPage::EndJobThread() {
  // Its boxes are answered at once, so the page cannot wait for a user who is not asked.
  StartClosing();
  // The engine stops at its next poll. Wait returns once the worker thread has left.
  m_bRunning = 0;
  m_worker.Wait();
}

// Refuses only while a job is marked running; with the flag at 0, Back and Close go ahead.
bool SplitJobPage::RefuseWhileRunning() { return RefuseWhileBusy(m_bRunning == 1, refusal_); }

void SplitJobPage::OnBackClicked() {
  if (!RefuseWhileRunning()) WizardDialog::OnBackClicked();
}

void SplitJobPage::OnCloseClicked() {
  if (!RefuseWhileRunning()) WizardDialog::OnCloseClicked();
}

void SplitJobPage::OnBrowseClicked() {
  // Only a non-empty, trimmed path to an existing directory replaces the destination; a cancel or
  // a file leaves the edit as it was.
  const QString trimmed = platform::AskFolder(this, browse_title_).trimmed();
  if (!trimmed.isEmpty() && QFileInfo(trimmed).isDir())
    Control<platform::Edit>(controls::kDestination).SetText(trimmed);
}

void SplitJobPage::OnAnsiClicked() {
  // Both radios are set explicitly, so exactly one of them stays ticked.
  Control<platform::RadioButton>(controls::kAnsi).SetChecked(true);
  Control<platform::RadioButton>(controls::kUnicode).SetChecked(false);
}

void SplitJobPage::OnUnicodeClicked() {
  Control<platform::RadioButton>(controls::kUnicode).SetChecked(true);
  Control<platform::RadioButton>(controls::kAnsi).SetChecked(false);
}

void SplitJobPage::OnApplyPasswordClicked() {
  const bool apply = Control<platform::CheckBox>(controls::kApplyPassword).IsChecked();
  // The password text is kept while disabled; ReadPassword ignores it while the box is unticked.
  Control<platform::Edit>(controls::kPassword).Enable(apply);
  Control<platform::CheckBox>(controls::kShowPassword).Enable(apply);
}

void SplitJobPage::OnShowPasswordClicked() {
  // The password is masked whenever Show Password is unticked.
  Control<platform::Edit>(controls::kPassword)
      .SetPasswordMasked(!Control<platform::CheckBox>(controls::kShowPassword).IsChecked());
}

void SplitJobPage::OnAddToProfileClicked() {
  Control<platform::ComboBox>(controls::kProfile)
      .Enable(Control<platform::CheckBox>(controls::kAddToProfile).IsChecked());
}

void SplitJobPage::OnPasswordInfoClicked() { RestateInformation(ids_.password_info); }

void SplitJobPage::OnEncryptionInfoClicked() { RestateInformation(ids_.encryption_info); }

void SplitJobPage::OnProfileInfoClicked() { RestateInformation(ids_.profile_info); }

void SplitJobPage::ShowResults(const QString& output_dir, const QStringList& files,
                               const engines::JobOutcome& outcome) const {
  // Made and destroyed on the UI thread, where the widgets its link label watches live.
  // Run from the worker, the dialog waits for any question still open on the page (Stop,
  // please wait) and so never covers it; it runs on the UI thread.
  auto results =
      platform::OnUiThread([] { return std::make_unique<CPomtrixNewPSTFilesDlg>(nullptr); });
  // The guard destroys the dialog on the UI thread, including when DoModal or the setters throw.
  const auto destroy = qScopeGuard([&] { platform::OnUiThread([&] { results.reset(); }); });
  results->SetOutputFiles(output_dir, files);
  results->SetOutcome(outcome);
  results->DoModal();
}

// Any nonzero value counts as running, so a clear from Stop or EndJobThread is seen at the
// engine's next poll.
bool SplitJobPage::JobSide::IsRunning() const { return page_.m_bRunning != 0; }

bool SplitJobPage::JobSide::IsClosing() const { return page_.IsClosing(); }

void SplitJobPage::JobSide::ShowStatus(engines::ProgressLine line) {
  page_.StatusText(line).Show();
  // A newly shown line starts blank, so text from the last job is not shown again.
  page_.StatusText(line).SetText(QString());
}

void SplitJobPage::JobSide::SetStatus(engines::ProgressLine line, const QString& text) {
  page_.StatusText(line).SetText(text);
}

void SplitJobPage::JobSide::ShowBar(engines::ProgressLine line, bool shown) {
  page_.ProgressBarOf(line).Show(shown);
}

void SplitJobPage::JobSide::SetBarRange(engines::ProgressLine line, int maximum) {
  // The position goes to 0 before the range changes, so it lies inside the new range 0..maximum.
  page_.ProgressBarOf(line).SetPosition(0);
  page_.ProgressBarOf(line).SetRange(0, maximum);
}

void SplitJobPage::JobSide::SetBarPosition(engines::ProgressLine line, int position) {
  page_.ProgressBarOf(line).SetPosition(position);
}

void SplitJobPage::JobSide::ShowMessage(const QString& text) { page_.ShowMessage(text); }

// The engine's own end of the job runs the same EndSplitUI, including the COM end on the worker.
void SplitJobPage::JobSide::EndRunningState() { page_.EndSplitUI(); }

void SplitJobPage::JobSide::ShowResults(const QString& output_dir, const QStringList& files,
                                        const engines::JobOutcome& outcome) {
  page_.ShowResults(output_dir, files, outcome);
}

// Calls the concrete page's Home handler, whose main page replaces this one.
void SplitJobPage::JobSide::ReturnToMainPage() { page_.OnHomeClicked(); }
