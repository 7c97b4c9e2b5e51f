#pragma once

// A source PST written for a test, whose folders hold messages of chosen sizes:
// the fixture of the size split, where what matters is how big each message is.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct SizedFolder {
  std::u16string name;          // a folder below the top of the visible tree
  std::vector<int> body_bytes;  // one message per entry, its body this many bytes
};

// A Unicode PST with no encryption holding the folders, messages in the given
// order with subjects "<folder> <n>" counted from 1.
void WriteSizedSource(const std::filesystem::path& path, const std::vector<SizedFolder>& folders);

// The stored size (PidTagMessageSize) of each message, in the order written,
// by folder name: what the split counts.
std::map<std::u16string, std::vector<std::uint32_t>> StoredMessageSizes(
    const std::filesystem::path& path);

}  // namespace testing_support
