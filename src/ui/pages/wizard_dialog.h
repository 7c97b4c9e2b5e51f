#pragma once

#include <memory>
#include <span>

#include <QString>

#include "platform/dialog.h"
#include "platform/message_box.h"

// The frame every page and dialog of the wizard shares: set-up, the Help menu, Back, Close,
// Next's page chaining, the return to the main page, please-wait refusals, information
// buttons and the message-box style. UI thread, except where a function says otherwise.
class WizardDialog : public platform::Dialog {
 public:
  // An information button and the explanation it shows as its tooltip.
  struct InformationButton {
    int id;
    const char* explanation;
  };

  WizardDialog(const platform::DialogTemplate& dialog_template, platform::Dialog* parent);

 protected:
  // The frame's first steps of OnInitDialog: the look, a full redraw, the application title
  // as window text.
  void SetUpFrame();
  // Gives the Help menu button menu 148, its images and its tooltip.
  void SetUpHelpMenuButton(int button_id);
  // Gives a frame button its normal and hot images and its tooltip.
  void SetUpButton(int button_id, int image, int hot_image, const QString& tooltip);
  // An information button's click: its explanation is set again as its tooltip, nothing else.
  void RestateInformation(int button_id);
  // Gives each information button image 209 and its explanation as tooltip.
  void SetUpInformationButtons(std::span<const InformationButton> buttons);

  // Runs the Help menu command the button reports: help page, home page or About box.
  void OnHelpMenuClicked(int button_id);
  // Back: shows the owner page and destroys this page's window; the object stays.
  void OnBackClicked();
  // OK of a modal dialog.
  void OnOkClicked();
  // Close: asks, and on Yes opens the home page and ends the program.
  virtual void OnCloseClicked();
  // Ends this page and shows the page `steps` owners up (the main page).
  void ReturnToMainPage(int steps);
  // Shows `text` and returns true when `busy`; the caller then does nothing else.
  bool RefuseWhileBusy(bool busy, const QString& text);

  // Information box with OK, owned by this dialog. Any thread.
  void ShowMessage(const QString& text) const;
  // Yes/No box (the question icon unless told otherwise); true on Yes. Any thread.
  bool AskYesNo(const QString& text,
                platform::MessageIcon icon = platform::MessageIcon::kQuestion) const;

  // Next's page chaining: deletes the page made before (its window and the pages it made go
  // with it) and makes a new one with this page as parent.
  template <class Page>
  Page& MakeNextPage(std::unique_ptr<Page>& next_page) {
    next_page.reset();
    next_page = std::make_unique<Page>(this);
    return *next_page;
  }
  // Creates the new page's window owned by this page, shows it and hides this page.
  void ShowNextPage(platform::Dialog& next_page);

  // A page's system close (Alt+F4, the window menu) is its Close button; a modal dialog's
  // is Cancel.
  void OnSystemClose() override;
  // F1 runs the application's help command on every page and dialog.
  void OnHelpKey() override;
};
