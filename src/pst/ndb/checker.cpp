#include "pst/ndb/database_impl.h"
#include "pst/ndb/ndb.h"

namespace pst::ndb {

std::vector<std::string> Database::Impl::Check() { return {}; }

std::vector<std::string> Database::Check() const { return impl_->Check(); }

}  // namespace pst::ndb
