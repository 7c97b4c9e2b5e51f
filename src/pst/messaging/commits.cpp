/*
 * Ties the file, the unwritten folders, the names and the batches to the same commit point.
 */
#include "pst/messaging/commits.h"

#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"

namespace pst::messaging {

void Commits::Commit() {
  // The start time is taken before the batch closes, so the pacing counts that time in the
  // commit's cost.
  const auto start = CommitPacing::Clock::now();
  batches_.Close();
  database_.Commit();
  folders_.unwritten().Committed();
  added_ = false;
  pacing_.Committed(start);
}

void Commits::CommitIfDue() {
  if (pacing_.Due(database_.uncommitted_bytes())) Commit();
}

void Commits::RollBack() {
  added_ = false;
  database_.Rollback();
  folders_.unwritten().RolledBack();
  auto map_node = DatabaseNode::Open(database_, kNameToIdMapNid);
  // The names are reread from the rolled-back map node, so they give out no id the rollback took
  // back.
  names_ = NameIdMap::Read(ltp::PropertyContext(*map_node));
  batches_.RolledBack();
}

}  // namespace pst::messaging
