/*
 * Maps a folder listing's message ids to their places and tracks whether reads walk down it one by
 * one.
 */
#include "pst/messaging/copy_order.h"

namespace pst::messaging {

CopyOrder::CopyOrder(Nid folder, ndb::NidType table, std::vector<Nid> listing)
    : folder_(folder),
      table_(table),
      listing_(std::make_shared<const std::vector<Nid>>(std::move(listing))) {
  // emplace keeps the first position when a nid repeats.
  for (std::size_t i = 0; i < listing_->size(); ++i) positions_.emplace((*listing_)[i], i);
}

std::optional<std::size_t> CopyOrder::PositionOf(Nid message) const {
  const auto position = positions_.find(message);
  if (position == positions_.end()) return std::nullopt;
  return position->second;
}

bool CopyOrder::InOrderAfter(std::size_t position) {
  if (position != last_) {
    // Example: after position 4, a read at 5 is in order and a read at 7 is not; from the SIZE_MAX
    // start, only position 0 counts as in order.
    in_order_ = position == (last_ == SIZE_MAX ? 0 : last_ + 1);
    last_ = position;
  }
  return in_order_;
}

}  // namespace pst::messaging
