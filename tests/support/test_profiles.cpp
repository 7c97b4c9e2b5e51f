#include "support/test_profiles.h"

#include "com/text.h"
#include "component/profile_file.h"

namespace testing_support {

void WriteSingleProfile(const std::filesystem::path& file, const std::u16string& name) {
  component::Profiles profiles;
  profiles.default_name = name;
  profiles.profiles.push_back({name, {}});
  component::WriteProfiles(file, profiles);
}

std::vector<std::string> ProfileStorePaths(const std::filesystem::path& file,
                                           const std::u16string& name) {
  component::Profiles profiles = component::ReadProfiles(file);
  std::vector<std::string> paths;
  if (const component::Profile* profile = profiles.Find(name))
    for (const component::ProfileStore& store : profile->stores)
      paths.push_back(com::ToUtf8(store.path));
  return paths;
}

}  // namespace testing_support
