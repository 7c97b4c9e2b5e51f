#pragma once

// A PST file's format and encryption, named for a test row.

#include "pst/format.h"

namespace testing_support {

struct FileKind {
  const char* name;
  pst::Format format;
  pst::Encryption encryption;
};

// Every format with every encryption.
inline constexpr FileKind kEveryFileKind[] = {
    {"UnicodeNone", pst::Format::kUnicode, pst::Encryption::kNone},
    {"UnicodeCompressible", pst::Format::kUnicode, pst::Encryption::kCompressible},
    {"UnicodeHigh", pst::Format::kUnicode, pst::Encryption::kHigh},
    {"AnsiNone", pst::Format::kAnsi, pst::Encryption::kNone},
    {"AnsiCompressible", pst::Format::kAnsi, pst::Encryption::kCompressible},
    {"AnsiHigh", pst::Format::kAnsi, pst::Encryption::kHigh},
};

}  // namespace testing_support
