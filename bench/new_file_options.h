#pragma once

// The format and encryption of the files a benchmark or generator writes, as
// its command line names them: --format unicode|ansi, --encryption
// none|compressible|high. Header-only.

#include <string>

#include "command_line.h"
#include "pst/format.h"

namespace bench {

// The names in the order of the pst enums.
inline constexpr const char* kFormatNames[] = {"ansi", "unicode"};
inline constexpr const char* kEncryptionNames[] = {"none", "compressible", "high"};

struct NewFileOptions {
  pst::Format format = pst::Format::kUnicode;
  pst::Encryption encryption = pst::Encryption::kCompressible;

  const char* format_name() const { return kFormatNames[static_cast<int>(format)]; }
  const char* encryption_name() const { return kEncryptionNames[static_cast<int>(encryption)]; }
  std::string name() const { return std::string(format_name()) + "/" + encryption_name(); }
};

// Takes --format or --encryption with its value when the current argument is one of them.
inline bool TakeNewFileOption(CommandLine& line, NewFileOptions& options) {
  if (line.Is("--format"))
    options.format = static_cast<pst::Format>(line.Choice({"ansi", "unicode"}));
  else if (line.Is("--encryption"))
    options.encryption =
        static_cast<pst::Encryption>(line.Choice({"none", "compressible", "high"}));
  else
    return false;
  return true;
}

}  // namespace bench
