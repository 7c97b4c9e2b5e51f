#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A file's whole content; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace testing_support
