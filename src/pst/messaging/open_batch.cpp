/*
 * Defines the two message kinds, and opens a folder's contents or associated contents table so
 * that message rows can be appended, while tracking the added nids and the unread count.
 */
#include "pst/messaging/open_batch.h"

#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "pst/messaging/property_tags.h"

namespace pst::messaging {

const MessageKind kNormalMessages = {NidType::kNormalMessage, NidType::kContentsTable,
                                     id::kContentCount, true};
const MessageKind kAssociatedMessages = {NidType::kAssocMessage, NidType::kAssocContentsTable,
                                         id::kAssociatedContentCount, false};

// table_node_ is declared before table_, so it is opened before the appender that reads it.
OpenBatch::OpenBatch(const ndb::Database& database, const Batch& batch)
    : batch_(batch),
      table_node_(DatabaseNode::Open(database, WithType(batch.folder, batch.kind->table_type))),
      table_(std::make_unique<ltp::TableAppender>(*table_node_)) {}

void OpenBatch::Add(Nid nid, std::span<const ltp::PropertyValue> cells, bool read) {
  table_->AddRow(nid, cells);
  added_.push_back(nid);
  if (!read) ++unread_;
}

ltp::NodeContent OpenBatch::BuildTable() { return table_->Build(); }

}  // namespace pst::messaging
