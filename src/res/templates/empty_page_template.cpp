/*
 * Builds, per template number, a page frame with only banner, Back and Close, caching each in a
 * map on its first request.
 */
#include "res/templates/empty_page_template.h"

#include <map>

#include "res/resource_ids.h"

namespace res::empty_page {

using platform::ControlKind;

const platform::DialogTemplate& Template(int template_id) {
  static std::map<int, platform::DialogTemplate> dialogs;  // UI thread only
  // std::map never moves its elements, so references handed out earlier stay valid as numbers are
  // added; the entry is default-built and filled only when new.
  auto [it, added] = dialogs.try_emplace(template_id);
  if (added)
    it->second = {
        template_id,
        platform::DialogKind::kPage,
        460,
        283,
        "",
        false,
        {
            {ControlKind::kPicture, platform::kNoControlId, {0, 0, 430, 45}, "", 0, kImageBanner},
            {ControlKind::kPushButton, kBack, {340, 261, 55, 18}, "Back"},
            {ControlKind::kPushButton, kClose, {400, 261, 55, 18}, "Close"},
        }};
  return it->second;
}

}  // namespace res::empty_page
