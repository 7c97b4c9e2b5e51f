#include "ui/pages/size_page.h"

#include <QSet>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "com/apartment.h"
#include "engines/size_limit.h"
#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/size_template.h"

namespace {

namespace ids = res::size;

const QString kRefusal = QStringLiteral("Please wait while PST split process is running.");

constexpr SplitJobPage::Ids kNewPstIds{.encryption = ids::kEncryption};

// The information buttons and their explanations.
constexpr WizardDialog::InformationButton kInformation[] = {
    {ids::kEncryptionInfo,
     "This is a special property of MS Outlook PST file, which create new PST file(s) in "
     "compressed mode.Compressable Encryption mode option encodes your .pst file in a format "
     "that allows compression, but the .pst file is compressed only if you have a compression "
     "program on your computer. Best Encryption option encodes your .pst file in a format that "
     "offers increased protection. If you have a disk-compression program, the .pst file can "
     "be compressed. No Encryption option does not encode your .pst file."},
    {ids::kPasswordInfo,
     "Select this option to apply password for all new pst files, same password will apply "
     "to all pst files."},
    {ids::kProfileInfo,
     "Select this option to attach new PST file(s) in selected outlook profile."},
};

}  // namespace

CPomtrixSplitPSTBySizeDlg::CPomtrixSplitPSTBySizeDlg(platform::Dialog* parent)
    : SplitJobPage(ids::Template(), parent, kNewPstIds,
                        QStringLiteral("Select location to save new PST file(s).")) {
  OnClicked(ids::kHelpMenu, [this] { OnHelpMenuClicked(ids::kHelpMenu); });
  OnClicked(ids::kHome, [this] { OnHomeClicked(); });
  OnClicked(ids::kBack, [this] { OnBackClicked(); });
  OnClicked(ids::kClose, [this] { OnCloseClicked(); });
  OnClicked(ids::kSplit, [this] { OnSplitClicked(); });
  OnClicked(ids::kStop, [this] { OnStopClicked(); });
  ConnectInformationButtons(kInformation);
}

CPomtrixSplitPSTBySizeDlg::~CPomtrixSplitPSTBySizeDlg() {
  // A job still running stops at its next poll and ends without results or a
  // return to the main page: the pages around this one may be going too.
  m_bRunning = 0;
  EndJobThread();
}

bool CPomtrixSplitPSTBySizeDlg::OnInitDialog() {
  SetUpFrame();
  SetUpControls();
  m_comboUnit->InsertString(0, QStringLiteral("MB"));
  m_comboUnit->InsertString(1, QStringLiteral("GB"));
  m_comboUnit->SetCurrentSelection(0);
  m_progress->Hide();
  m_progress->SetPosition(0);
  m_staticStatus->Hide();
  m_staticWait->Hide();
  SetUpNewPstOptions({"Compressible Encryption", "Best Encryption", "No Encryption"});
  m_arrSelectedFolders = theApp.m_arrSelectedFolders;
  m_nTotalItems = SelectedItemCount();
  return true;
}

int CPomtrixSplitPSTBySizeDlg::SelectedItemCount() const {
  const QSet<QString> selected(m_arrSelectedFolders.begin(), m_arrSelectedFolders.end());
  int total = 0;
  for (const PstFolderInfo& folder : theApp.m_vecFolders)
    if (selected.contains(folder.strPath)) total += folder.nItemCount;
  return total;
}

platform::StaticText& CPomtrixSplitPSTBySizeDlg::StatusText(engines::ProgressLine) const {
  return *m_staticStatus;  // one progress line
}

platform::ProgressBar& CPomtrixSplitPSTBySizeDlg::ProgressBarOf(engines::ProgressLine) const {
  return *m_progress;
}

