#pragma once

// The two choices a PST file makes once, when it is created; shared by every
// layer of the engine.

namespace pst {

// ANSI files use 32-bit block ids and offsets (wVer 14/15), Unicode 64-bit (wVer 23).
enum class Format { kAnsi, kUnicode };

// How data blocks are encoded (HEADER bCryptMethod): none, permute, cyclic.
enum class Encryption { kNone, kCompressible, kHigh };

}  // namespace pst
