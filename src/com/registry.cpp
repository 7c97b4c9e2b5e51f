/*
 * Keeps a process-wide map from ProgID to factory behind a mutex. CreateObject checks the thread's
 * initialisation, copies the factory out under the lock, then runs it unlocked.
 */
#include "com/registry.h"

#include <map>
#include <mutex>
#include <utility>

#include "com/apartment.h"
#include "com/dispatch_error.h"
#include "com/text.h"

namespace com {
namespace {

struct ClassTable {
  std::mutex mutex;  // guards factories
  std::map<std::u16string, ClassFactory, std::less<>> factories;
};

ClassTable& Classes() {
  // A function-local static is built on first use, whatever order the start-up registrations run
  // in.
  static ClassTable table;
  return table;
}

ClassFactory FindFactory(std::u16string_view prog_id) {
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  const auto found = table.factories.find(prog_id);
  // An empty factory tells CreateObject that the ProgID is unknown.
  return found == table.factories.end() ? ClassFactory() : found->second;
}

}  // namespace

void RegisterClass(std::u16string_view prog_id, ClassFactory factory) {
  ClassTable& table = Classes();
  std::lock_guard lock(table.mutex);
  table.factories.insert_or_assign(std::u16string(prog_id), std::move(factory));
}

DispatchPtr CreateObject(std::u16string_view prog_id) {
  if (!IsInitialized())
    throw CallError(kNotInitialized, "The automation layer is not initialised on this thread");
  // The factory runs outside the lock: it may itself create objects.
  const ClassFactory factory = FindFactory(prog_id);
  DispatchPtr object = factory ? factory() : nullptr;
  if (!object) throw CallError(kClassNotRegistered, "No class \"" + ToUtf8(prog_id) + "\"");
  return object;
}

}  // namespace com
