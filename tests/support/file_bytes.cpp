/*
 * Reads a file in binary mode through its stream buffer, so line endings are never translated.
 */
#include "support/file_bytes.h"

#include <fstream>
#include <sstream>

namespace testing_support {

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace testing_support
