#pragma once

#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/empty_page_template.h"
#include "ui/pages/wizard_dialog.h"

// The frame of a split mode's page before its controls exist: banner, Back and
// Close, so Next of the split-option page has a page of the right kind to open.
template <int kTemplateId>
class EmptyModePage : public WizardDialog {
 public:
  explicit EmptyModePage(platform::Dialog* parent)
      : WizardDialog(res::empty_page::Template(kTemplateId), parent) {
    OnClicked(res::empty_page::kBack, [this] { OnBackClicked(); });
    OnClicked(res::empty_page::kClose, [this] { OnCloseClicked(); });
  }

 protected:
  bool OnInitDialog() override {
    SetUpFrame();
    SetUpButton(res::empty_page::kBack, res::kImageBack, res::kImageBackHot,
                QStringLiteral("Click back to get on the previous page"));
    SetUpButton(res::empty_page::kClose, res::kImageClose, res::kImageCloseHot,
                QStringLiteral("Close the application"));
    return true;
  }
};
