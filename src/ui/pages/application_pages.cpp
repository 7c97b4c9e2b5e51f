#include "ui/pages/application_pages.h"

#include <memory>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "ui/pages/pomtrix_about_dlg.h"
#include "ui/pages/pomtrix_tools_rizidudu_proj_dlg.h"

void HandPagesTo(CPomtrixToolsRIZIduduProjApp& app) {
  app.m_makeMainPage = [] { return std::make_unique<CPomtrixToolsRIZIduduProjDlg>(); };
  app.m_makeAboutBox = [] { return std::make_unique<CPomtrixAboutDlg>(); };
}
