/*
 * Runs the sender page of a split by sender: as the window initialises, it takes its running look
 * and starts the sender enumeration on a worker thread. The enumeration reports back through
 * IsRunning, SetItemTotal, AddSenders, ShowProgress and EndEnumerationUI; the calls that touch
 * controls run their bodies on the UI thread and return early once the window is gone. m_bRunning
 * is set to 1 before the worker starts and is cleared by Stop, the destructor or the end of the
 * enumeration. It gates Next, Back, Close and Home. Next stores the ticked addresses in the
 * application state and shows the output-option page.
 */
#include "ui/pages/sender_page.h"

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "engines/job_options.h"
#include "engines/sender_enumeration.h"
#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/sender_template.h"
#include "ui/pages/output_option_page.h"

namespace {

namespace ids = res::sender;

const QString kRefusal = QStringLiteral("Please wait while process is running");

}  // namespace

CPomtrixSplitPSTSenderMailIdDlg::CPomtrixSplitPSTSenderMailIdDlg(platform::Dialog* parent)
    : WizardDialog(ids::Template(), parent) {
  OnClicked(ids::kHelpMenu, [this] { OnHelpMenuClicked(ids::kHelpMenu); });
  OnClicked(ids::kHome, [this] { OnHomeClicked(); });
  OnClicked(ids::kBack, [this] { OnBackClicked(); });
  OnClicked(ids::kNext, [this] { OnNextClicked(); });
  OnClicked(ids::kClose, [this] { OnCloseClicked(); });
  OnClicked(ids::kStop, [this] { OnStopClicked(); });
}

CPomtrixSplitPSTSenderMailIdDlg::~CPomtrixSplitPSTSenderMailIdDlg() {
  // Boxes over the page are answered at once, so it cannot wait for a user who is not asked.
  StartClosing();
  // IsRunning turns false here, which lets the enumeration stop; Wait then holds the destructor
  // until the worker has returned, so the page is not destroyed under it.
  m_bRunning = 0;
  m_worker.Wait();
}

bool CPomtrixSplitPSTSenderMailIdDlg::OnInitDialog() {
  SetUpFrame();
  SetUpControls();
  m_listView->InsertColumn(0, QStringLiteral("Sender Name"), 250);
  m_listView->InsertColumn(1, QStringLiteral("Sender Email Address"), 400);
  m_listView->SetGridLines(true);
  m_listView->SetFullRowSelect(true);
  m_listView->SetCheckBoxes(true);
  m_listSenders.Attach(*m_listView);
  m_listSenders.Init();

  m_btnStop->SetToolTip(QStringLiteral("Click Stop button to stop the running process."));
  m_btnStop->Hide();
  m_progress->Hide();
  // The folder list is copied before the worker starts, and EnumerateSenders reads this copy, not
  // the application's.
  m_arrSelectedFolders = theApp.m_arrSelectedFolders;
  m_progress->SetPosition(0);
  // The range is set again once the enumeration reports its real total through SetItemTotal.
  m_progress->SetRange(0, m_nTotalMails);
  m_nDoneItems = 0;
  m_staticStatus->SetText(QStringLiteral("Please wait for the process......"));

  // Running before the worker starts, so no button can act in between.
  BeginEnumerationUI();
  m_worker.Start(this, [this] { EnumerateSendersThreadProc(this); });
  return true;
}

void CPomtrixSplitPSTSenderMailIdDlg::SetUpControls() {
  m_listView = &Control<platform::ListView>(ids::kSenderList);
  m_progress = &Control<platform::ProgressBar>(ids::kProgress);
  m_staticStatus = &Control<platform::StaticText>(ids::kStatus);
  m_staticPercent = &Control<platform::StaticText>(ids::kPercentage);
  m_btnStop = &Control<platform::PushButton>(ids::kStop);
  m_btnNext = &Control<platform::PushButton>(ids::kNext);
  m_btnBack = &Control<platform::PushButton>(ids::kBack);
  m_btnClose = &Control<platform::PushButton>(ids::kClose);
  m_btnHome = &Control<platform::PushButton>(ids::kHome);

  SetUpHelpMenuButton(ids::kHelpMenu);
  SetUpButton(ids::kNext, res::kImageNext, res::kImageNextHot,
              QStringLiteral("Click next to continue the PST split process."));
  SetUpButton(ids::kBack, res::kImageBack, res::kImageBackHot,
              QStringLiteral("Click back to get on the previous page"));
  SetUpButton(ids::kClose, res::kImageClose, res::kImageCloseHot,
              QStringLiteral("Close the application"));
  m_btnHome->SetToolTip(QStringLiteral("Click home to get on the home page of the software"));
}

unsigned CPomtrixSplitPSTSenderMailIdDlg::EnumerateSendersThreadProc(
    CPomtrixSplitPSTSenderMailIdDlg* page) {
  // Returns 1 however the enumeration ended, stopped or not.
  page->EnumerateSenders();
  return 1;
}

void CPomtrixSplitPSTSenderMailIdDlg::EnumerateSenders() {
  engines::JobOptions options;
  options.source_path = theApp.m_strPstPath;
  options.source_password = theApp.m_strPstPassword;
  options.selected_folders = m_arrSelectedFolders;
  // The options are moved into the enumeration, which reports to this page as its SenderListPage.
  engines::SenderEnumeration(std::move(options), *this).Run();
}

