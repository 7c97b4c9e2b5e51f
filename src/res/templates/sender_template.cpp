/*
 * Lays out the sender page as a page rather than a modal dialog, at 460 by 283 like the other job
 * pages. It holds a banner picture, a bordered sender list, the help menu, Back, Next, Stop and
 * Close, and a status text, progress bar and percentage text for a running job.
 */
#include "res/templates/sender_template.h"

#include "res/resource_ids.h"

namespace res::sender {

using platform::ControlKind;
namespace style = platform::style;

const platform::DialogTemplate& Template() {
  // Home is the only control that starts hidden. The banner picture has no id because nothing
  // addresses it.
  static const platform::DialogTemplate dialog{
      kTemplateSender,
      platform::DialogKind::kPage,
      460,
      283,
      "",
      false,
      {
          {ControlKind::kPicture, platform::kNoControlId, {0, 0, 430, 45}, "", 0, kImageBanner},
          {ControlKind::kListView, kSenderList, {8, 56, 444, 163}, "", style::kBorder},
          {ControlKind::kMenuButton, kHelpMenu, {5, 261, 34, 18}, ""},
          {ControlKind::kPushButton, kHome, {384, 220, 34, 18}, "", style::kHidden},
          {ControlKind::kPushButton, kBack, {282, 261, 55, 18}, "Back"},
          {ControlKind::kPushButton, kNext, {341, 261, 55, 18}, "Next"},
          {ControlKind::kPushButton, kStop, {404, 241, 50, 16}, "Stop"},
          {ControlKind::kPushButton, kClose, {401, 261, 55, 18}, "Close"},
          {ControlKind::kProgressBar, kProgress, {7, 243, 354, 10}, "", style::kBorder},
          {ControlKind::kStaticText, kStatus, {10, 223, 372, 11}, "", style::kWordEllipsis},
          {ControlKind::kStaticText, kPercentage, {366, 244, 33, 9}, ""},
      }};
  return dialog;
}

}  // namespace res::sender
