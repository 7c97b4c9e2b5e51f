/*
 * Sets up the main page and connects its Close, Next, help-menu and Browse buttons to handlers.
 * The constructor clears the application's busy flag. Every handler except help first checks that
 * flag and shows a wait message while it is 1. Close reaches the base close only when not busy;
 * Next and Browse, as shown, only make that busy check.
 */
#include "ui/pages/pomtrix_tools_rizidudu_proj_dlg.h"

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/main_page_template.h"

using namespace res::main_page;

CPomtrixToolsRIZIduduProjDlg::CPomtrixToolsRIZIduduProjDlg(platform::Dialog* parent)
    : WizardDialog(Template(), parent) {
  // Busy starts at 0 here, so the handlers' checks pass until something sets the flag back to 1.
  theApp.SetBusy(0);
  OnClicked(kClose, [this] { OnCloseClicked(); });
  OnClicked(kNext, [this] { OnNextClicked(); });
  OnClicked(kHelpMenu, [this] { OnHelpMenuClicked(); });
  OnClicked(kBrowse, [this] { OnBrowseClicked(); });
}

CPomtrixToolsRIZIduduProjDlg::~CPomtrixToolsRIZIduduProjDlg() = default;

bool CPomtrixToolsRIZIduduProjDlg::OnInitDialog() {
  SetUpFrame();
  SetWindowIcon(platform::ResourceImage(res::kIconMain));
  SetUpHelpMenuButton(kHelpMenu);
  SetUpButton(kClose, res::kImageClose, res::kImageCloseHot,
              QStringLiteral("Close the application"));
  SetUpButton(kNext, res::kImageNext, res::kImageNextHot,
              QStringLiteral("Click next to continue the PST split process"));
  Control<platform::PushButton>(kBrowse).SetToolTip(
      QStringLiteral("Click select file button to select PST file to split."));
  Control<platform::StaticText>(kWaitText).Hide();
  return true;
}

void CPomtrixToolsRIZIduduProjDlg::OnHelpMenuClicked() { WizardDialog::OnHelpMenuClicked(kHelpMenu); }

void CPomtrixToolsRIZIduduProjDlg::OnCloseClicked() {
  // RefuseWhileBusy returns true when it refused; the window then stays open and the base close is
  // not reached.
  if (RefuseWhileBusy(theApp.IsBusy() == 1, QStringLiteral("Please wait for the running process.")))
    return;
  WizardDialog::OnCloseClicked();
}

// The source load is built on top of this page by the next step of the wizard.
void CPomtrixToolsRIZIduduProjDlg::OnNextClicked() {
  platform::WaitCursor wait;
  RefuseWhileBusy(theApp.IsBusy() == 1, QStringLiteral("Please wait for the running process...."));
}

void CPomtrixToolsRIZIduduProjDlg::OnBrowseClicked() {
  RefuseWhileBusy(theApp.IsBusy() == 1, QStringLiteral("Please wait for the running process...."));
}
