#pragma once

// What messages copied into a store are built for ahead, on the reading
// side (see BuildAhead): the target of the folder's table, and a copy of
// the store's named ids, each kept while it serves. Building against a
// target made once per folder, and a names copy taken now and then, keeps
// that work off the copying thread.

#include <cstddef>
#include <memory>
#include <span>

#include "pst/ltp/ltp.h"
#include "pst/messaging/message_writer.h"
#include "pst/messaging/name_id_map.h"

namespace pst::messaging {

// Invariant: the names copy holds no id the store's map has not given;
// after the map is rolled back the store calls Forget.
class BuildTargetCache {
 public:
  // For a store of that format and code page.
  BuildTargetCache(Format format, std::uint32_t code_page);

  // The target for a table of these columns: the one made last while they stay.
  std::shared_ptr<const BuildTarget> For(std::span<const ltp::ColumnDescriptor> columns);
  // A copy of `names`, taken again once it lacks names and has served a
  // message for every eight names the store has: each message then costs at
  // most eight names copied, however many the source adds. What the copy
  // lacks, the copying thread builds.
  std::shared_ptr<const NameIdMap> NamesCopy(const NameIdMap& names);
  // Drops both: messages built ahead with them may hold ids given back.
  void Forget();

 private:
  ltp::FileFormat format_;
  std::uint32_t code_page_;
  std::shared_ptr<const BuildTarget> target_;
  std::shared_ptr<const NameIdMap> names_copy_;
  std::size_t uses_of_names_copy_ = 0;  // messages built since it was taken
};

}  // namespace pst::messaging
