#pragma once

// A node of a real file, read through the NDB layer, as the LTP layer sees it.

#include <memory>

#include "pst/ltp/ltp.h"
#include "pst/ndb/ndb.h"

namespace pst::ltp {

// Borrows the database, which must outlive the node.
std::unique_ptr<NodeSource> OpenDatabaseNode(const ndb::Database& database, ndb::Nid nid);

}  // namespace pst::ltp
