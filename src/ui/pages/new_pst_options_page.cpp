/*
 * Holds the destination, password, ANSI/Unicode, encryption and Outlook-profile controls of a page
 * that makes new PST files, and runs that page's job on a worker thread. The constructor wires the
 * click handlers, but SetUpNewPstOptions caches the control pointers those handlers and the
 * readers dereference, so it must run before any of them. ReadDestination, ReadPassword and the
 * Chosen* readers turn control state into job inputs, showing a message and returning false on bad
 * input. StartJobThread, WaitForJobThread and EndJobThread keep at most one worker alive;
 * m_bWorkerDone is raised when the job returns and is polled while the UI thread keeps serving
 * events.
 */
#include "ui/pages/new_pst_options_page.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "engines/output_options.h"
#include "platform/platform.h"

NewPstOptionsPage::NewPstOptionsPage(const platform::DialogTemplate& dialog_template,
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

// Applies the starting state after caching the controls: Unicode unless the shared PST type is
// ANSI, the given encryption rows in order with row 0 selected, password off and masked, profiles
// filled, and Add to profile ticked with its list enabled.
void NewPstOptionsPage::SetUpNewPstOptions(std::initializer_list<const char*> encryption_rows) {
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

  // Selecting Unicode first leaves exactly one radio checked before the ANSI case may override it.
  OnUnicodeClicked();
  if (theApp.m_nPstType == PstType::Ansi) OnAnsiClicked();
  int row = 0;
  for (const char* text : encryption_rows)
    m_comboEncryption->InsertString(row++, QString::fromUtf8(text));
  m_comboEncryption->SetCurrentSelection(0);
  m_checkApplyPassword->SetChecked(false);
  // Each handler call after a SetChecked brings the dependent controls in line with the box's new
  // state, so the password edit and Show box start disabled here.
  OnApplyPasswordClicked();
  m_checkShowPassword->SetChecked(false);
  OnShowPasswordClicked();
  FillProfiles();
  m_checkAddToProfile->SetChecked(true);
  OnAddToProfileClicked();
}

// Rows are appended to whatever the list already holds; the first row equal to the shared default
// profile ignoring case is selected (default "outlook" picks a row "Outlook"), and with no match
// the selection is set to -1.
void NewPstOptionsPage::FillProfiles() {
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

void NewPstOptionsPage::SetNewPstOptionsEnabled(bool enabled) {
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

// The edit's text is written to `destination` even when refused; an empty text, or a path that
// does not exist, fails with a message.
bool NewPstOptionsPage::ReadDestination(QString* destination) const {
  *destination = m_editDestination->Text();
  if (!destination->isEmpty() && QFileInfo::exists(*destination)) return true;
  ShowMessage(QStringLiteral("Please select valid destination path to save new PST files."));
  return false;
}

// An unticked Apply Password yields "" and succeeds; a ticked box with an empty edit is refused,
// so "" here always means no password.
bool NewPstOptionsPage::ReadPassword(QString* password) const {
  password->clear();
  if (!m_checkApplyPassword->IsChecked()) return true;
  *password = m_editPassword->Text();
  if (!password->isEmpty()) return true;
  ShowMessage(QStringLiteral("Please enter password for new PST files."));
  return false;
}

// The format number comes from the engines from the ANSI choice and the source size text, so the
// page itself holds no format numbers.
int NewPstOptionsPage::ChosenStoreFormat(const QString& source_size_text) const {
  return engines::StoreFormatFor(m_radioAnsi->IsChecked(), source_size_text);
}

// The encryption is looked up from the selected row's text, so the rows given to
// SetUpNewPstOptions must use the texts the engines know.
int NewPstOptionsPage::ChosenEncryption() const {
  return engines::EncryptionForRowText(m_comboEncryption->CurrentText());
}

// An empty string means no profile was asked for.
QString NewPstOptionsPage::ChosenProfile() const {
  return m_checkAddToProfile->IsChecked() ? m_comboProfiles->CurrentText() : QString();
}

// Waiting first keeps one worker at a time; the flag is cleared before the start so the next wait
// cannot see the previous job's true. MarkDone's destructor raises the flag when the job returns,
// and also when it leaves by an exception.
void NewPstOptionsPage::StartJobThread(std::function<void()> job) {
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

// m_bClosing is raised before waiting, and the wait returns only after the worker has been joined.
void NewPstOptionsPage::EndJobThread() {
  m_bClosing = true;
  WaitForJobThread();
}

// A thread that is not joinable (none started, or already joined) returns at once; otherwise
// events are served in passes of up to 10 ms until the flag rises, and only then is the thread
// joined.
void NewPstOptionsPage::WaitForJobThread() {
  if (!m_worker.joinable()) return;
  // The worker's steps may wait for this (the UI) thread, so it is served
  // until the worker has returned; the user's input waits meanwhile.
  while (!m_bWorkerDone) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  m_worker.join();
}

// Only a non-empty answer naming an existing directory replaces the edit text, so cancelling the
// folder prompt leaves the destination as it was.
void NewPstOptionsPage::OnBrowseClicked() {
  const QString trimmed = platform::AskFolder(this, browse_title_).trimmed();
  if (!trimmed.isEmpty() && QFileInfo(trimmed).isDir()) m_editDestination->SetText(trimmed);
}

// Both radios are set explicitly, so exactly one stays checked.
void NewPstOptionsPage::OnAnsiClicked() {
  m_radioAnsi->SetChecked(true);
  m_radioUnicode->SetChecked(false);
}

void NewPstOptionsPage::OnUnicodeClicked() {
  m_radioUnicode->SetChecked(true);
  m_radioAnsi->SetChecked(false);
}

void NewPstOptionsPage::OnApplyPasswordClicked() {
  const bool apply = m_checkApplyPassword->IsChecked();
  m_editPassword->Enable(apply);
  m_checkShowPassword->Enable(apply);
}

// Text is masked while the Show box is unticked.
void NewPstOptionsPage::OnShowPasswordClicked() {
  m_editPassword->SetPasswordMasked(!m_checkShowPassword->IsChecked());
}

void NewPstOptionsPage::OnAddToProfileClicked() {
  m_comboProfiles->Enable(m_checkAddToProfile->IsChecked());
}
