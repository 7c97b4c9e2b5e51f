/*
 * Lays out the output-option page, template kTemplateOutputOption, from which a split starts: the
 * source path, then a group holding destination folder, password with a show toggle, PST format
 * radios, encryption combo and the add-to-profile option, most with a small info button; below
 * come two status texts, two progress bars and Stop, all hidden, and a bottom row with a hidden
 * wait text, Back, Split and Close. Built on first call, returned by reference.
 */
#include "res/templates/output_option_template.h"

#include "res/resource_ids.h"

namespace res::output_option {

using platform::ControlKind;
namespace style = platform::style;

const platform::DialogTemplate& Template() {
  // Destination, browse, password, show-password, format radios, add-to-profile, profile, wait
  // text, Back, Split, Close and Home carry the names split_job_controls.h lists as shared by both
  // split pages; the encryption combo, Stop and info buttons are this page's own. Both format
  // radios carry kGroupStart. The item bar is 387 wide, ending at 394, which leaves room for Stop
  // at 399 to 449 inside the 460 width, while the folder bar spans 413. Home carries kHidden and
  // sits inside the destination group, beside the profile row.
  static const platform::DialogTemplate dialog{
      kTemplateOutputOption,
      platform::DialogKind::kPage,
      460,
      283,
      "",
      false,
      {
          {ControlKind::kPicture, platform::kNoControlId, {0, 0, 430, 45}, "", 0, kImageBanner},
          {ControlKind::kStaticText,
           platform::kNoControlId,
           {10, 55, 80, 8},
           "Selected Source PST file:"},
          {ControlKind::kStaticText, kSourceLink, {95, 54, 325, 14}, "", style::kWordEllipsis},
          {ControlKind::kGroupBox,
           kDestinationGroup,
           {7, 70, 415, 119},
           "Select directory path to save output PST file(s)"},
          {ControlKind::kEdit, kDestination, {13, 82, 366, 14}, "", style::kBorder},
          {ControlKind::kPushButton, kBrowse, {385, 79, 30, 18}, ""},
          {ControlKind::kCheckBox, kApplyPassword, {18, 103, 64, 10}, "Apply Password"},
          {ControlKind::kEdit, kPassword, {88, 101, 100, 14}, "", style::kBorder},
          {ControlKind::kCheckBox, kShowPassword, {192, 103, 66, 10}, "Show Password"},
          {ControlKind::kPushButton, kPasswordInfo, {257, 100, 16, 16}, ""},
          {ControlKind::kStaticText, platform::kNoControlId, {19, 122, 58, 8}, "PST Format Type:"},
          {ControlKind::kRadioButton,
           kUnicode,
           {88, 122, 149, 10},
           "MS Outlook 2003/2007(or Higher version)",
           style::kGroupStart},
          {ControlKind::kPushButton, kUnicodeInfo, {244, 119, 16, 16}, ""},
          {ControlKind::kRadioButton,
           kAnsi,
           {279, 122, 89, 10},
           "MS Outlook 2000/2002",
           style::kGroupStart},
          {ControlKind::kPushButton, kAnsiInfo, {373, 119, 16, 16}, ""},
          {ControlKind::kStaticText, platform::kNoControlId, {19, 140, 56, 8}, "Encryption Type:"},
          {ControlKind::kComboBox, kEncryption, {89, 139, 126, 12}, ""},
          {ControlKind::kPushButton, kEncryptionInfo, {217, 138, 16, 16}, ""},
          {ControlKind::kCheckBox,
           kAddToProfile,
           {18, 157, 133, 10},
           "Add new PST file(s) in outlook profile"},
          {ControlKind::kComboBox, kProfile, {27, 170, 165, 12}, ""},
          {ControlKind::kPushButton, kProfileInfo, {197, 168, 16, 16}, ""},
          {ControlKind::kStaticText, kFolderStatus, {11, 195, 406, 11}, "", style::kHidden},
          {ControlKind::kProgressBar,
           kFolderProgress,
           {7, 212, 413, 10},
           "",
           style::kHidden | style::kBorder},
          {ControlKind::kStaticText, kItemStatus, {9, 229, 410, 10}, "", style::kHidden},
          {ControlKind::kProgressBar,
           kItemProgress,
           {7, 247, 387, 10},
           "",
           style::kHidden | style::kBorder},
          {ControlKind::kPushButton, kStop, {399, 242, 50, 16}, "Stop", style::kHidden},
          {ControlKind::kMenuButton, kHelpMenu, {5, 261, 36, 18}, ""},
          {ControlKind::kStaticText,
           kWaitText,
           {122, 263, 104, 8},
           "please wait for running process.",
           style::kHidden},
          {ControlKind::kPushButton, kBack, {270, 261, 55, 18}, "Back"},
          {ControlKind::kPushButton, kSplit, {330, 261, 65, 18}, "Split PST file"},
          {ControlKind::kPushButton, kClose, {400, 261, 55, 18}, "Close"},
          {ControlKind::kPushButton, kHome, {371, 163, 34, 18}, "", style::kHidden},
      }};
  return dialog;
}

}  // namespace res::output_option
