/*
 * Writes and reads profile files through the store component's own profile functions, and points
 * the component at a test's file through an environment variable.
 */
#include "support/test_profiles.h"

#include <cstdlib>

#include "com/text.h"
#include "component/profile_file.h"

namespace testing_support {

void WriteSingleProfile(const std::filesystem::path& file, const std::u16string& name) {
  component::Profiles profiles;
  profiles.default_name = name;
  // The one profile starts with an empty store list and is also made the default.
  profiles.profiles.push_back({name, {}});
  component::WriteProfiles(file, profiles);
}

std::vector<std::string> ProfileStorePaths(const std::filesystem::path& file,
                                           const std::u16string& name) {
  component::Profiles profiles = component::ReadProfiles(file);
  std::vector<std::string> paths;
  // An unknown name gives an empty list; each store path is converted to UTF-8.
  if (const component::Profile* profile = profiles.Find(name))
    for (const component::ProfileStore& store : profile->stores)
      paths.push_back(com::ToUtf8(store.path));
  return paths;
}

ScopedProfilesFile::ScopedProfilesFile(const std::filesystem::path& file) {
  setenv("PSTSPLIT_PROFILES_FILE", file.c_str(), 1);
}

// The variable is removed, not restored: a value set before the constructor ran does not come
// back.
ScopedProfilesFile::~ScopedProfilesFile() { unsetenv("PSTSPLIT_PROFILES_FILE"); }

}  // namespace testing_support
