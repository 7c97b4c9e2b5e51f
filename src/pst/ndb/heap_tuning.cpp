#include "pst/ndb/heap_tuning.h"

#include <malloc.h>

namespace pst::ndb {
namespace {

// Above this a buffer is still mapped on its own, and unmapped when freed.
constexpr int kLargestHeapBuffer = 32 << 20;
// Free memory at the heap's top beyond this goes back to the kernel.
constexpr int kKeptFreeTop = 64 << 20;

}  // namespace

void KeepLargeBuffersInHeap() {
  static const bool done = [] {
    ::mallopt(M_MMAP_THRESHOLD, kLargestHeapBuffer);
    ::mallopt(M_TRIM_THRESHOLD, kKeptFreeTop);
    return true;
  }();
  (void)done;
}

}  // namespace pst::ndb
