#pragma once

// Messages written to a folder pile up as rows to add to its table, written
// out, with the folder's counts, when the batch ends: adding rows rewrites
// only the table's last blocks, so a batch costs the same in a folder of any
// size.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "pst/ltp/ltp.h"
#include "pst/messaging/messaging.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {

// Where messages of one kind live in a folder and which count tracks them.
struct MessageKind {
  ndb::NidType message_type;
  ndb::NidType table_type;
  std::uint16_t count_id;  // PidTagContentCount or PidTagAssociatedContentCount
  bool counts_unread;      // PidTagContentUnreadCount counts normal messages only
};
extern const MessageKind kNormalMessages;
extern const MessageKind kAssociatedMessages;

// Messages of one kind written to one folder, whose table and counts are
// written out together.
struct Batch {
  Nid folder;
  const MessageKind* kind;
  friend bool operator==(const Batch&, const Batch&) = default;
};

// The batch being filled: what its folder's stored table and counts lack.
// Invariant: the table holds the stored rows, then one row for each message
// of added(), in that order; unread counts those of them not read.
class OpenBatch {
 public:
  // Over the folder's table as `database` stores it now; borrows the
  // database, which must outlive it. Throws kNotFound for a missing table.
  OpenBatch(const ndb::Database& database, const Batch& batch);

  const Batch& batch() const { return batch_; }
  const std::vector<ltp::ColumnDescriptor>& columns() const { return table_->columns(); }
  // In table order.
  std::span<const Nid> added() const { return added_; }
  std::int32_t unread() const { return unread_; }
  // Adds the row of message `nid`, which `read` says is read or not.
  void Add(Nid nid, std::span<const ltp::PropertyValue> cells, bool read);
  // The table with the rows added, to replace the stored one. Requires:
  // called once, last.
  ltp::NodeContent BuildTable();

 private:
  Batch batch_;
  std::unique_ptr<ltp::NodeSource> table_node_;  // the table as stored when the batch began
  std::unique_ptr<ltp::TableAppender> table_;    // reads *table_node_
  std::vector<Nid> added_;
  std::int32_t unread_ = 0;
};

}  // namespace pst::messaging
