#include "ui/pages/output_option_page.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "com/apartment.h"
#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/output_option_template.h"
#include "ui/controls/path_link.h"

namespace {

namespace ids = res::output_option;

const QString kRefusal = QStringLiteral("Please wait while PST Splitting process is in progress.");

// The information buttons and their explanations.
constexpr WizardDialog::InformationButton kInformation[] = {
    {ids::kPasswordInfo,
     "Select this option to apply password for all new pst files, same password will apply "
     "to all pst files."},
    {ids::kUnicodeInfo,
     "Select this option to make new PST files as UNICODE PST files, to support this option "
     "higher version of MS Outlook should be installed on the system."},
    {ids::kAnsiInfo,
     "Select this option to make new PST file as ANSI PST file, to support this option file "
     "size should be less than 2GB."},
    {ids::kProfileInfo,
     "Select this option to attach new PST file(s) in selected outlook profile."},
    {ids::kEncryptionInfo,
     "This is a special property of MS Outlook PST file, which create new PST file(s) in "
     "compressed mode.Compressable Encryption mode option encodes your .pst file in a format "
     "that allows compression, but the .pst file is compressed only if you have a compression "
     "program on your computer. Best Encryption option encodes your .pst file in a format that "
     "offers increased protection. If you have a disk-compression program, the .pst file can "
     "be compressed. No Encryption option does not encode your .pst file."},
};

}  // namespace

CPomtrixRIZIduduDesPathDlg::CPomtrixRIZIduduDesPathDlg(platform::Dialog* parent)
    : WizardDialog(ids::Template(), parent) {
  OnClicked(ids::kHelpMenu, [this] {
    if (!RefuseWhileRunning()) WizardDialog::OnHelpMenuClicked(ids::kHelpMenu);
  });
  OnClicked(ids::kHome, [this] { OnHomeClicked(); });
  OnClicked(ids::kBack, [this] { OnBackClicked(); });
  OnClicked(ids::kClose, [this] { OnCloseClicked(); });
  OnClicked(ids::kBrowse, [this] { OnBrowseClicked(); });
  OnClicked(ids::kSplit, [this] { OnSplitClicked(); });
  SetDefaultButton(ids::kSplit);
  OnClicked(ids::kAnsi, [this] { OnAnsiClicked(); });
  OnClicked(ids::kUnicode, [this] { OnUnicodeClicked(); });
  OnClicked(ids::kStop, [this] { OnStopClicked(); });
  OnClicked(ids::kApplyPassword, [this] { OnApplyPasswordClicked(); });
  OnClicked(ids::kShowPassword, [this] { OnShowPasswordClicked(); });
  OnClicked(ids::kAddToProfile, [this] { OnAddToProfileClicked(); });
  // A click on an information button sets its explanation again; nothing else.
  ConnectInformationButtons(kInformation);
}

CPomtrixRIZIduduDesPathDlg::~CPomtrixRIZIduduDesPathDlg() {
  // A job still running stops at its next poll and ends without results or a
  // return to the main page: the pages around this one may be going too. Its
  // boxes are answered at once, so it cannot wait for a user who is not asked.
  StartClosing();
  m_bRunning = 0;
  WaitForWorker();
}

void CPomtrixRIZIduduDesPathDlg::WaitForWorker() {
  if (!m_worker.joinable()) return;
  // The worker's steps may wait for this (the UI) thread, so it is served
  // until the worker has returned; the user's input waits meanwhile.
  while (!m_bWorkerDone) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  m_worker.join();
}

bool CPomtrixRIZIduduDesPathDlg::OnInitDialog() {
  SetUpFrame();
  SetUpControls();
  OnUnicodeClicked();
  if (theApp.m_nPstType == PstType::Ansi) OnAnsiClicked();
  m_comboEncryption->InsertString(0, QStringLiteral("No Encryption"));
  m_comboEncryption->InsertString(1, QStringLiteral("Compressed Encryption"));
  m_comboEncryption->InsertString(2, QStringLiteral("Best Encryption"));
  m_comboEncryption->SetCurrentSelection(0);

  m_strPstPath = theApp.m_strPstPath;
  SetUpPathLink(m_labelPath, Control<platform::StaticText>(ids::kSourceLink), m_strPstPath);
  OnLinkLabelClicked(window(), [this] { OnPathLinkClicked(); });

  m_progressFolders->Hide();
  m_staticWait->Hide();
  m_staticFolderStatus->Hide();
  m_progressItems->Hide();
  m_staticItemStatus->Hide();
  m_btnStop->Hide();
  m_progressFolders->SetPosition(0);
  m_progressItems->SetPosition(0);

  m_checkApplyPassword->SetChecked(false);
  OnApplyPasswordClicked();
  m_checkShowPassword->SetChecked(false);
  OnShowPasswordClicked();
  FillProfiles();
  m_checkAddToProfile->SetChecked(true);
  OnAddToProfileClicked();
  CopySharedState();
  return true;
}

