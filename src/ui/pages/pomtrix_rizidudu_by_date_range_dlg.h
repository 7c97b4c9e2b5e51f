#pragma once

#include "res/resource_ids.h"
#include "ui/pages/empty_mode_page.h"

// The date-range page; for now its frame only.
class CPomtrixRIZIduduByDateRangeDlg : public EmptyModePage<res::kTemplateDateRange> {
 public:
  using EmptyModePage::EmptyModePage;
};