void CPomtrixSplitPSTBySizeDlg::SetUpControls() {
  m_editSize = &Control<platform::Edit>(ids::kSize);
  m_comboUnit = &Control<platform::ComboBox>(ids::kUnit);
  m_staticStatus = &Control<platform::StaticText>(ids::kStatus);
  m_progress = &Control<platform::ProgressBar>(ids::kProgress);
  m_btnStop = &Control<platform::PushButton>(ids::kStop);
  m_staticWait = &Control<platform::StaticText>(ids::kWaitText);
  m_btnBack = &Control<platform::PushButton>(ids::kBack);
  m_btnSplit = &Control<platform::PushButton>(ids::kSplit);
  m_btnClose = &Control<platform::PushButton>(ids::kClose);
  m_btnHome = &Control<platform::PushButton>(ids::kHome);

  SetUpHelpMenuButton(ids::kHelpMenu);
  SetUpButton(ids::kClose, res::kImageClose, res::kImageCloseHot,
              QStringLiteral("Close the application"));
  m_btnSplit->SetToolTip(QStringLiteral("Click Split PST file button to start splitting process."));
  SetUpButton(ids::kBack, res::kImageBack, res::kImageBackHot,
              QStringLiteral("Click back to get on the previous page"));
  m_btnHome->SetToolTip(QStringLiteral("Click home to get on the home page of the software"));
  Control<platform::PushButton>(ids::kBrowse)
      .SetToolTip(QStringLiteral(
          "Click open folder button to select destination path to save new PST files."));
  m_btnStop->SetToolTip(QStringLiteral("Click Stop button to stop the running process."));
  m_btnStop->Hide();
  SetUpInformationButtons(kInformation);
}

void CPomtrixSplitPSTBySizeDlg::BeginSplitUI() {
  m_bRunning = 1;
  m_staticWait->Show();
  m_btnHome->Enable(false);
  m_btnBack->Enable(false);
  m_btnClose->Enable(false);
  m_btnSplit->Enable(false);
  m_btnStop->Show();
  SetInputsEnabled(false);
  m_staticStatus->Show();
}

void CPomtrixSplitPSTBySizeDlg::EndSplitUI() {
  com::Uninitialize();
  m_bRunning = 0;
  m_btnHome->Enable();
  m_btnBack->Enable();
  m_btnClose->Enable();
  m_btnSplit->Enable();
  m_btnStop->Hide();
  SetInputsEnabled(true);
  m_staticWait->Hide();
  m_staticStatus->Hide();
  m_progress->Hide();
  m_progress->SetPosition(0);
}

void CPomtrixSplitPSTBySizeDlg::SetInputsEnabled(bool enabled) {
  m_comboUnit->Enable(enabled);
  m_editSize->Enable(enabled);
  SetNewPstOptionsEnabled(enabled);
}

void CPomtrixSplitPSTBySizeDlg::OnSplitClicked() {
  platform::WaitCursor wait;
  // Split stays disabled from the click on, so a second click cannot start a
  // second job before the first one has switched the page to its running state.
  m_btnSplit->Enable(false);
  StartJobThread([this] { SplitBySizeThreadProc(this); });
}

void CPomtrixSplitPSTBySizeDlg::OnStopClicked() {
  if (m_bRunning != 1) return;
  if (AskYesNo(QStringLiteral("Are you sure to stop the running process?"))) m_bRunning = 0;
}

bool CPomtrixSplitPSTBySizeDlg::RefuseWhileRunning() {
  return RefuseWhileBusy(m_bRunning == 1, kRefusal);
}

void CPomtrixSplitPSTBySizeDlg::OnHomeClicked() {
  if (RefuseWhileRunning()) return;
  ReturnToMainPage(3);  // split-option page, file-information page, main page
}

void CPomtrixSplitPSTBySizeDlg::OnBackClicked() {
  if (!RefuseWhileRunning()) WizardDialog::OnBackClicked();
}

void CPomtrixSplitPSTBySizeDlg::OnCloseClicked() {
  if (!RefuseWhileRunning()) WizardDialog::OnCloseClicked();
}

