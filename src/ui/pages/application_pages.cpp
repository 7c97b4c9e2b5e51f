/*
 * Gives the application object two factories; each call makes a new main page or About box, owned
 * through unique_ptr.
 */
#include "ui/pages/application_pages.h"

#include <memory>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "ui/pages/about_dialog.h"
#include "ui/pages/main_page.h"

void HandPagesTo(CPomtrixToolsRIZIduduProjApp& app) {
  app.m_makeMainPage = [] { return std::make_unique<CPomtrixToolsRIZIduduProjDlg>(); };
  app.m_makeAboutBox = [] { return std::make_unique<CPomtrixAboutDlg>(); };
}
