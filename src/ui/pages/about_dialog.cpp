#include "ui/pages/about_dialog.h"

#include <QUrl>

#include "app/application_title.h"
#include "app/help_addresses.h"
#include "platform/platform.h"
#include "res/templates/about_template.h"

using namespace res::about;

namespace {

// The product has no web site or mail service of its own: the site link opens the local
// help page, and the mail links name the local support and sales mailboxes.
constexpr char kSupportMailAddress[] = "support@localhost";
constexpr char kSalesMailAddress[] = "sales@localhost";
constexpr char kNoticeLine[] = "Splits PST files without Outlook.";

// A local page's address is a long file path; the link names the page instead.
QString LinkText(const QString& address) {
  return QUrl(address).isLocalFile() ? QStringLiteral("Tarvix PST Split help page") : address;
}

void SetUpLink(platform::LinkButton& link, const QString& prefix, const QString& address,
               const QString& tooltip) {
  link.SetAddress(prefix, address);
  link.SetText(LinkText(address));
  link.SizeToContent();
  link.SetToolTip(tooltip);
}

}  // namespace

CPomtrixAboutDlg::CPomtrixAboutDlg(platform::Dialog* parent) : WizardDialog(Template(), parent) {
  OnClicked(kOk, [this] { OnOkClicked(); });
  m_fontName.setFamily(QStringLiteral("Arial"));
  m_fontName.setPixelSize(15);
  m_fontName.setWeight(QFont::DemiBold);
  m_fontName.setStyleHint(QFont::SansSerif);
}

bool CPomtrixAboutDlg::OnInitDialog() {
  window()->update();
  SetUpLink(Control<platform::LinkButton>(kWebSite), QString(), HomePageAddress(),
            QStringLiteral("Company website"));
  SetUpLink(Control<platform::LinkButton>(kSupportMail), QStringLiteral("mailto:"),
            QString::fromUtf8(kSupportMailAddress), QStringLiteral("Support email address"));
  SetUpLink(Control<platform::LinkButton>(kSalesMail), QStringLiteral("mailto:"),
            QString::fromUtf8(kSalesMailAddress), QStringLiteral("Sales email address"));
  auto& notice = Control<platform::StaticText>(kNotice);
  notice.SetText(QString::fromUtf8(kNoticeLine));
  notice.SetFont(m_fontName);
  auto& product = Control<platform::StaticText>(kProduct);
  product.SetText(QStringLiteral("Tarvix PST Split"));
  product.SetFont(m_fontName);
  SetWindowText(QString::fromUtf8(kApplicationTitle));
  return true;
}