void CPomtrixRIZIduduDesPathDlg::SetUpControls() {
  m_editDestination = &Control<platform::Edit>(ids::kDestination);
  m_btnBrowse = &Control<platform::PushButton>(ids::kBrowse);
  m_checkApplyPassword = &Control<platform::CheckBox>(ids::kApplyPassword);
  m_editPassword = &Control<platform::Edit>(ids::kPassword);
  m_checkShowPassword = &Control<platform::CheckBox>(ids::kShowPassword);
  m_radioUnicode = &Control<platform::RadioButton>(ids::kUnicode);
  m_radioAnsi = &Control<platform::RadioButton>(ids::kAnsi);
  m_comboEncryption = &Control<platform::ComboBox>(ids::kEncryption);
  m_checkAddToProfile = &Control<platform::CheckBox>(ids::kAddToProfile);
  m_comboProfiles = &Control<platform::ComboBox>(ids::kProfile);
  m_staticFolderStatus = &Control<platform::StaticText>(ids::kFolderStatus);
  m_progressFolders = &Control<platform::ProgressBar>(ids::kFolderProgress);
  m_staticItemStatus = &Control<platform::StaticText>(ids::kItemStatus);
  m_progressItems = &Control<platform::ProgressBar>(ids::kItemProgress);
  m_btnStop = &Control<platform::PushButton>(ids::kStop);
  m_staticWait = &Control<platform::StaticText>(ids::kWaitText);
  m_btnBack = &Control<platform::PushButton>(ids::kBack);
  m_btnSplit = &Control<platform::PushButton>(ids::kSplit);
  m_btnClose = &Control<platform::PushButton>(ids::kClose);
  m_btnHome = &Control<platform::PushButton>(ids::kHome);

  SetUpHelpMenuButton(ids::kHelpMenu);
  SetUpButton(ids::kBrowse, ids::kImageBrowse, ids::kImageBrowseHot,
              QStringLiteral("Click open folder button to select destination path to save new "
                             "PST files."));
  SetUpButton(ids::kStop, ids::kImageStop, ids::kImageStopHot,
              QStringLiteral("Click Stop button to stop the running process."));
  SetUpButton(ids::kBack, res::kImageBack, res::kImageBackHot,
              QStringLiteral("Click back to get on the previous page"));
  SetUpButton(ids::kClose, res::kImageClose, res::kImageCloseHot,
              QStringLiteral("Close the application"));
  m_btnSplit->SetToolTip(QStringLiteral("Click Split PST file button to start splitting process."));
  m_btnHome->SetToolTip(QStringLiteral("Click home to get on the home page of the software"));
  SetUpInformationButtons(kInformation);
}

