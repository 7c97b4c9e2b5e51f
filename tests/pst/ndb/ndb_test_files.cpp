/*
 * Whole-file byte reads and writes for the NDB tests, and a repeatable byte pattern they store in
 * nodes and compare with what reads back.
 */
#include "ndb_test_files.h"

#include <fstream>

#include "support/file_bytes.h"

namespace pst::ndb::testing {

std::vector<std::byte> ReadFileBytes(const std::filesystem::path& path) {
  const std::string chars = testing_support::ReadFileBytes(path);
  std::vector<std::byte> bytes(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) bytes[i] = static_cast<std::byte>(chars[i]);
  return bytes;
}

void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::byte> Pattern(std::size_t size, std::uint32_t seed) {
  std::vector<std::byte> bytes(size);
  std::uint32_t state = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    // Each byte is bits 16 to 23 of a linear congruential state started from seed, so equal sizes
    // and seeds give equal bytes, and a shorter pattern is a prefix of a longer one with the same
    // seed.
    state = state * 1103515245u + 12345u;
    b = static_cast<std::byte>(state >> 16);
  }
  return bytes;
}

}  // namespace pst::ndb::testing
