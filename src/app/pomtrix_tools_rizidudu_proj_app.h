#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "app/pst_folder_info.h"
#include "engines/date_range.h"

class CSingleInstanceGuard;
namespace platform {
class Dialog;
}

// The application object: start-up and exit, the Help menu's three actions, and the shared
// wizard state that pages and engines hand each other through its public members. Its state
// is written on the UI thread only; workers read what a running job needs.
class CPomtrixToolsRIZIduduProjApp {
 public:
  CPomtrixToolsRIZIduduProjApp() = default;
  virtual ~CPomtrixToolsRIZIduduProjApp();
  CPomtrixToolsRIZIduduProjApp(const CPomtrixToolsRIZIduduProjApp&) = delete;
  CPomtrixToolsRIZIduduProjApp& operator=(const CPomtrixToolsRIZIduduProjApp&) = delete;

  // Start-up, the main page's modal run, exit; returns the process exit code. `guard` tells
  // whether another instance runs; it must outlive the call.
  int Run(const CSingleInstanceGuard& guard);

  // Shows the main page modally; false on every way out, as the program has no loop of its
  // own. Without a guard (tests) it runs as the only instance.
  virtual bool InitInstance();
  virtual int ExitInstance();

  void SetBusy(int busy);
  int IsBusy() const;

  void OpenHelpPage();
  void OpenHomePage();
  void ShowAboutBox();

  // The main page while it runs; the owner of modal dialogs made without a parent.
  platform::Dialog* m_pMainWnd = nullptr;

  // The pages this object runs, handed in by main (ui/pages/application_pages.h):
  // the pages sit above it. Without them nothing is shown.
  using PageMaker = std::function<std::unique_ptr<platform::Dialog>()>;
  PageMaker m_makeMainPage;
  PageMaker m_makeAboutBox;

  // Shared wizard state; initial values are those of a fresh start.
  int m_bBusy = 0;
  std::vector<PstFolderInfo> m_vecFolders;
  std::vector<DateRange> m_vecDateRanges;
  QString m_strPstPath;
  QString m_strPstSize;
  int m_nTotalMails = 0;
  QString m_strPstPassword;
  int m_nPstType = 0;
  QString m_strDefaultProfile;
  QStringList m_arrProfiles;
  QStringList m_arrSelectedFolders;
  QStringList m_arrSelectedSenders;
  int m_nSplitMode = 0;
  std::int64_t m_nPstFileSize = 0;
  int m_nDateOutputMode = 0;

 private:
  const CSingleInstanceGuard* m_pInstanceGuard = nullptr;  // borrowed for Run()
};

extern CPomtrixToolsRIZIduduProjApp theApp;
