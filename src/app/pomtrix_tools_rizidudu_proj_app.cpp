/*
 * Runs the application object's lifetime: Run borrows the guard, and InitInstance loads resources
 * and sets the organization name. Under a QApplication it also sets style, title and icon. It then
 * either refuses a second instance or shows the main page modally. The page maker must be set
 * before Run, or nothing appears. The Help menu actions open addresses through the platform layer,
 * and the busy state is a plain stored value.
 */
#include "app/pomtrix_tools_rizidudu_proj_app.h"

#include <QApplication>

#include "app/application_title.h"
#include "app/help_addresses.h"
#include "app/single_instance_guard.h"
#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/resources.h"

CPomtrixToolsRIZIduduProjApp theApp;

CPomtrixToolsRIZIduduProjApp::~CPomtrixToolsRIZIduduProjApp() { m_vecFolders.clear(); }

int CPomtrixToolsRIZIduduProjApp::Run(const CSingleInstanceGuard& guard) {
  m_pInstanceGuard = &guard;
  // InitInstance's result is ignored; the exit code always comes from ExitInstance, which returns
  // 0.
  InitInstance();
  const int exit_code = ExitInstance();
  m_pInstanceGuard = nullptr;
  return exit_code;
}

bool CPomtrixToolsRIZIduduProjApp::InitInstance() {
  res::InitResources();
  // The registry key's name; settings, were any kept, would live under it.
  QCoreApplication::setOrganizationName(QStringLiteral("TarvixRIZIdudux86v4"));
  auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
  // A QCoreApplication without widgets gives null here, so style, title and icon are skipped.
  if (application != nullptr) {
    platform::ApplyVisualStyle(*application);
    QApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
    QApplication::setWindowIcon(QIcon(platform::ResourceImage(res::kIconMain)));
  }
  if (m_pInstanceGuard != nullptr && m_pInstanceGuard->IsAnotherInstanceRunning()) {
    platform::ShowMessageBox(nullptr,
                             QStringLiteral("Another instance of application is already running"),
                             QString::fromUtf8(kApplicationTitle), platform::MessageButtons::kOk,
                             platform::MessageIcon::kInformation);
    return false;
  }
  if (!m_makeMainPage) return false;
  const std::unique_ptr<platform::Dialog> main_page = m_makeMainPage();
  // m_pMainWnd points at the page only while DoModal runs; it is reset before the unique_ptr
  // destroys the page.
  m_pMainWnd = main_page.get();
  main_page->DoModal();
  m_pMainWnd = nullptr;
  return false;
}

int CPomtrixToolsRIZIduduProjApp::ExitInstance() { return 0; }

void CPomtrixToolsRIZIduduProjApp::SetBusy(int busy) { m_bBusy = busy; }

int CPomtrixToolsRIZIduduProjApp::IsBusy() const { return m_bBusy; }

void CPomtrixToolsRIZIduduProjApp::OpenHelpPage() { platform::OpenAddress(HelpPageAddress()); }

void CPomtrixToolsRIZIduduProjApp::OpenHomePage() {
  platform::WaitCursor wait;
  platform::OpenAddress(HomePageAddress());
}

void CPomtrixToolsRIZIduduProjApp::ShowAboutBox() {
  if (m_makeAboutBox) m_makeAboutBox()->DoModal();
}
