#pragma once

// The sender page (template 173) of a split by sender. As it opens it starts
// the sender enumeration on a worker thread, which fills its list with every
// sender address of the selected folders, each ticked. Next stores the ticked
// addresses in the shared state and opens the output-option page. The
// enumeration calls the page through engines::SenderListPage from its worker;
// the page runs each call on the user-interface thread, and only while its
// window exists.

#include <atomic>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "engines/sender_list_page.h"
#include "platform/worker_thread.h"
#include "ui/controls/check_list_ctrl.h"
#include "ui/pages/wizard_dialog.h"

namespace platform {
class ListView;
class ProgressBar;
class PushButton;
class StaticText;
}  // namespace platform

class CPomtrixRIZIduduDesPathDlg;

class CPomtrixSplitPSTSenderMailIdDlg : public WizardDialog, public engines::SenderListPage {
 public:
  explicit CPomtrixSplitPSTSenderMailIdDlg(platform::Dialog* parent = nullptr);
  // Stops a running enumeration and waits for it, serving its calls meanwhile.
  ~CPomtrixSplitPSTSenderMailIdDlg() override;

  // The output-option page Next made last (null before).
  CPomtrixRIZIduduDesPathDlg* next_page() const { return m_pNextPage.get(); }

  // The enumeration's worker: runs EnumerateSenders on `page` and returns 1.
  static unsigned EnumerateSendersThreadProc(CPomtrixSplitPSTSenderMailIdDlg* page);
  void EnumerateSenders();

  // The running look, taken before the worker starts.
  void BeginEnumerationUI();

  // engines::SenderListPage, called on the enumeration's worker.
  bool IsRunning() const override;
  void SetItemTotal(int total) override;
  void AddSenders(const std::vector<engines::SenderRow>& rows) override;
  void ShowProgress(int done, const QString& subject) override;
  void ShowMessage(const QString& text) override;
  void EndEnumerationUI() override;

  // 1 while the enumeration runs; cleared by Stop and by its end.
  std::atomic<int> m_bRunning{0};
  QStringList m_arrSelectedFolders;  // copy of theApp's, taken as the page opens
  int m_nTotalMails = 0;             // items of the selected folders; UI thread
  int m_nDoneItems = 0;              // messages taken up; UI thread

 protected:
  bool OnInitDialog() override;

 private:
  void SetUpControls();
  void OnNextClicked();
  void OnStopClicked();
  void OnBackClicked();
  void OnCloseClicked() override;
  void OnHomeClicked();
  bool RefuseWhileRunning();
  // The addresses of the ticked rows, in row order.
  QStringList TickedAddresses() const;

  CCheckListCtrl m_listSenders;                     // 1068
  platform::ListView* m_listView = nullptr;         // 1068, its rows and columns
  platform::ProgressBar* m_progress = nullptr;      // 1093
  platform::StaticText* m_staticStatus = nullptr;   // 1116
  platform::StaticText* m_staticPercent = nullptr;  // 1120
  platform::PushButton* m_btnStop = nullptr;        // 1019
  platform::PushButton* m_btnNext = nullptr;        // 1023
  platform::PushButton* m_btnBack = nullptr;        // 1022
  platform::PushButton* m_btnClose = nullptr;       // 2
  platform::PushButton* m_btnHome = nullptr;        // 1020
  std::unique_ptr<CPomtrixRIZIduduDesPathDlg> m_pNextPage;
  platform::WorkerThread m_worker;  // the enumeration
};
