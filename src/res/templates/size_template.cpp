/*
 * Lays out the size page. It starts with the split-size entry and its unit list. Next come the
 * output settings that the output-option page also has: a destination with a browse button, an
 * optional password, a format choice, an encryption list and a profile choice. Below those are a
 * status text, progress bar and Stop button that start hidden, then the navigation row. The shared
 * controls use split_job ids. Template() builds the layout once into a function-local static and
 * returns it by reference.
 */
#include "res/templates/size_template.h"

#include "res/resource_ids.h"

namespace res::size {

using platform::ControlKind;
namespace style = platform::style;

const platform::DialogTemplate& Template() {
  // Each control entry gives its kind, id, rectangle (x, y, width, height), text, style flags and,
  // for the banner only, an image. Labels take kNoControlId because nothing addresses them. The
  // size edit combines kBorder with kNumber. The status text, progress bar, Stop, wait text and
  // Home all carry kHidden, so the template shows none of them until the page's code changes their
  // visibility. Progress combines kHidden with kBorder, so the border applies once it is shown.
  static const platform::DialogTemplate dialog{
      kTemplateSize,
      platform::DialogKind::kPage,
      460,
      283,
      "",
      false,
      {
          {ControlKind::kPicture, platform::kNoControlId, {0, 0, 430, 45}, "", 0, kImageBanner},
          {ControlKind::kGroupBox,
           kSizeGroup,
           {20, 58, 411, 36},
           "Enter PST file size to split the selected PST file"},
          {ControlKind::kStaticText,
           platform::kNoControlId,
           {32, 75, 60, 8},
           "Enter PST file size:"},
          {ControlKind::kEdit, kSize, {98, 73, 61, 13}, "", style::kBorder | style::kNumber},
          {ControlKind::kComboBox, kUnit, {164, 73, 30, 30}, ""},
          {ControlKind::kGroupBox,
           kDestinationGroup,
           {20, 99, 411, 129},
           "Select directory path to save output PST file(s)"},
          {ControlKind::kEdit, kDestination, {26, 114, 373, 14}, "", style::kBorder},
          {ControlKind::kPushButton, kBrowse, {404, 112, 22, 16}, "..."},
          {ControlKind::kCheckBox, kApplyPassword, {28, 137, 64, 10}, "Apply Password"},
          {ControlKind::kEdit, kPassword, {98, 135, 100, 14}, "", style::kBorder},
          {ControlKind::kCheckBox, kShowPassword, {204, 137, 66, 10}, "Show Password"},
          {ControlKind::kPushButton, kPasswordInfo, {274, 134, 16, 16}, ""},
          {ControlKind::kStaticText, platform::kNoControlId, {28, 155, 58, 8}, "PST Format Type:"},
          {ControlKind::kRadioButton,
           kUnicode,
           {96, 155, 149, 10},
           "MS Outlook 2003/2007(or Higher version)",
           style::kGroupStart},
          {ControlKind::kRadioButton,
           kAnsi,
           {252, 155, 89, 10},
           "MS Outlook 2000/2002",
           style::kGroupStart},
          {ControlKind::kStaticText, platform::kNoControlId, {28, 173, 56, 8}, "Encryption Type:"},
          {ControlKind::kComboBox, kEncryption, {92, 171, 126, 35}, ""},
          {ControlKind::kPushButton, kEncryptionInfo, {224, 169, 16, 16}, ""},
          {ControlKind::kCheckBox,
           kAddToProfile,
           {28, 190, 133, 10},
           "Add new PST file(s) in outlook profile"},
          {ControlKind::kComboBox, kProfile, {38, 204, 165, 91}, ""},
          {ControlKind::kPushButton, kProfileInfo, {208, 203, 16, 16}, ""},
          {ControlKind::kStaticText, kStatus, {10, 233, 354, 10}, "", style::kHidden},
          {ControlKind::kProgressBar,
           kProgress,
           {5, 248, 391, 10},
           "",
           style::kHidden | style::kBorder},
          {ControlKind::kPushButton, kStop, {402, 241, 50, 16}, "Stop", style::kHidden},
          {ControlKind::kMenuButton, kHelpMenu, {5, 261, 34, 18}, ""},
          {ControlKind::kStaticText,
           kWaitText,
           {124, 262, 104, 8},
           "please wait for running process.",
           style::kHidden},
          {ControlKind::kPushButton, kBack, {279, 261, 55, 18}, "Back"},
          {ControlKind::kPushButton, kSplit, {339, 261, 55, 18}, "Split PST file"},
          {ControlKind::kPushButton, kClose, {398, 261, 55, 18}, "Close"},
          {ControlKind::kPushButton, kHome, {386, 181, 34, 18}, "", style::kHidden},
      }};
  return dialog;
}

}  // namespace res::size
