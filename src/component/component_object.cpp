/*
 * Gives every component object one Invoke that runs the subclass's Answer and turns engine
 * failures and other standard exceptions into dispatch errors naming the file.
 */
#include "component/component_object.h"

#include <new>
#include <string>
#include <type_traits>

#include "com/dispatch_error.h"
#include "com/text.h"
#include "component/component_errors.h"
#include "contract/store_contract.h"

namespace component {

// Contract constants are passed straight to com calls, so both must name the same types.
static_assert(std::is_same_v<com::DispId, contract::DispId>);
static_assert(std::is_same_v<com::Status, contract::Status>);

com::Variant ComponentObject::Invoke(com::DispId id, com::CallKind kind,
                                     std::span<const com::Variant> args) {
  try {
    return Answer(id, kind, Arguments(args));
  } catch (const pst::Error& error) {
    // Every engine failure here gets the read wording of FileError, whatever the call did.
    throw FileError(error, file(), FileAction::kRead);
  } catch (const com::DispatchError&) {
    throw;
  } catch (const com::CallError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    // Anything else (a file system failure, say) still reaches the caller as
    // one of the three kinds a client knows, with the file named.
    throw Refusal(kStatusFailed, u"Working with " + Quoted(file()) + u" failed (" +
                                     com::FromUtf8(error.what()) + u").");
  }
}

void ComponentObject::NoSuchMember(com::DispId id, com::CallKind kind) {
  // The id is shown through StatusText after a cast to a status, and the kind as its number.
  throw com::CallError(com::kMemberNotFound,
                       "No member " + com::StatusText(static_cast<com::Status>(id)) + " of kind " +
                           std::to_string(static_cast<int>(kind)));
}

}  // namespace component
