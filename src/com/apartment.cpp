/*
 * Counts Initialize calls per thread; only the first returns kOk, and Uninitialize never drops the
 * count below zero.
 */
#include "com/apartment.h"

namespace com {
namespace {

thread_local int initialize_count = 0;

}  // namespace

Status Initialize() { return ++initialize_count == 1 ? kOk : kAlreadyInitialized; }

void Uninitialize() {
  if (initialize_count > 0) --initialize_count;
}

bool IsInitialized() { return initialize_count > 0; }

}  // namespace com
