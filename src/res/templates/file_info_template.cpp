/*
 * Lays out the file-information page, template kTemplateFileInfo: under the banner, a titled group
 * pairs fixed labels for name, type, size in bytes and total mails with empty static texts
 * addressed by id, and the Help, Back, Next and Close row closes the bottom. Built once, returned
 * by reference.
 */
#include "res/templates/file_info_template.h"

#include "res/resource_ids.h"

namespace res::file_info {

using platform::ControlKind;
namespace style = platform::style;

const platform::DialogTemplate& Template() {
  // The path text is 20 high, twice the other value fields, and carries kWordEllipsis; only the
  // value fields have ids, the labels use kNoControlId.
  static const platform::DialogTemplate dialog{
      kTemplateFileInfo,
      platform::DialogKind::kPage,
      460,
      283,
      "",
      false,
      {
          {ControlKind::kPicture, platform::kNoControlId, {0, 0, 430, 45}, "", 0, kImageBanner},
          {ControlKind::kGroupBox, kGroupBox, {28, 94, 408, 100}, "Selected PST file Information"},
          {ControlKind::kStaticText, platform::kNoControlId, {37, 107, 56, 8}, "PST Name:"},
          {ControlKind::kStaticText, kPathLink, {112, 106, 316, 20}, "", style::kWordEllipsis},
          {ControlKind::kStaticText, platform::kNoControlId, {37, 135, 60, 8}, "PST File Type:"},
          {ControlKind::kStaticText, kFileType, {112, 135, 100, 10}, ""},
          {ControlKind::kStaticText,
           platform::kNoControlId,
           {37, 157, 66, 8},
           "PST File Size(Bytes):"},
          {ControlKind::kStaticText, kFileSize, {112, 157, 70, 10}, ""},
          {ControlKind::kStaticText, platform::kNoControlId, {37, 178, 37, 8}, "Total Mails:"},
          {ControlKind::kStaticText, kTotalMails, {112, 178, 65, 10}, ""},
          {ControlKind::kMenuButton, kHelpMenu, {5, 261, 34, 18}, ""},
          {ControlKind::kPushButton, kBack, {279, 261, 55, 18}, "Back"},
          {ControlKind::kPushButton, kNext, {339, 261, 55, 18}, "Next"},
          {ControlKind::kPushButton, kClose, {399, 261, 55, 18}, "Close"},
      }};
  return dialog;
}

}  // namespace res::file_info
