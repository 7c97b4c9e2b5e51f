#pragma once

// A mail-profile file of a test's own, as the store component keeps profiles:
// tests point PSTSPLIT_PROFILES_FILE at it with ScopedProfilesFile.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Writes a profile file holding one profile, `name`, the default, with no stores.
void WriteSingleProfile(const std::filesystem::path& file, const std::u16string& name);

// The paths of the PST files the profile lists, in the order they were added.
std::vector<std::string> ProfileStorePaths(const std::filesystem::path& file,
                                           const std::u16string& name);

// Points PSTSPLIT_PROFILES_FILE at `file` while it lives, so that the store
// component keeps the test's profiles there and never touches the user's.
class ScopedProfilesFile {
 public:
  explicit ScopedProfilesFile(const std::filesystem::path& file);
  ~ScopedProfilesFile();
  ScopedProfilesFile(const ScopedProfilesFile&) = delete;
  ScopedProfilesFile& operator=(const ScopedProfilesFile&) = delete;
};

}  // namespace testing_support
