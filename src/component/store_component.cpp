/*
 * Registers the session class and keeps the TemporaryNames pointer that NewFileOptions hands to
 * every created file.
 */
#include "component/store_component.h"

#include "com/registry.h"
#include "component/session_object.h"
#include "contract/store_contract.h"

namespace component {
namespace {

// A plain global with no synchronisation, so it must be set before any session reads it.
pst::TemporaryNames* temporary_names_of_new_files = nullptr;  // set once, before any session

}  // namespace

void RegisterStoreComponent(pst::TemporaryNames* temporary_names) {
  temporary_names_of_new_files = temporary_names;
  com::RegisterClass(contract::kSessionProgId, MakeSessionObject);
}

pst::TemporaryNames* TemporaryNamesOfNewFiles() { return temporary_names_of_new_files; }

}  // namespace component
