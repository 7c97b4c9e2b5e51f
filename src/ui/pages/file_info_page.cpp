/*
 * Shows the facts the main page stored in theApp for the chosen PST file, then moves on to the
 * split-option page. OnInitDialog reads the path, kind, size text and item count once. It turns
 * the path into a link that shows the file in the file manager. Next makes the following page and
 * shows it.
 */
#include "ui/pages/file_info_page.h"

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/file_info_template.h"
#include "ui/controls/path_link.h"
#include "ui/pages/split_option_page.h"

using namespace res::file_info;

CPomtrixSingleFileInfoDlg::CPomtrixSingleFileInfoDlg(platform::Dialog* parent)
    : WizardDialog(Template(), parent) {
  OnClicked(kBack, [this] { OnBackClicked(); });
  OnClicked(kNext, [this] { OnNextClicked(); });
  OnClicked(kHelpMenu, [this] { OnHelpMenuClicked(); });
  OnClicked(kClose, [this] { OnCloseClicked(); });
}

CPomtrixSingleFileInfoDlg::~CPomtrixSingleFileInfoDlg() = default;

bool CPomtrixSingleFileInfoDlg::OnInitDialog() {
  SetUpFrame();
  SetUpHelpMenuButton(kHelpMenu);
  SetUpButton(kClose, res::kImageClose, res::kImageCloseHot,
              QStringLiteral("Close the application"));
  SetUpButton(kNext, res::kImageNext, res::kImageNextHot,
              QStringLiteral("Click next to continue the PST split process"));
  SetUpButton(kBack, res::kImageBack, res::kImageBackHot,
              QStringLiteral("Click back to get on the previous page."));
  // m_lblPstPath attaches to the path control and keeps the path as its text, which
  // ShowPathLinkTarget reads on a press.
  SetUpPathLink(m_lblPstPath, Control<platform::StaticText>(kPathLink), theApp.m_strPstPath);
  OnLinkLabelClicked(window(), [this] { OnPathLinkClicked(); });
  Control<platform::StaticText>(kFileType).SetText(PstTypeText(theApp.m_nPstType));
  // The size is the text the main page stored: a byte count, or empty when the file could not be
  // opened.
  Control<platform::StaticText>(kFileSize).SetText(theApp.m_strPstSize);
  Control<platform::StaticText>(kTotalMails).SetText(QString::number(theApp.m_nTotalMails));
  return true;
}

// MakeNextPage fills m_pNextPage, which next_page() returns.
void CPomtrixSingleFileInfoDlg::OnNextClicked() { ShowNextPage(MakeNextPage(m_pNextPage)); }

void CPomtrixSingleFileInfoDlg::OnHelpMenuClicked() { WizardDialog::OnHelpMenuClicked(kHelpMenu); }

void CPomtrixSingleFileInfoDlg::OnPathLinkClicked() { ShowPathLinkTarget(m_lblPstPath); }
