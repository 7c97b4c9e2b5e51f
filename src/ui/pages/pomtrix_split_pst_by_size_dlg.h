#pragma once

#include "res/resource_ids.h"
#include "ui/pages/empty_mode_page.h"

// The size page; for now its frame only.
class CPomtrixSplitPSTBySizeDlg : public EmptyModePage<res::kTemplateSize> {
 public:
  using EmptyModePage::EmptyModePage;
};
