/*
 * Lists a process's open files in a folder that have no name, by reading the /proc/PID/fd links.
 */
#include "support/nameless_files.h"

#include <string>
#include <system_error>

namespace testing_support {

std::vector<std::filesystem::path> NamelessFiles(pid_t pid, const std::filesystem::path& folder) {
  // The kernel shows such a file as "FOLDER/#INODE (deleted)".
  const std::string prefix = folder.string() + "/";
  const std::string suffix = " (deleted)";
  std::vector<std::filesystem::path> files;
  // Errors go to gone instead of throwing: a vanished process gives no entries, and a failed link
  // read gives an empty target that never matches.
  std::error_code gone;  // the process may end meanwhile
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", gone)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), gone).string();
    const std::string name = std::filesystem::path(target).filename().string();
    if (target.starts_with(prefix) && name.starts_with("#") && name.ends_with(suffix))
      files.push_back(entry.path());
  }
  return files;
}

}  // namespace testing_support
