/*
 * Implements the frame shared by every wizard page and dialog: window set-up with the application
 * title, Help-menu and image buttons, navigation between pages, and message boxes. Navigation
 * follows the owner chain. ShowNextPage creates the next page's window owned by this page and
 * hides this one, Back shows the owner and destroys this window, and ReturnToMainPage climbs a
 * given number of owners. Every message box takes the application title as its caption. A page's
 * system close goes through the same ask-then-quit path as its Close button.
 */
#include "ui/pages/wizard_dialog.h"

#include "app/application_title.h"
#include "app/help_addresses.h"
#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "platform/platform.h"
#include "res/help_menu.h"
#include "res/resource_ids.h"

namespace {

// The title is rebuilt from the UTF-8 constant on each call; both the window text and every
// message caption come from here.
QString Title() { return QString::fromUtf8(kApplicationTitle); }

}  // namespace

WizardDialog::WizardDialog(const platform::DialogTemplate& dialog_template,
                           platform::Dialog* parent)
    : platform::Dialog(dialog_template, parent) {}

void WizardDialog::SetUpFrame() {
  // The whole window is redrawn before the title is set.
  window()->update();
  SetWindowText(Title());
}

void WizardDialog::SetUpHelpMenuButton(int button_id) {
  // OnHelpMenuClicked later reads back the command chosen from this menu.
  Control<platform::MenuButton>(button_id).SetMenu(res::HelpMenu());
  SetUpButton(button_id, res::kImageHelp, res::kImageHelpHot,
              QStringLiteral("Help for the software"));
}

void WizardDialog::SetUpButton(int button_id, int image, int hot_image, const QString& tooltip) {
  auto& button = Control<platform::PushButton>(button_id);
  // Both images are made at the button's size at this moment, so the button should already have
  // its final size.
  const QSize size = button.size();
  button.SetImages(platform::ResourceImage(image, size), platform::ResourceImage(hot_image, size));
  button.SetToolTip(tooltip);
}

void WizardDialog::RestateInformation(int button_id) {
  auto& button = Control<platform::PushButton>(button_id);
  button.SetToolTip(button.ToolTip());
}

void WizardDialog::SetUpInformationButtons(std::span<const InformationButton> buttons) {
  for (const InformationButton& info : buttons) {
    auto& button = Control<platform::PushButton>(info.id);
    const QPixmap image = platform::ResourceImage(res::kImageInformation, button.size());
    // The same image is used for the normal and hot states, so an information button looks the
    // same under the mouse.
    button.SetImages(image, image);
    button.SetToolTip(QString::fromUtf8(info.explanation));
  }
}

void WizardDialog::OnHelpMenuClicked(int button_id) {
  // Any value other than the three listed commands falls to default and does nothing.
  switch (Control<platform::MenuButton>(button_id).ChosenCommand()) {
    case res::kCommandHelp:
      theApp.OpenHelpPage();
      break;
    case res::kCommandSoftwareHomepage:
      theApp.OpenHomePage();
      break;
    case res::kCommandAbout:
      theApp.ShowAboutBox();
      break;
    default:
      break;
  }
}

void WizardDialog::OnBackClicked() {
  // The wait cursor stays for the whole scope, while the owner is shown and this window is
  // destroyed.
  platform::WaitCursor wait;
  // A page without an owner only destroys its window, so no page is shown afterwards.
  if (owner() != nullptr) owner()->Show();
  DestroyWindow();
}

void WizardDialog::OnOkClicked() { EndDialog(platform::kIdOk); }

void WizardDialog::OnCloseClicked() {
  if (!AskYesNo(QStringLiteral("Are you sure to close the application?"))) return;
  // The home page is opened before the quit is posted; the quit takes effect only after this
  // handler returns to the event loop.
  platform::OpenAddress(HomePageAddress());
  platform::PostQuit();
}

void WizardDialog::ReturnToMainPage(int steps) {
  // Example: with steps 2, page moves to the owner and then to the owner's owner, which is shown.
  // If the chain ends early, page becomes null and nothing is shown. With steps 0, page stays this
  // and nothing is shown.
  EndDialog(platform::kIdOk);
  platform::Dialog* page = this;
  for (int i = 0; i < steps && page != nullptr; ++i) page = page->owner();
  if (page != nullptr && page != this) page->Show();
}

bool WizardDialog::RefuseWhileBusy(bool busy, const QString& text) {
  // Returning busy lets a handler write "if (RefuseWhileBusy(...)) return;".
  if (busy) ShowMessage(text);
  return busy;
}

void WizardDialog::ShowMessage(const QString& text) const {
  platform::ShowMessageBox(this, text, Title(), platform::MessageButtons::kOk,
                           platform::MessageIcon::kInformation);
}

bool WizardDialog::AskYesNo(const QString& text, platform::MessageIcon icon) const {
  // Any result other than kIdYes counts as No.
  return platform::ShowMessageBox(this, text, Title(), platform::MessageButtons::kYesNo, icon) ==
         platform::kIdYes;
}

void WizardDialog::ShowNextPage(platform::Dialog& next_page) {
  // The window is created and shown before this page hides, so a page stays visible throughout.
  next_page.Create(this);
  next_page.Show();
  Hide();
}

void WizardDialog::OnSystemClose() {
  // Only page templates treat the system close as the Close button; every other kind falls to the
  // base handler.
  if (dialog_template().kind == platform::DialogKind::kPage)
    platform::Guarded(this, [this] { OnCloseClicked(); });
  else
    platform::Dialog::OnSystemClose();
}

void WizardDialog::OnHelpKey() { theApp.OpenHelpPage(); }
