/*
 * Sets up the size page of the split by size on top of SplitJobPage, which is given the ids of the
 * controls it shares. The page adds its unit list, its single progress line, the new-PST options
 * with three encryption rows, and its information buttons. Split hands the size worker to
 * StartJob; Stop clears m_bRunning after the user confirms; the destructor calls EndJobThread. As
 * the page opens, it copies the selected folders from the application and adds up their item
 * counts as the job's item total.
 */
#include "ui/pages/size_page.h"

#include <QSet>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/size_template.h"

namespace {

namespace ids = res::size;

// The ids of the controls that SplitJobPage handles itself, taken from this page's template.
constexpr SplitJobPage::Ids kJobIds{.encryption = ids::kEncryption,
                                    .password_info = ids::kPasswordInfo,
                                    .encryption_info = ids::kEncryptionInfo,
                                    .profile_info = ids::kProfileInfo,
                                    .stop = ids::kStop};

// The encryption list in its order; each row gives what its text names.
constexpr engines::EncryptionRow kEncryptionRows[] = {
    {"Compressible Encryption", engines::kEncryptionCompressible},
    {"Best Encryption", engines::kEncryptionHigh},
    {"No Encryption", engines::kEncryptionNone},
};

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
    : SplitJobPage(ids::Template(), parent, kJobIds,
                   QStringLiteral("Select location to save new PST file(s)."),
                   QStringLiteral("Please wait while PST split process is running.")) {
  // Help is not refused while a job runs.
  OnClicked(ids::kHelpMenu, [this] { OnHelpMenuClicked(ids::kHelpMenu); });
  // Split goes through StartJob; the lambda passes this page to SplitBySizeThreadProc.
  OnClicked(ids::kSplit, [this] { StartJob([this] { SplitBySizeThreadProc(this); }); });
  OnClicked(ids::kStop, [this] { OnStopClicked(); });
}

// EndJobThread is called while the page's members still exist.
CPomtrixSplitPSTBySizeDlg::~CPomtrixSplitPSTBySizeDlg() { EndJobThread(); }

bool CPomtrixSplitPSTBySizeDlg::OnInitDialog() {
  SetUpFrame();
  SetUpControls();
  m_comboUnit->InsertString(0, QStringLiteral("MB"));
  m_comboUnit->InsertString(1, QStringLiteral("GB"));
  // Row 0, MB, is the default unit.
  m_comboUnit->SetCurrentSelection(0);
  m_progress->Hide();
  m_progress->SetPosition(0);
  m_staticStatus->Hide();
  Control<platform::StaticText>(ids::kWaitText).Hide();
  // The encryption rows are given in list order, so Compressible comes first and No Encryption
  // last.
  SetUpNewPstOptions(kEncryptionRows);
  // The copy must come before CountItemsRecursive, which reads m_arrSelectedFolders.
  m_arrSelectedFolders = theApp.m_arrSelectedFolders;
  m_nTotalItems = CountItemsRecursive();
  return true;
}

void CPomtrixSplitPSTBySizeDlg::SetUpControls() {
  m_editSize = &Control<platform::Edit>(ids::kSize);
  m_comboUnit = &Control<platform::ComboBox>(ids::kUnit);
  m_staticStatus = &Control<platform::StaticText>(ids::kStatus);
  m_progress = &Control<platform::ProgressBar>(ids::kProgress);

  SetUpHelpMenuButton(ids::kHelpMenu);
  SetUpButton(ids::kClose, res::kImageClose, res::kImageCloseHot,
              QStringLiteral("Close the application"));
  Control<platform::PushButton>(ids::kSplit)
      .SetToolTip(QStringLiteral("Click Split PST file button to start splitting process."));
  SetUpButton(ids::kBack, res::kImageBack, res::kImageBackHot,
              QStringLiteral("Click back to get on the previous page"));
  Control<platform::PushButton>(ids::kHome)
      .SetToolTip(QStringLiteral("Click home to get on the home page of the software"));
  Control<platform::PushButton>(ids::kBrowse)
      .SetToolTip(QStringLiteral(
          "Click open folder button to select destination path to save new PST files."));
  auto& stop = Control<platform::PushButton>(ids::kStop);
  stop.SetToolTip(QStringLiteral("Click Stop button to stop the running process."));
  stop.Hide();
  SetUpInformationButtons(kInformation);
}

int CPomtrixSplitPSTBySizeDlg::CountItemsRecursive() const {
  // The set makes each lookup quick and counts a duplicate selection once; for example, folders A
  // (10 items), B (5) and C (7) with A and C selected give 17.
  const QSet<QString> selected(m_arrSelectedFolders.begin(), m_arrSelectedFolders.end());
  int total = 0;
  for (const PstFolderInfo& folder : theApp.m_vecFolders)
    if (selected.contains(folder.strPath)) total += folder.nItemCount;
  return total;
}

platform::StaticText& CPomtrixSplitPSTBySizeDlg::StatusText(engines::ProgressLine) const {
  // The line is ignored: every progress line maps to the same status text, as with ProgressBarOf
  // below.
  return *m_staticStatus;  // one progress line
}

platform::ProgressBar& CPomtrixSplitPSTBySizeDlg::ProgressBarOf(engines::ProgressLine) const {
  return *m_progress;
}

void CPomtrixSplitPSTBySizeDlg::SetInputsEnabled(bool enabled) {
  m_comboUnit->Enable(enabled);
  m_editSize->Enable(enabled);
  // The page's own unit and size inputs are set first, then the base class's.
  SplitJobPage::SetInputsEnabled(enabled);
}

void CPomtrixSplitPSTBySizeDlg::OnStopClicked() {
  // Stop acts only during a run; answering no leaves the job running.
  if (m_bRunning != 1) return;
  if (AskYesNo(QStringLiteral("Are you sure to stop the running process?"))) m_bRunning = 0;
}

void CPomtrixSplitPSTBySizeDlg::OnHomeClicked() {
  if (RefuseWhileRunning()) return;
  ReturnToMainPage(3);  // split-option page, file-information page, main page
}
