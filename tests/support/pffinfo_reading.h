#pragma once

// What libpff's pffinfo says about a PST file.

#include <filesystem>
#include <string>

#include "support/run_program.h"

namespace testing_support {

// pffinfo's own output, for tests that look for its lines themselves.
ProgramResult RunPffinfo(const std::filesystem::path& pst);

struct PffInfo {
  std::string file_type;          // "32-bit" (ANSI) or "64-bit" (Unicode)
  std::string encryption;         // "none", "compressible" or "high"
  std::string password_checksum;  // such as "0xf93ba110"; empty when the store has none
};

// Whether pffinfo opens the file at all (it refuses a damaged header, for one).
bool PffinfoOpens(const std::filesystem::path& pst);

// Throws std::runtime_error, with pffinfo's output, when it rejects the file.
PffInfo ReadPffInfo(const std::filesystem::path& pst);

}  // namespace testing_support
