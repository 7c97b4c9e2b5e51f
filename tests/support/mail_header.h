#pragma once

// The parts of an Internet message's header block the tests compare, as readpst
// writes them.

#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

// The header block of one message file, names in lower case, folded lines joined;
// a header given twice keeps its first value.
std::map<std::string, std::string> ReadHeaders(const std::filesystem::path& file);

// Decodes RFC 2047 encoded words in UTF-8, as readpst writes non-ASCII headers.
std::string DecodeHeader(const std::string& value);

// The display name of a From header: "Name" <address> gives Name.
std::string SenderName(const std::string& from);

}  // namespace testing_support
