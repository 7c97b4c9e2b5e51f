#pragma once

// The structural check behind Database::Check: walks every page and block
// of the committed state and compares what it finds with the counts and
// maps the file keeps about them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pst/ndb/database_impl.h"

namespace pst::ndb {

// With `report_waste`, space that is allocated but unused (blocks nothing
// refers to, AMap bits no page or block covers) counts as a problem too.
// Outlook leaves such space behind, so only our own files are held to it.
std::vector<std::string> CheckStructure(Database::Impl& impl, bool report_waste);

// Offset and size of every page and block the committed trees use, for
// rebuilding allocation maps. Throws kCorrupt when the trees are damaged.
std::vector<std::pair<std::uint64_t, std::uint64_t>> UsedSpace(Database::Impl& impl);

}  // namespace pst::ndb
