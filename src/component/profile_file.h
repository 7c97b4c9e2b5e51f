#pragma once

// The mail profiles, kept in one small UTF-8 text file:
//
//   # comment
//   default=<name of the default profile>
//   [<profile name>]
//   store=<path of a PST file>\t<its display name>
//
// In names and paths a backslash, a tab and a line break are written \\, \t
// and \n. Passwords are never written. Lines the reader does not know are kept
// out of its result, so a damaged line costs that line only.

#include <filesystem>
#include <string>
#include <vector>

namespace component {

struct ProfileStore {
  std::u16string path;
  std::u16string display_name;
};

struct Profile {
  std::u16string name;
  std::vector<ProfileStore> stores;
};

struct Profiles {
  std::u16string default_name;  // may be empty
  std::vector<Profile> profiles;

  // Compared ignoring letter case; null when there is no such profile.
  Profile* Find(std::u16string_view name);
  // The named default, or else the first profile's name.
  std::u16string DefaultName() const;
};

// PSTSPLIT_PROFILES_FILE when set; otherwise pstsplit/profiles under
// XDG_CONFIG_HOME, or under ~/.config when that is not set.
std::filesystem::path ProfilesFilePath();

// A missing file gives no profiles. Raises com::DispatchError when the file
// exists but cannot be read.
Profiles ReadProfiles(const std::filesystem::path& file);
// Writes the whole file through a temporary one, synced, renamed over it and
// the rename synced, so a crash leaves the old file or the new one, whole.
// Raises com::DispatchError on failure.
void WriteProfiles(const std::filesystem::path& file, const Profiles& profiles);

}  // namespace component
