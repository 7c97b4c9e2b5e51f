/*
 * A modal dialog that asks for the source PST's password and tries each typed password by opening
 * the store on a session borrowed from the caller. SetPstFileAndSession must be called before the
 * dialog runs, because OnInitDialog shows the path and OK uses the session. A wrong-password error
 * keeps the dialog open; success, or any other failure, records the password and ends with OK, and
 * GetPassword then returns it. Cancel ends without recording anything, so GetPassword returns an
 * empty string.
 */
#include "ui/pages/password_dialog.h"

#include <cassert>
#include <utility>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "com/variant.h"
#include "contract/store_contract.h"
#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/password_template.h"
#include "store/rdo_dispatch_exception.h"
#include "store/rdo_session.h"
#include "ui/controls/path_link.h"

using namespace res::password;

// Without a parent, theApp.m_pMainWnd becomes the parent.
CPomtrixPSTFilePasswordDlg::CPomtrixPSTFilePasswordDlg(platform::Dialog* parent)
    : WizardDialog(Template(), parent != nullptr ? parent : theApp.m_pMainWnd) {
  OnClicked(kOk, [this] { OnOkClicked(); });
  OnClicked(kHidePassword, [this] { OnHidePasswordClicked(); });
  OnClicked(kCancel, [this] { OnCancelClicked(); });
}

void CPomtrixPSTFilePasswordDlg::SetPstFileAndSession(QString path, RdoSession* session) {
  m_strPstPath = std::move(path);
  m_pSession = session;
}

QString CPomtrixPSTFilePasswordDlg::GetPassword() const { return m_strPassword; }

bool CPomtrixPSTFilePasswordDlg::OnInitDialog() {
  window()->update();
  SetUpPathLink(m_lblPstPath, Control<platform::StaticText>(kPathLink), m_strPstPath);
  OnLinkLabelClicked(window(), [this] { OnPathLinkClicked(); });
  SetUpButton(kOk, res::kImageOk, res::kImageOk, QStringLiteral("OK"));
  SetUpButton(kCancel, res::kImageCancel, res::kImageCancel, QStringLiteral("Cancel"));
  Control<platform::StaticText>(kPasswordLabel).Show();
  // The Hide box starts ticked, and the handler call applies the masking straight away.
  Control<platform::CheckBox>(kHidePassword).setChecked(true);
  OnHidePasswordClicked();
  return true;
}

void CPomtrixPSTFilePasswordDlg::OnOkClicked() {
  const QString password = Control<platform::Edit>(kPasswordEdit).Text();
  // An empty entry is refused before any opening is tried.
  if (password.isEmpty()) {
    ShowMessage(QStringLiteral("Please enter password."));
    return;
  }
  assert(m_pSession != nullptr);
  const com::Variant missing = com::Variant::Missing();
  try {
    // The typed password goes as the one non-missing optional argument, with the store format set
    // to KeepSource.
    m_pSession->OpenPstStore(m_strPstPath, com::Variant::I4(PstStoreFormat::KeepSource), missing,
                             com::Variant::Bstr(password.toStdU16String()), missing);
  } catch (const RdoDispatchException& failure) {
    if (failure.m_scError == contract::kStatusPstPasswordNeeded) {
      ShowMessage(QStringLiteral("Please enter correct password."));
      return;
    }
    // Any other failure meets the main page's own opening with this password.
  }
  // The password is recorded only here, right before OK.
  m_strPassword = password;
  EndDialog(platform::kIdOk);
}

// The edit is masked while Hide Password is ticked, the reverse of the Show box on the new-PST
// options.
void CPomtrixPSTFilePasswordDlg::OnHidePasswordClicked() {
  auto& edit = Control<platform::Edit>(kPasswordEdit);
  edit.SetPasswordMasked(Control<platform::CheckBox>(kHidePassword).isChecked());
}

void CPomtrixPSTFilePasswordDlg::OnCancelClicked() { EndDialog(platform::kIdCancel); }

void CPomtrixPSTFilePasswordDlg::OnPathLinkClicked() { ShowPathLinkTarget(m_lblPstPath); }
