#pragma once

// Every folder's own properties as libpff's Python binding (python3-pypff)
// reads them: a reader of folders that shares no code with the engine.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The folders from the root's subfolder named `top` (UTF-8) down, one line
// per property: the folder's path ("/" and each name from `top` on), the
// property id in four hex digits and its value, apart by tabs. A string of
// either type is "text " and the text, JSON-quoted (an 8-bit one read in code
// page 1252); any other value is its type in hex, ":" and its bytes in hex.
// With as_ansi, paths and texts come as an ANSI file in code page 1252 would
// hold them: '?' for each character it cannot. Throws std::runtime_error,
// with what the reader said, when it fails.
std::vector<std::string> FolderPropertiesByPypff(const std::filesystem::path& pst,
                                                 const std::string& top, bool as_ansi = false);

}  // namespace testing_support
