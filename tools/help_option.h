#pragma once

// --help (or -h) anywhere on a tool's command line asks for its usage only.

#include <string_view>

inline bool WantsHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") return true;
  return false;
}
