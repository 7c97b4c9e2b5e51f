/*
 * Lays out the modal password prompt: a fixed heading, an empty path text left blank in the
 * template, a bordered password edit, a hide-password checkbox, and OK and Cancel.
 */
#include "res/templates/password_template.h"

#include "res/resource_ids.h"

namespace res::password {

using platform::ControlKind;
namespace style = platform::style;

const platform::DialogTemplate& Template() {
  // Built on the first call and kept for the rest of the program, so every call returns the same
  // object. Rectangles are x, y, width and height; for example, the edit starts at 70,50 and is
  // 113 by 14.
  static const platform::DialogTemplate dialog{
      kTemplatePassword,
      platform::DialogKind::kModal,
      252,
      89,
      "Enter PST file password",
      false,
      {
          {ControlKind::kStaticText,
           platform::kNoControlId,
           {4, 3, 126, 8},
           "Selected PST file is password protected"},
          {ControlKind::kStaticText, kPathLink, {5, 18, 242, 28}, ""},
          {ControlKind::kStaticText, kPasswordLabel, {5, 52, 54, 8}, "Enter Password:"},
          {ControlKind::kEdit, kPasswordEdit, {70, 50, 113, 14}, "", style::kBorder},
          {ControlKind::kCheckBox, kHidePassword, {188, 52, 59, 10}, "Hide password"},
          {ControlKind::kPushButton, kOk, {75, 68, 50, 16}, "OK"},
          {ControlKind::kPushButton, kCancel, {130, 68, 50, 16}, "Cancel"},
      }};
  return dialog;
}

}  // namespace res::password
