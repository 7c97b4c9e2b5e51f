#pragma once

// Reads a store's messages for a copy, or a walk reading their facts: the
// message read last is kept open (a split reads a message's facts, then
// copies it), and where the reads go down a folder's listing in a file
// nobody writes to, the messages after them are read ahead on threads of
// their own (see MessageReadAhead), each through its own database of the file.
// Used by one thread at a time, the store's.

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "pst/ltp/ltp.h"
#include "pst/messaging/copy_order.h"
#include "pst/messaging/message_read_ahead.h"
#include "pst/messaging/message_writer.h"
#include "pst/messaging/messaging.h"
#include "pst/messaging/name_id_map.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {

// Invariant: nothing read ahead or kept open outlives a write to the file:
// the store calls BeforeWrite first.
class CopyReader {
 public:
  // Borrows the store's database and name-to-id map, which must outlive it.
  CopyReader(const ndb::Database& database, const NameIdMap& names, std::uint32_t code_page);
  // Stops the threads before the databases they read go.
  ~CopyReader();
  CopyReader(const CopyReader&) = delete;
  CopyReader& operator=(const CopyReader&) = delete;

  MessageInfo ReadInfo(Nid message);
  // All of it; with as_stored, see ReadMessageContent.
  MessageContent ReadContent(Nid message, bool as_stored);
  // Its content for `use` (see PstStore::ReadMessageFor).
  MessageToWrite ReadFor(Nid message, const ContentUse& use);
  // Stops reading ahead: it reads without knowing of writes.
  void StopReadingAhead();
  // Before the file is written: what was read may be rewritten or freed.
  void BeforeWrite();

 private:
  // A message and its properties, opened once for a run of reads of it.
  struct OpenedMessage {
    Nid nid;
    std::unique_ptr<ltp::NodeSource> node;
    std::unique_ptr<ltp::PropertyContext> properties;  // reads through *node
  };
  const OpenedMessage& Open(Nid message);
  // What a read-ahead thread reads of each message, through its own
  // database of the file: its facts, its content for `use` if given, and
  // the bytes of its values' blocks it read ahead.
  std::pair<MessageRead, std::size_t> ReadAhead(const ndb::Database& database, Nid message,
                                                const std::optional<ContentUse>& use);
  // After `message` was read here, its content for `use` or only its facts:
  // when it follows the message read before it in its folder's listing, a
  // copy is going down the folder, and the messages after it are read ahead.
  void ReadAheadAfter(Nid message, const std::optional<ContentUse>& use);
  // Where its folder's listing (kept in order_) holds `message`; nullopt if
  // it cannot be told.
  std::optional<std::size_t> ListingPosition(Nid message);

  const ndb::Database& database_;
  const NameIdMap& names_;
  std::uint32_t code_page_;
  std::optional<OpenedMessage> opened_;
  std::optional<CopyOrder> order_;
  // Where the blocks of values are read ahead into.
  ndb::BlockMemory block_memory_;
  // The file open again for each read-ahead thread. Kept while the store is
  // open: what they read refers to them.
  std::vector<std::unique_ptr<ndb::Database>> reader_databases_;
  // Made once needed, and kept; last, so that it stops first.
  std::unique_ptr<MessageReadAhead> read_ahead_;
};

}  // namespace pst::messaging
