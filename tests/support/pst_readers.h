#pragma once

// What the independent readers (libpff's pffinfo and pffexport, libpst's
// readpst) see in a PST file: the tests' view of a file the engines wrote.

#include <filesystem>
#include <set>
#include <string>

#include "support/folder_item_counts.h"

namespace testing_support {

struct PffInfo {
  std::string file_type;          // "32-bit" (ANSI) or "64-bit" (Unicode)
  std::string encryption;         // "none", "compressible" or "high"
  std::string password_checksum;  // such as "0xf93ba110"; empty when the store has none
};
PffInfo ReadPffInfo(const std::filesystem::path& pst);

}  // namespace testing_support
