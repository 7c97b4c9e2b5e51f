/*
 * Picks a Windows ANSI code page. A numeric override variable is taken first, but only when the
 * engine supports that code page. Otherwise a POSIX locale name is split into language, territory
 * and modifier, and the language is looked up in a table, falling back to the engine's default
 * code page.
 */
#include "component/ansi_code_page.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "pst/messaging/messaging.h"

namespace component {
namespace {

struct LanguageCodePage {
  std::string_view language;  // ISO 639 code, or language_TERRITORY where that decides
  std::uint32_t code_page;
};

// Windows' ANSI code page of each language that has one other than 1252.
constexpr LanguageCodePage kCodePages[] = {
    {"cs", 1250},   {"hu", 1250},   {"pl", 1250},   {"ro", 1250}, {"hr", 1250}, {"sk", 1250},
    {"sl", 1250},   {"sq", 1250},   {"bs", 1250},   {"ru", 1251}, {"uk", 1251}, {"be", 1251},
    {"bg", 1251},   {"mk", 1251},   {"sr", 1251},   {"kk", 1251}, {"ky", 1251}, {"tt", 1251},
    {"mn", 1251},   {"ba", 1251},   {"el", 1253},   {"tr", 1254}, {"az", 1254}, {"uz", 1254},
    {"he", 1255},   {"yi", 1255},   {"ar", 1256},   {"fa", 1256}, {"ur", 1256}, {"et", 1257},
    {"lt", 1257},   {"lv", 1257},   {"vi", 1258},   {"th", 874},  {"ja", 932},  {"ko", 949},
    {"zh_TW", 950}, {"zh_HK", 950}, {"zh_MO", 950}, {"zh", 936},
};

// Serbian and Bosnian written in Latin letters use the Central European code page.
constexpr std::string_view kLatinScript = "@latin";

std::uint32_t CodePageOfLanguage(std::string_view language, std::string_view territory) {
  // The territory form is tried first, so zh_TW finds 950 before plain zh finds 936; with no
  // territory the key ends in "_" and matches nothing.
  const std::string with_territory = std::string(language) + "_" + std::string(territory);
  for (const auto& row : kCodePages)
    if (row.language == with_territory) return row.code_page;
  for (const auto& row : kCodePages)
    if (row.language == language) return row.code_page;
  return pst::kDefaultCodePage;
}

std::string_view FirstSetVariable(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = std::getenv(name);
    // An empty value counts as unset, so an empty LC_ALL defers to LC_CTYPE.
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

std::uint32_t AnsiCodePageOfLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const std::size_t modifier_at = locale.find('@');
  const std::string_view modifier =
      modifier_at == std::string_view::npos ? std::string_view() : locale.substr(modifier_at);
  // For "sr_RS.UTF-8@latin" the name is "sr_RS", language "sr", territory "RS" and modifier
  // "@latin".
  const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  const std::size_t underscore = name.find('_');
  const std::string_view language = name.substr(0, underscore);
  const std::string_view territory =
      underscore == std::string_view::npos ? std::string_view() : name.substr(underscore + 1);
  // The script modifier is checked before the table, which would give 1251 for sr.
  if (modifier == kLatinScript && (language == "sr" || language == "bs")) return 1250;
  if (modifier == kLatinScript && language == "uz") return 1254;
  return CodePageOfLanguage(language, territory);
}

std::uint32_t UserAnsiCodePage() {
  if (const char* chosen = std::getenv(kAnsiCodePageVariable); chosen != nullptr) {
    const std::string_view text = chosen;
    std::uint32_t code_page = 0;
    // The whole value must parse as a decimal number: "1251x" or " 1251" falls through to the
    // locale.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code_page);
    if (error == std::errc() && end == text.data() + text.size() &&
        pst::IsSupportedCodePage(code_page))
      return code_page;
  }
  // With none of the three set, the empty name leads to the default code page.
  return AnsiCodePageOfLocale(FirstSetVariable({"LC_ALL", "LC_CTYPE", "LANG"}));
}

}  // namespace component
