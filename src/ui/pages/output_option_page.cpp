/*
 * Drives the output-option page: it sets up the new-PST options, hides the progress controls until
 * a job runs, and maps the split mode chosen earlier to one of four thread procedures. At init,
 * the source path, password, size, selected folders, selected senders and split mode are copied
 * from the shared application state into the page, and Source hands those copies to the job. Split
 * starts the mode's procedure through StartJob, Stop asks for confirmation and clears m_bRunning,
 * and Home and Help are refused while a job runs. The destructor waits for the worker, because the
 * job calls back into this page.
 */
#include "ui/pages/output_option_page.h"

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/output_option_template.h"
#include "ui/controls/path_link.h"

namespace {

namespace ids = res::output_option;

// These ids give the job frame the controls it manages, among them the Stop button and the
// information buttons.
constexpr SplitJobPage::Ids kJobIds{.encryption = ids::kEncryption,
                                    .password_info = ids::kPasswordInfo,
                                    .encryption_info = ids::kEncryptionInfo,
                                    .profile_info = ids::kProfileInfo,
                                    .stop = ids::kStop};

// The encryption list in its order; each row gives what its text names.
constexpr engines::EncryptionRow kEncryptionRows[] = {
    {"No Encryption", engines::kEncryptionNone},
    {"Compressed Encryption", engines::kEncryptionCompressible},
    {"Best Encryption", engines::kEncryptionHigh},
};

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

// The two texts passed on are the folder prompt's title and the wait text shown during a job.
CPomtrixRIZIduduDesPathDlg::CPomtrixRIZIduduDesPathDlg(platform::Dialog* parent)
    : SplitJobPage(ids::Template(), parent, kJobIds,
                   QStringLiteral("Select location to select PST file(s)."),
                   QStringLiteral("Please wait while PST Splitting process is in progress.")) {
  OnClicked(ids::kHelpMenu, [this] {
    // Help opens only when RefuseWhileRunning returns false, that is, when no job is running.
    if (!RefuseWhileRunning()) WizardDialog::OnHelpMenuClicked(ids::kHelpMenu);
  });
  OnClicked(ids::kSplit, [this] { OnSplitClicked(); });
  OnClicked(ids::kStop, [this] { OnStopClicked(); });
  OnClicked(ids::kUnicodeInfo, [this] { OnUnicodeInfoClicked(); });
  OnClicked(ids::kAnsiInfo, [this] { OnAnsiInfoClicked(); });
}

// Waiting for the worker here keeps the page's controls and fields alive for as long as the job
// may still use them.
CPomtrixRIZIduduDesPathDlg::~CPomtrixRIZIduduDesPathDlg() { EndJobThread(); }

// Order matters: the frame, then the cached progress and status controls, then the new-PST options
// that cache their own controls, and only then the path link and the hiding steps that use them.
bool CPomtrixRIZIduduDesPathDlg::OnInitDialog() {
  SetUpFrame();
  SetUpControls();
  SetUpNewPstOptions(kEncryptionRows);

  // The path is copied before SetUpPathLink, because the link shows m_strPstPath.
  m_strPstPath = theApp.m_strPstPath;
  SetUpPathLink(m_labelPath, Control<platform::StaticText>(ids::kSourceLink), m_strPstPath);
  OnLinkLabelClicked(window(), [this] { OnPathLinkClicked(); });

  m_progressFolders->Hide();
  Control<platform::StaticText>(ids::kWaitText).Hide();
  m_staticFolderStatus->Hide();
  m_progressItems->Hide();
  m_staticItemStatus->Hide();
  Control<platform::PushButton>(ids::kStop).Hide();
  // Both bars restart at 0, so a job begins from an empty bar.
  m_progressFolders->SetPosition(0);
  m_progressItems->SetPosition(0);
  // From here on, the job reads the page's copies, so changes to the shared state after the page
  // opens do not reach it.
  CopySharedState();
  return true;
}

void CPomtrixRIZIduduDesPathDlg::SetUpControls() {
  m_staticFolderStatus = &Control<platform::StaticText>(ids::kFolderStatus);
  m_progressFolders = &Control<platform::ProgressBar>(ids::kFolderProgress);
  m_staticItemStatus = &Control<platform::StaticText>(ids::kItemStatus);
  m_progressItems = &Control<platform::ProgressBar>(ids::kItemProgress);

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
  Control<platform::PushButton>(ids::kSplit)
      .SetToolTip(QStringLiteral("Click Split PST file button to start splitting process."));
  Control<platform::PushButton>(ids::kHome)
      .SetToolTip(QStringLiteral("Click home to get on the home page of the software"));
  SetUpInformationButtons(kInformation);
}

void CPomtrixRIZIduduDesPathDlg::CopySharedState() {
  m_strPstPassword = theApp.m_strPstPassword;
  m_strPstSize = theApp.m_strPstSize;
  m_arrSelectedFolders = theApp.m_arrSelectedFolders;
  m_arrSelectedSenders = theApp.m_arrSelectedSenders;
  m_nSplitMode = theApp.m_nSplitMode;
}

// Any line other than kFolder maps to the item status text; ProgressBarOf below splits the lines
// the same way.
platform::StaticText& CPomtrixRIZIduduDesPathDlg::StatusText(engines::ProgressLine line) const {
  return line == engines::ProgressLine::kFolder ? *m_staticFolderStatus : *m_staticItemStatus;
}

platform::ProgressBar& CPomtrixRIZIduduDesPathDlg::ProgressBarOf(engines::ProgressLine line) const {
  return line == engines::ProgressLine::kFolder ? *m_progressFolders : *m_progressItems;
}

// A split mode outside the four known ones returns without starting a job. The chosen procedure's
// return value is dropped inside the lambda.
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
  StartJob([this, proc] { proc(this); });
}

// Only a running job (m_bRunning exactly 1) can be stopped; after a Yes, clearing m_bRunning is
// the whole stop request made here.
void CPomtrixRIZIduduDesPathDlg::OnStopClicked() {
  if (m_bRunning != 1) return;
  if (AskYesNo(QStringLiteral("Are you sure to stop the splitting process of PST file?"),
               platform::MessageIcon::kInformation))
    m_bRunning = 0;
}

// Refused while a job runs. Date-range and sender modes return with ReturnToMainPage(4),
// single-PST and separate-folder modes with ReturnToMainPage(3), and any other mode ends the
// dialog with OK.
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

void CPomtrixRIZIduduDesPathDlg::OnPathLinkClicked() { ShowPathLinkTarget(m_labelPath); }

// The Unicode and ANSI information buttons get their own handlers, which call RestateInformation
// with their ids.
void CPomtrixRIZIduduDesPathDlg::OnUnicodeInfoClicked() { RestateInformation(ids::kUnicodeInfo); }

void CPomtrixRIZIduduDesPathDlg::OnAnsiInfoClicked() { RestateInformation(ids::kAnsiInfo); }