void CPomtrixRIZIduduDesPathDlg::FillProfiles() {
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

void CPomtrixRIZIduduDesPathDlg::CopySharedState() {
  m_strPstPassword = theApp.m_strPstPassword;
  m_strPstSize = theApp.m_strPstSize;
  m_arrSelectedFolders = theApp.m_arrSelectedFolders;
  m_arrSelectedSenders = theApp.m_arrSelectedSenders;
  m_nSplitMode = theApp.m_nSplitMode;
}

void CPomtrixRIZIduduDesPathDlg::BeginSplitUI() {
  m_bRunning = 1;
  m_staticWait->Show();
  m_btnHome->Enable(false);
  m_btnBack->Enable(false);
  m_btnClose->Enable(false);
  m_btnSplit->Enable(false);
  m_btnStop->Show();
  SetInputsEnabled(false);
  m_staticFolderStatus->Show();
  m_staticItemStatus->Show();
}

void CPomtrixRIZIduduDesPathDlg::EndSplitUI() {
  com::Uninitialize();
  m_bRunning = 0;
  m_btnHome->Enable();
  m_btnBack->Enable();
  m_btnClose->Enable();
  m_btnSplit->Enable();
  m_btnStop->Hide();
  SetInputsEnabled(true);
  m_staticWait->Hide();
  m_staticFolderStatus->Hide();
  m_staticItemStatus->Hide();
  m_progressFolders->Hide();
  m_progressFolders->SetPosition(0);
  m_progressItems->Hide();
  m_progressItems->SetPosition(0);
}

void CPomtrixRIZIduduDesPathDlg::SetInputsEnabled(bool enabled) {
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

void CPomtrixRIZIduduDesPathDlg::OnSplitClicked() {
  unsigned (*proc)(CPomtrixRIZIduduDesPathDlg*) = nullptr;
  switch (m_nSplitMode) {
    case SplitMode::ByDateRange:
      proc = &SplitByDateRangeThreadProc;
      break;
    case SplitMode::BySender:
      proc = &SplitBySenderThreadProc;
      break;
    case SplitMode::SinglePst:
      proc = &SplitToSinglePstThreadProc;
      break;
    case SplitMode::SeparateFolders:
      proc = &SplitSeparateFoldersThreadProc;
      break;
    default:
      return;
  }
  platform::WaitCursor wait;
  // Split stays disabled from the click on, so a second click cannot start a
  // second job before the first one has switched the page to its running state.
  m_btnSplit->Enable(false);
  WaitForWorker();  // the last job has ended; its thread may be on its way out
  m_bWorkerDone = false;
  m_worker = platform::StartWorkerThread(this, [this, proc] {
    struct MarkDone {
      std::atomic<bool>& done;
      ~MarkDone() { done = true; }
    } mark_done{m_bWorkerDone};
    proc(this);
  });
}

void CPomtrixRIZIduduDesPathDlg::OnStopClicked() {
  if (m_bRunning != 1) return;
  if (AskYesNo(QStringLiteral("Are you sure to stop the splitting process of PST file?"),
               platform::MessageIcon::kInformation))
    m_bRunning = 0;
}

bool CPomtrixRIZIduduDesPathDlg::RefuseWhileRunning() {
  return RefuseWhileBusy(m_bRunning == 1, kRefusal);
}

void CPomtrixRIZIduduDesPathDlg::OnHomeClicked() {
  if (RefuseWhileRunning()) return;
  const bool via_mode_page =
      m_nSplitMode == SplitMode::ByDateRange || m_nSplitMode == SplitMode::BySender;
  const bool via_split_option =
      m_nSplitMode == SplitMode::SinglePst || m_nSplitMode == SplitMode::SeparateFolders;
  if (via_mode_page)
    ReturnToMainPage(4);
  else if (via_split_option)
    ReturnToMainPage(3);
  else
    EndDialog(platform::kIdOk);
}

void CPomtrixRIZIduduDesPathDlg::OnBackClicked() {
  if (!RefuseWhileRunning()) WizardDialog::OnBackClicked();
}

void CPomtrixRIZIduduDesPathDlg::OnCloseClicked() {
  if (!RefuseWhileRunning()) WizardDialog::OnCloseClicked();
}

void CPomtrixRIZIduduDesPathDlg::OnBrowseClicked() {
  const QString trimmed =
      platform::AskFolder(this, QStringLiteral("Select location to select PST file(s).")).trimmed();
  if (!trimmed.isEmpty() && QFileInfo(trimmed).isDir()) m_editDestination->SetText(trimmed);
}

void CPomtrixRIZIduduDesPathDlg::OnAnsiClicked() {
  m_radioAnsi->SetChecked(true);
  m_radioUnicode->SetChecked(false);
}

void CPomtrixRIZIduduDesPathDlg::OnUnicodeClicked() {
  m_radioUnicode->SetChecked(true);
  m_radioAnsi->SetChecked(false);
}

void CPomtrixRIZIduduDesPathDlg::OnApplyPasswordClicked() {
  const bool apply = m_checkApplyPassword->IsChecked();
  m_editPassword->Enable(apply);
  m_checkShowPassword->Enable(apply);
}

void CPomtrixRIZIduduDesPathDlg::OnShowPasswordClicked() {
  m_editPassword->SetPasswordMasked(!m_checkShowPassword->IsChecked());
}

void CPomtrixRIZIduduDesPathDlg::OnAddToProfileClicked() {
  m_comboProfiles->Enable(m_checkAddToProfile->IsChecked());
}

void CPomtrixRIZIduduDesPathDlg::OnPathLinkClicked() { ShowPathLinkTarget(m_labelPath); }
