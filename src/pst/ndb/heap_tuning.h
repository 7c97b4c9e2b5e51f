#pragma once

// Process-wide allocator settings the engine's copying relies on for speed.

namespace pst::ndb {

// Keeps freed buffers of up to a few tens of MB in the heap for reuse. Copying
// reads each large value (an attachment) into a fresh buffer; glibc's default
// returns such buffers to the kernel on free, so every message faulted in and
// zeroed its pages anew. Safe to call often: it acts once.
void KeepLargeBuffersInHeap();

}  // namespace pst::ndb
