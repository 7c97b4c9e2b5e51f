#pragma once

// Files a process has open that have no name yet (made with O_TMPFILE in a
// folder): seen, and opened, through /proc.

#include <sys/types.h>

#include <filesystem>
#include <vector>

namespace testing_support {

// "/proc/PID/fd/N" for each file with no name that the process holds open
// in `folder` or a folder below it. Opening such a path opens that very file.
std::vector<std::filesystem::path> NamelessFiles(pid_t pid, const std::filesystem::path& folder);

}  // namespace testing_support
