#include "component/component_object.h"

#include <string>

#include "com/dispatch_error.h"
#include "component/component_errors.h"

namespace component {

com::Variant ComponentObject::Invoke(com::DispId id, com::CallKind kind,
                                     std::span<const com::Variant> args) {
  try {
    return Answer(id, kind, Arguments(args));
  } catch (const pst::Error& error) {
    throw FileError(error, file(), FileAction::kRead);
  }
}

void ComponentObject::NoSuchMember(com::DispId id, com::CallKind kind) {
  throw com::CallError(com::kMemberNotFound,
                       "No member " + com::StatusText(static_cast<com::Status>(id)) + " of kind " +
                           std::to_string(static_cast<int>(kind)));
}

}  // namespace component
