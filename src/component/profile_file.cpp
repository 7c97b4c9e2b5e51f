/*
 * Reads and writes the mail profiles text file and works out where it lives. ReadProfiles parses
 * it line by line into Profiles, with Unescape undoing the Escape that WriteProfiles applies to
 * every name and path. WriteProfiles builds the whole text in memory and writes it to a ".new"
 * file beside the target, with fsync. It then renames that file over the target and syncs the
 * folder. Find and DefaultName answer lookups over what was read.
 */
#include "component/profile_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "com/text.h"
#include "component/component_errors.h"
#include "component/text_compare.h"

namespace component {
namespace {

constexpr std::string_view kDefaultKey = "default=";
constexpr std::string_view kStoreKey = "store=";

// Works on the UTF-8 bytes. Multi-byte sequences have their high bit set and never match these
// cases. Escaping backslash, tab, LF and CR keeps each value on one line and leaves the raw tab
// free as the store separator: "a<TAB>b" becomes a, backslash, t, b.
std::string Escape(std::u16string_view text) {
  std::string out;
  for (const char c : com::ToUtf8(text)) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::u16string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash as the very last character has nothing to escape and is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    // Any character after a backslash other than t, n or r stands for itself, so a doubled
    // backslash gives one backslash.
    switch (text[++i]) {
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        out += text[i];
    }
  }
  return com::FromUtf8(out);
}

bool WriteSynced(const std::filesystem::path& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::size_t written = 0;
  // A partial write goes on from where it stopped, and EINTR is retried. A zero or another error
  // ends the loop short, which makes the result false.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // fsync runs only when every byte was written, and close runs in every case. A failing close
  // also returns false.
  const bool synced = written == text.size() && ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

bool SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent, meaning the current directory, so "." is synced. Syncing
  // the folder makes the rename itself durable.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

void ReadStoreLine(std::string_view value, Profile& profile) {
  // The first raw tab is the separator, since tabs inside the path were written as backslash-t.
  const std::size_t tab = value.find('\t');
  if (tab == std::string_view::npos) return;  // not a store line we wrote
  profile.stores.push_back({Unescape(value.substr(0, tab)), Unescape(value.substr(tab + 1))});
}

}  // namespace

Profile* Profiles::Find(std::u16string_view name) {
  // Linear search. With two profiles differing only in case, the first wins. The pointer is into
  // the vector and is invalidated by any later insertion.
  for (Profile& profile : profiles)
    if (EqualIgnoringCase(profile.name, name)) return &profile;
  return nullptr;
}

std::u16string Profiles::DefaultName() const {
  // The stored default is not checked against the profiles. With no default and no profiles, the
  // result is empty.
  if (!default_name.empty() || profiles.empty()) return default_name;
  return profiles.front().name;
}

std::filesystem::path ProfilesFilePath() {
  if (const char* file = std::getenv("PSTSPLIT_PROFILES_FILE"); file != nullptr && *file != 0)
    return file;
  std::filesystem::path config;
  // XDG_CONFIG_HOME is used only when it is an absolute path. With it unset and HOME=/home/u, the
  // result is /home/u/.config/pstsplit/profiles.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0) {
    config = std::filesystem::path(home) / ".config";
  } else {
    config = std::filesystem::temp_directory_path();  // no home: keep the file per session
  }
  return config / "pstsplit" / "profiles";
}

Profiles ReadProfiles(const std::filesystem::path& file) {
  Profiles result;
  std::error_code error;
  // An error while checking existence counts as a missing file and gives no profiles, not a
  // refusal.
  if (!std::filesystem::exists(file, error)) return result;
  std::ifstream in(file, std::ios::binary);
  if (!in)
    throw Refusal(kStatusUnreadable, u"The mail profiles file " + Quoted(file) +
                                         u" cannot be read. Check that you may read it.");
  Profile* current = nullptr;
  std::string line;
  while (std::getline(in, line)) {
    // Strips the CR of CRLF line ends, so a file edited with them still parses.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string_view text = line;
    // "[]" is too short to be a header and falls through as an ignored line.
    if (text.starts_with('[') && text.ends_with(']') && text.size() > 2) {
      current =
          &result.profiles.emplace_back(Profile{Unescape(text.substr(1, text.size() - 2)), {}});
    } else if (text.starts_with(kDefaultKey)) {
      result.default_name = Unescape(text.substr(kDefaultKey.size()));
    } else if (text.starts_with(kStoreKey) && current != nullptr) {
      ReadStoreLine(text.substr(kStoreKey.size()), *current);
    }
  }
  return result;
}

void WriteProfiles(const std::filesystem::path& file, const Profiles& profiles) {
  std::ostringstream text;
  text << "# Mail profiles of pstsplit: each [profile] lists its PST files as\n"
          "# store=<path><tab><display name>. Passwords are never kept here.\n";
  // An empty default is left out, so after a round trip it reads back empty.
  if (!profiles.default_name.empty()) text << kDefaultKey << Escape(profiles.default_name) << '\n';
  for (const Profile& profile : profiles.profiles) {
    text << '[' << Escape(profile.name) << "]\n";
    for (const ProfileStore& store : profile.stores)
      text << kStoreKey << Escape(store.path) << '\t' << Escape(store.display_name) << '\n';
  }
  std::filesystem::path temporary = file;
  temporary += ".new";
  std::error_code error;
  // A failure here is ignored: if the folder cannot be made, WriteSynced fails and the refusal
  // below reports it.
  std::filesystem::create_directories(file.parent_path(), error);
  // The new text is on disk before it takes the old file's name, and the
  // name change is on disk before the caller goes on.
  if (!WriteSynced(temporary, text.str()) || ::rename(temporary.c_str(), file.c_str()) != 0 ||
      !SyncFolder(file.parent_path())) {
    // Removal takes an error code, so a failed cleanup cannot replace the refusal.
    std::filesystem::remove(temporary, error);  // what is left of it, if anything
    throw Refusal(kStatusCannotWrite, u"The mail profiles file " + Quoted(file) +
                                          u" cannot be written. Check that you may write there.");
  }
}

}  // namespace component