void CPomtrixSplitPSTSenderMailIdDlg::BeginEnumerationUI() {
  m_bRunning = 1;
  m_staticPercent->Show();
  m_btnStop->Show();
  m_btnNext->Hide();
  // Next is hidden and Close, Home and Back are disabled for the run; EndEnumerationUI restores
  // them.
  m_btnClose->Enable(false);
  m_btnHome->Enable(false);
  m_btnBack->Enable(false);
  m_progress->SetRange(0, m_nTotalMails);
  m_progress->SetPosition(0);
  m_staticStatus->Show();
}

void CPomtrixSplitPSTSenderMailIdDlg::EndEnumerationUI() {
  // The flag is cleared first, even when the window is already gone and the UI lambda returns
  // early.
  m_bRunning = 0;
  platform::OnUiThread([&] {
    // With no window the controls are not touched.
    if (window() == nullptr) return;
    m_staticPercent->Hide();
    m_btnStop->Hide();
    m_btnNext->Show();
    m_btnClose->Enable();
    m_btnHome->Enable();
    m_btnBack->Enable();
    m_progress->SetPosition(0);
    m_progress->Hide();
    m_staticStatus->Hide();
  });
}

bool CPomtrixSplitPSTSenderMailIdDlg::IsRunning() const { return m_bRunning == 1; }

void CPomtrixSplitPSTSenderMailIdDlg::SetItemTotal(int total) {
  platform::OnUiThread([&] {
    // The total is stored before the window check, so it is kept even when there is no window to
    // show it in.
    m_nTotalMails = total;
    if (window() == nullptr) return;
    m_progress->SetRange(0, total);
    m_progress->SetPosition(0);
  });
}

void CPomtrixSplitPSTSenderMailIdDlg::AddSenders(const std::vector<engines::SenderRow>& rows) {
  platform::OnUiThread([&] {
    if (window() == nullptr) return;
    const int before = m_listView->ItemCount();
    std::vector<QStringList> texts;
    texts.reserve(rows.size());
    for (const engines::SenderRow& row : rows) texts.push_back({row.name, row.address});
    m_listSenders.AddCheckedRows(texts);
    const int count = m_listView->ItemCount();
    // The bar shows once a second sender is listed; the row before the newest one
    // scrolls into view.
    if (before < 2 && count >= 2) m_progress->Show();
    // For example, with 5 rows listed, row index 3, the one before the newest, is made visible.
    if (count >= 2) m_listView->EnsureVisible(count - 2);
  });
}

void CPomtrixSplitPSTSenderMailIdDlg::ShowProgress(int done, const QString& subject) {
  platform::OnUiThread([&] {
    m_nDoneItems = done;
    if (window() == nullptr) return;
    m_staticStatus->SetText(QStringLiteral("Please wait while sub: ") + subject +
                            QStringLiteral(" is processing......."));
    m_progress->SetPosition(done);
    // The percentage is built from done and the total that SetItemTotal stored.
    m_staticPercent->SetText(engines::PercentText(done, m_nTotalMails));
  });
}

void CPomtrixSplitPSTSenderMailIdDlg::ShowMessage(const QString& text) {
  WizardDialog::ShowMessage(text);
}

void CPomtrixSplitPSTSenderMailIdDlg::OnNextClicked() {
  if (RefuseWhileRunning()) return;
  platform::WaitCursor wait;
  // MakeNextPage is called before the ticked rows are checked, so it runs even when nothing is
  // ticked.
  CPomtrixRIZIduduDesPathDlg& next_page = MakeNextPage(m_pNextPage);
  const QStringList ticked = TickedAddresses();
  if (ticked.isEmpty()) {
    ShowMessage(QStringLiteral("Please select item from the list to continue the split process."));
    return;
  }
  // The addresses are taken in row order and become the sender filter of the output-option page's
  // split.
  theApp.m_arrSelectedSenders = ticked;
  ShowNextPage(next_page);
}

QStringList CPomtrixSplitPSTSenderMailIdDlg::TickedAddresses() const {
  QStringList addresses;
  for (int row = 0, count = m_listView->ItemCount(); row < count; ++row)
    if (m_listView->IsChecked(row)) addresses.append(m_listView->ItemText(row, 1));
  return addresses;
}

void CPomtrixSplitPSTSenderMailIdDlg::OnStopClicked() {
  // Stop acts only during a run; answering no leaves the enumeration going.
  if (m_bRunning != 1) return;
  if (AskYesNo(QStringLiteral("Are you sure to stop the enumeration of Sender Email Addresses."),
               platform::MessageIcon::kInformation))
    m_bRunning = 0;
}

bool CPomtrixSplitPSTSenderMailIdDlg::RefuseWhileRunning() {
  return RefuseWhileBusy(m_bRunning == 1, kRefusal);
}

void CPomtrixSplitPSTSenderMailIdDlg::OnBackClicked() {
  if (RefuseWhileRunning()) return;
  // After Stop the worker may still be finishing: it ends before the window goes.
  m_worker.Wait();
  WizardDialog::OnBackClicked();
}

void CPomtrixSplitPSTSenderMailIdDlg::OnCloseClicked() {
  if (RefuseWhileRunning()) return;
  // As with Back, the worker must be finished before the base close runs.
  m_worker.Wait();
  WizardDialog::OnCloseClicked();
}

void CPomtrixSplitPSTSenderMailIdDlg::OnHomeClicked() {
  if (!RefuseWhileRunning()) ReturnToMainPage(3);
}
