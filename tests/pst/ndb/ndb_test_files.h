#pragma once

// Small helpers the NDB tests share: whole-file reads and writes, and a
// header whose CRCs are recomputed after a test changed it on purpose.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace pst::ndb::testing {

std::vector<std::byte> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::byte>& bytes);

// Bytes that depend on the test's position, so misplaced data shows.
std::vector<std::byte> Pattern(std::size_t size, std::uint32_t seed);

}  // namespace pst::ndb::testing
