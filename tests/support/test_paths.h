#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A file of the real-world corpus (support/corpus.h); tests only read these.
std::filesystem::path SamplePath(const std::string& name);

// A file or folder of the program's own sources (under src/).
std::filesystem::path SourcePath(const std::string& relative);

// A built test tool such as pstdump or pstcopy.
std::filesystem::path ToolPath(const std::string& name);

// A fresh empty folder under the system temporary folder, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
