/*
 * Lays out the split-option page. On the left is a folder tree with checkboxes. On the right is a
 * group of five split modes, each radio button with a small unlabelled info button beside it.
 * Below sit the help menu, Back, Next and Close, plus a wait text that, unlike on the size page,
 * is not hidden in the template. A hidden Home button lies inside the mode group's rectangle.
 */
#include "res/templates/split_option_template.h"

#include "res/resource_ids.h"

namespace res::split_option {

using platform::ControlKind;
namespace style = platform::style;

const platform::DialogTemplate& Template() {
  // The tree combines border, checkbox, horizontal-scroll and info-tip styles. Each info button
  // sits two or three units above its radio button; for example, size mode is at y 81 and its 16
  // by 16 info button at y 79.
  static const platform::DialogTemplate dialog{
      kTemplateSplitOption,
      platform::DialogKind::kPage,
      460,
      283,
      "",
      false,
      {
          {ControlKind::kPicture, platform::kNoControlId, {0, 0, 430, 45}, "", 0, kImageBanner},
          {ControlKind::kTreeView,
           kFolderTree,
           {19, 59, 212, 193},
           "",
           style::kBorder | style::kCheckBoxes | style::kHorizontalScroll | style::kInfoTips},
          {ControlKind::kGroupBox,
           kModeGroup,
           {236, 59, 201, 193},
           "Select split option for selected PST file:"},
          {ControlKind::kRadioButton,
           kBySize,
           {244, 81, 79, 10},
           "Split PST file by size",
           style::kGroupStart},
          {ControlKind::kPushButton, kBySizeInfo, {334, 79, 16, 16}, ""},
          {ControlKind::kRadioButton,
           kByDate,
           {244, 116, 81, 10},
           "Split PST file by date",
           style::kGroupStart},
          {ControlKind::kPushButton, kByDateInfo, {334, 113, 16, 16}, ""},
          {ControlKind::kRadioButton,
           kBySender,
           {244, 150, 114, 10},
           "Split PST file by sender email id",
           style::kGroupStart},
          {ControlKind::kPushButton, kBySenderInfo, {364, 147, 16, 16}, ""},
          {ControlKind::kRadioButton,
           kSinglePst,
           {244, 183, 147, 10},
           "Create single PST file for selected folders",
           style::kGroupStart},
          {ControlKind::kPushButton, kSinglePstInfo, {397, 180, 16, 16}, ""},
          {ControlKind::kRadioButton,
           kSeparateFolders,
           {241, 218, 170, 10},
           "Create separate PST file for every selected folder",
           style::kGroupStart},
          {ControlKind::kPushButton, kSeparateFoldersInfo, {416, 215, 16, 16}, ""},
          {ControlKind::kMenuButton, kHelpMenu, {5, 261, 36, 18}, ""},
          {ControlKind::kPushButton, kHome, {380, 109, 34, 18}, "", style::kHidden},
          {ControlKind::kPushButton, kBack, {280, 261, 55, 18}, "Back"},
          {ControlKind::kPushButton, kNext, {340, 261, 55, 18}, "Next"},
          {ControlKind::kPushButton, kClose, {400, 261, 55, 18}, "Close"},
          {ControlKind::kStaticText,
           kWaitText,
           {118, 262, 117, 8},
           "please wait while process is running."},
      }};
  return dialog;
}

}  // namespace res::split_option
