#pragma once

// A mail-profile file of a test's own, as the store component keeps profiles:
// tests point PSTSPLIT_PROFILES_FILE at it.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Writes a profile file holding one profile, `name`, the default, with no stores.
void WriteSingleProfile(const std::filesystem::path& file, const std::u16string& name);

// The paths of the PST files the profile lists, in the order they were added.
std::vector<std::string> ProfileStorePaths(const std::filesystem::path& file,
                                           const std::u16string& name);

}  // namespace testing_support
