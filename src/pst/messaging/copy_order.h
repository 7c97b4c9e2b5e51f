#pragma once

// The listing of the folder a message was last read from, and whether the
// reads go down it: a copy going down a folder is read ahead (see
// CopyReader).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "pst/messaging/messaging.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {

// Invariant: positions_ holds every message of listing_ at its first place there.
class CopyOrder {
 public:
  CopyOrder(Nid folder, ndb::NidType table, std::vector<Nid> listing);

  // Whether it is the listing of that folder's table.
  bool Lists(Nid folder, ndb::NidType table) const { return folder == folder_ && table == table_; }
  const std::shared_ptr<const std::vector<Nid>>& listing() const { return listing_; }
  std::optional<std::size_t> PositionOf(Nid message) const;
  // Notes a read at `position`; whether the reads go down the listing. A
  // read of the same message again keeps the answer; the first message of
  // the listing starts a walk down it.
  bool InOrderAfter(std::size_t position);

 private:
  Nid folder_;
  ndb::NidType table_;
  std::shared_ptr<const std::vector<Nid>> listing_;
  std::unordered_map<Nid, std::size_t> positions_;
  std::size_t last_ = SIZE_MAX;  // the position read last; SIZE_MAX before the first
  bool in_order_ = false;        // whether it followed the one read before it
};

}  // namespace pst::messaging
