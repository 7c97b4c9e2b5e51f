/*
 * Lays out the date-range page, template kTemplateDateRange: a radio picks either a predefined
 * period from a combo box or a manual range, built with start and end pickers and Add and Remove
 * into a list; two radios choose one or separate output files, and Help, Back, Next and Close run
 * along the bottom. Built on first call and returned by reference.
 */
#include "res/templates/date_range_template.h"

#include "res/resource_ids.h"

namespace res::date_range {

using platform::ControlKind;
namespace style = platform::style;

const platform::DialogTemplate& Template() {
  // 460 by 283, the size every page template here uses. Each of the four radio buttons carries
  // kGroupStart, and the manual section's inner group box has neither title nor id. Home carries
  // kHidden and sits inside the range group's area, at 393, 215.
  static const platform::DialogTemplate dialog{
      kTemplateDateRange,
      platform::DialogKind::kPage,
      460,
      283,
      "",
      false,
      {
          {ControlKind::kPicture, platform::kNoControlId, {0, 0, 430, 45}, "", 0, kImageBanner},
          {ControlKind::kGroupBox,
           kRangeGroup,
           {26, 57, 411, 200},
           "Select date and time range to split slected PST file"},
          {ControlKind::kRadioButton,
           kPredefined,
           {32, 73, 88, 10},
           "Predefined time period",
           style::kGroupStart},
          {ControlKind::kComboBox, kPeriod, {43, 87, 243, 41}, ""},
          {ControlKind::kRadioButton,
           kManual,
           {32, 108, 104, 10},
           "Define time period manually",
           style::kGroupStart},
          {ControlKind::kGroupBox, platform::kNoControlId, {37, 109, 341, 140}, ""},
          {ControlKind::kStaticText, platform::kNoControlId, {47, 126, 38, 8}, "Start date :"},
          {ControlKind::kDateTimePicker, kStartDate, {90, 123, 85, 15}, ""},
          {ControlKind::kStaticText, platform::kNoControlId, {183, 126, 34, 8}, "End date :"},
          {ControlKind::kDateTimePicker, kEndDate, {222, 123, 85, 15}, ""},
          {ControlKind::kListView, kRangeList, {46, 142, 260, 84}, "", style::kBorder},
          {ControlKind::kPushButton, kAdd, {312, 143, 55, 16}, "Add"},
          {ControlKind::kPushButton, kRemove, {312, 164, 55, 16}, "Remove"},
          {ControlKind::kRadioButton,
           kSinglePst,
           {47, 232, 85, 10},
           "Create Single PST File",
           style::kGroupStart},
          {ControlKind::kRadioButton,
           kSeparatePst,
           {203, 232, 92, 10},
           "Create Seprate PST File",
           style::kGroupStart},
          {ControlKind::kMenuButton, kHelpMenu, {5, 261, 34, 18}, ""},
          {ControlKind::kPushButton, kHome, {393, 215, 34, 18}, "", style::kHidden},
          {ControlKind::kPushButton, kBack, {280, 261, 55, 18}, "Back"},
          {ControlKind::kPushButton, kNext, {340, 261, 55, 18}, "Next"},
          {ControlKind::kPushButton, kClose, {400, 261, 54, 18}, "Close"},
      }};
  return dialog;
}

}  // namespace res::date_range
