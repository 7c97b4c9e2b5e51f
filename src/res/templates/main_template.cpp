/*
 * Lays out the main page, template kTemplateMainPage: a titled group with a bordered path edit and
 * a browse button, a hidden wait message on the bottom row, Help, Next and Close, and no Back
 * button. Built once, returned by reference.
 */
#include "res/templates/main_template.h"

#include "res/resource_ids.h"

namespace res::main_page {

using platform::ControlKind;
namespace style = platform::style;

const platform::DialogTemplate& Template() {
  // Only this page template passes true in the sixth field; the others pass false.
  static const platform::DialogTemplate dialog{
      kTemplateMainPage,
      platform::DialogKind::kPage,
      460,
      283,
      "",
      true,
      {
          {ControlKind::kPicture, platform::kNoControlId, {0, 0, 430, 45}, "", 0, kImageBanner},
          {ControlKind::kGroupBox, kGroupBox, {26, 114, 411, 44}, "Select PST file to split"},
          {ControlKind::kEdit, kPathEdit, {35, 132, 372, 14}, "", style::kBorder},
          {ControlKind::kPushButton, kBrowse, {412, 130, 20, 18}, "..."},
          {ControlKind::kStaticText,
           kWaitText,
           {142, 262, 136, 8},
           "Please wait while PST file is processing.....",
           style::kHidden},
          {ControlKind::kMenuButton, kHelpMenu, {6, 261, 34, 18}, ""},
          {ControlKind::kPushButton, kNext, {337, 261, 55, 18}, "Next"},
          {ControlKind::kPushButton, kClose, {398, 261, 55, 18}, "Close"},
      }};
  return dialog;
}

}  // namespace res::main_page
