// The ANSI code page of the user: Windows' code page of the locale's language,
// or the one the environment names.

#include "component/ansi_code_page.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// One row: a locale string as it could appear in LC_ALL, LC_CTYPE or LANG, and the code page
// AnsiCodePageOfLocale must return for it.
struct LocaleCase {
  const char* locale;
  std::uint32_t code_page;
};

// Windows' ANSI code pages of these languages (GetACP on a system of that locale).
constexpr LocaleCase kLocales[] = {
    {"", 1252},
    {"C", 1252},
    {"POSIX", 1252},
    {"C.UTF-8", 1252},
    {"en_US.UTF-8", 1252},
    {"de_DE@euro", 1252},
    {"pl_PL.UTF-8", 1250},
    {"ru_RU.UTF-8", 1251},
    {"uk_UA", 1251},
    {"sr_RS", 1251},
    {"sr_RS@latin", 1250},
    {"el_GR.UTF-8", 1253},
    {"tr_TR.UTF-8", 1254},
    {"he_IL.UTF-8", 1255},
    {"ar_EG.UTF-8", 1256},
    {"lt_LT.UTF-8", 1257},
    {"vi_VN", 1258},
    {"th_TH.UTF-8", 874},
    {"ja_JP.UTF-8", 932},
    {"zh_CN.GB18030", 936},
    {"zh_SG", 936},
    {"ko_KR.EUC-KR", 949},
    {"zh_TW.UTF-8", 950},
    {"zh_HK.UTF-8", 950},
};

// Every row is checked in one loop, and SCOPED_TRACE adds the locale string to any failure, so a
// failing row can be told apart from the others.
TEST(AnsiCodePage, FollowsTheLocalesLanguage) {
  for (const LocaleCase& row : kLocales) {
    SCOPED_TRACE(row.locale);
    EXPECT_EQ(component::AnsiCodePageOfLocale(row.locale), row.code_page);
  }
}

// One environment per row. Each of the four variables is either set to its string or, when null,
// unset, so no row inherits the values of the row before it. The last two rows show that a chosen
// value that is not a number, or a number not taken as a code page, falls back to the locale.
struct EnvironmentCase {
  const char* name;
  const char* chosen;  // the override variable; nullptr: unset
  const char* lc_all;
  const char* lc_ctype;
  const char* lang;
  std::uint32_t code_page;
};

constexpr EnvironmentCase kEnvironments[] = {
    {"NothingSet", nullptr, nullptr, nullptr, nullptr, 1252},
    {"Lang", nullptr, nullptr, nullptr, "ja_JP.UTF-8", 932},
    {"LcCtypeBeforeLang", nullptr, nullptr, "el_GR.UTF-8", "ja_JP.UTF-8", 1253},
    {"LcAllFirst", nullptr, "ru_RU.UTF-8", "el_GR.UTF-8", "ja_JP.UTF-8", 1251},
    {"ChosenOverLocale", "936", "ru_RU.UTF-8", nullptr, nullptr, 936},
    {"ChosenNotANumber", "cp1251", nullptr, nullptr, "el_GR", 1253},
    {"ChosenNotConverted", "12345", nullptr, nullptr, "el_GR", 1253},
};

// The third argument of setenv, 1, replaces any earlier value. A null value unsets the variable
// rather than setting it to an empty string, and the rows rely on that to mean absent.
void SetOrUnset(const char* name, const char* value) {
  if (value != nullptr)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

// The rows run in order in one process and share its environment, which is why every row sets or
// unsets all four variables.
TEST(AnsiCodePage, FollowsTheEnvironment) {
  for (const EnvironmentCase& row : kEnvironments) {
    SCOPED_TRACE(row.name);
    SetOrUnset(component::kAnsiCodePageVariable, row.chosen);
    SetOrUnset("LC_ALL", row.lc_all);
    SetOrUnset("LC_CTYPE", row.lc_ctype);
    SetOrUnset("LANG", row.lang);
    EXPECT_EQ(component::UserAnsiCodePage(), row.code_page);
  }
  // The override variable is removed after the loop, so later tests in the process see no chosen
  // code page.
  unsetenv(component::kAnsiCodePageVariable);
}

}  // namespace
