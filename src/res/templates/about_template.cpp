/*
 * Describes the modal About box, template kTemplateAbout: a banner image, a product line, three
 * link buttons, a notice, an underscore rule and an OK button. Built once on first call and
 * returned by reference.
 */
#include "res/templates/about_template.h"

#include "res/resource_ids.h"

namespace res::about {

using platform::ControlKind;

const platform::DialogTemplate& Template() {
  // The picture is 263 wide, the dialog's own width, so the image spans the top; the text and link
  // controls carry empty text.
  static const platform::DialogTemplate dialog{
      kTemplateAbout,
      platform::DialogKind::kModal,
      263,
      166,
      "",
      false,
      {
          {ControlKind::kPicture, platform::kNoControlId, {0, 0, 263, 52}, "", 0, kImageAbout},
          {ControlKind::kStaticText, kProduct, {76, 65, 156, 12}, ""},
          {ControlKind::kLinkButton, kWebSite, {89, 82, 122, 14}, ""},
          {ControlKind::kLinkButton, kSupportMail, {89, 92, 114, 14}, ""},
          {ControlKind::kLinkButton, kSalesMail, {89, 103, 105, 14}, ""},
          {ControlKind::kStaticText, kNotice, {28, 121, 217, 15}, ""},
          {ControlKind::kStaticText, platform::kNoControlId, {10, 132, 245, 14},
           "____________________________________________________________________________"},
          {ControlKind::kPushButton, kOk, {109, 146, 50, 14}, "OK"},
      }};
  return dialog;
}

}  // namespace res::about
