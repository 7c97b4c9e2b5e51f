#pragma once

// A full disk on demand: a small tmpfs mounted in a child process's own mount
// namespace (as root, or through a user namespace), so nothing outside the
// test's folder is touched and the mount goes with the child.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace testing_support {

// Forks a child that mounts a tmpfs of `bytes` over `disk` (an empty folder),
// runs `work` there, and copies whatever the tmpfs then holds, hidden files
// too, into `left` for the test to look at. Returns work's result, or
// nullopt when no tmpfs could be mounted here (the test then skips).
std::optional<int> RunOnSmallDisk(const std::filesystem::path& disk, std::uint64_t bytes,
                                  const std::filesystem::path& left,
                                  const std::function<int()>& work);

// The message a test skips with when RunOnSmallDisk cannot mount.
inline constexpr char kNoSmallDisk[] =
    "cannot mount a small tmpfs here: needs root or unprivileged user namespaces";

}  // namespace testing_support
