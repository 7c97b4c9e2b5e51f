/*
 * Keeps a file's bytes from construction time and compares a fresh read against them; an
 * unreadable file reads as empty.
 */
#include "support/file_snapshot.h"

#include <utility>

#include "support/file_bytes.h"

namespace testing_support {

FileSnapshot::FileSnapshot(std::filesystem::path path)
    : path_(std::move(path)), bytes_(ReadFileBytes(path_)) {}

bool FileSnapshot::Unchanged() const { return ReadFileBytes(path_) == bytes_; }

}  // namespace testing_support
