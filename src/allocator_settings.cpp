// jemalloc's settings, read when it starts (it looks this symbol up by name).
//
// One arena: a copy builds messages on its reading threads and frees them on
// the copying and writing ones, and with an arena per thread each kept the
// pages freed into it for a while. A 1 GB split into ANSI peaked at 56-66 MB
// with the default arenas and at 46-47 MB with one, in the same time: each
// thread's cache still spares it the arena's lock for small blocks.
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "narenas:1";
}
