/*
 * Hands out shared build targets and name-map copies, remaking each only when it stops matching,
 * so messages built ahead share one snapshot.
 */
#include "pst/messaging/build_target_cache.h"

#include <algorithm>
#include <vector>

#include "pst/messaging/node_io.h"

namespace pst::messaging {

BuildTargetCache::BuildTargetCache(Format format, std::uint32_t code_page)
    : format_(ToLtpFormat(format)), code_page_(code_page) {}

std::shared_ptr<const BuildTarget> BuildTargetCache::For(
    std::span<const ltp::ColumnDescriptor> columns) {
  if (!target_ || !std::ranges::equal(target_->row_columns, columns))
    target_ = std::make_shared<const BuildTarget>(BuildTarget{
        format_, code_page_, std::vector<ltp::ColumnDescriptor>(columns.begin(), columns.end())});
  return target_;
}

std::shared_ptr<const NameIdMap> BuildTargetCache::NamesCopy(const NameIdMap& names) {
  ++uses_of_names_copy_;
  if (!names_copy_ ||
      (names.size() > names_copy_->size() && uses_of_names_copy_ * 8 >= names.size())) {
    names_copy_ = std::make_shared<const NameIdMap>(names);
    uses_of_names_copy_ = 0;
  }
  return names_copy_;
}

void BuildTargetCache::Forget() {
  target_.reset();
  names_copy_.reset();
}

}  // namespace pst::messaging
