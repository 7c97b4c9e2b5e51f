#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A file's bytes as they were when taken, to tell whether anything wrote to it
// since: the program must never change its source file.
class FileSnapshot {
 public:
  FileSnapshot() = default;
  explicit FileSnapshot(std::filesystem::path path);

  bool Unchanged() const;

 private:
  std::filesystem::path path_;
  std::string bytes_;
};

}  // namespace testing_support
