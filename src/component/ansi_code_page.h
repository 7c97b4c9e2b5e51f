#pragma once

// The ANSI code page Windows would use for this user: the code page of a
// store's 8-bit text that names none of its own (an ANSI file's folder names).

#include <cstdint>
#include <string_view>

namespace component {

// Names the code page by number, overriding the locale's.
inline constexpr char kAnsiCodePageVariable[] = "PSTSPLIT_ANSI_CODEPAGE";

// kAnsiCodePageVariable when it names a code page the engine converts, else the
// code page of the locale in LC_ALL, LC_CTYPE or LANG (the first one set).
std::uint32_t UserAnsiCodePage();

// Windows' ANSI code page for a POSIX locale name such as "ru_RU.UTF-8":
// 1252 for the C locale and for any language Windows writes in Windows-1252.
std::uint32_t AnsiCodePageOfLocale(std::string_view locale);

}  // namespace component
