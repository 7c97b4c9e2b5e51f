#pragma once

// Visits the heaps of a real file, as the LTP layer sees them.

#include <cstdint>
#include <functional>

#include "pst/ltp/ltp.h"
#include "pst/ndb/ndb.h"

namespace pst::ltp {

// Calls visit on every heap node of the file and on the heap subnodes of messages.
void ForEachHeap(const ndb::Database& database,
                 const std::function<void(const NodeSource&)>& visit);

// The heap's client signature (bClientSig): 0xBC a property context, 0x7C a table context.
std::uint8_t ClientOf(const NodeSource& node);

}  // namespace pst::ltp
