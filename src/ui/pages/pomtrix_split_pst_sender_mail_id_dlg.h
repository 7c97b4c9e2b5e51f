#pragma once

#include "res/resource_ids.h"
#include "ui/pages/empty_mode_page.h"

// The sender page; for now its frame only.
class CPomtrixSplitPSTSenderMailIdDlg : public EmptyModePage<res::kTemplateSender> {
 public:
  using EmptyModePage::EmptyModePage;
};
