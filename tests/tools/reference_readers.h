#pragma once

// What libpst's readpst sees in a PST file, keyed by folder path in pstdump's
// form: \\Store\Folder\Subfolder.

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace tools_test {

struct ExportedMail {
  std::string subject;
  std::string sender_name;
  auto operator<=>(const ExportedMail&) const = default;
};

// The e-mail messages readpst writes, per folder (contacts and calendar items,
// which it writes as vCard and iCalendar, are left out).
std::map<std::string, std::multiset<ExportedMail>> ReadWithReadpst(
    const std::filesystem::path& pst);

// True when pffexport and readpst both read the file without an error.
bool BothReadersAccept(const std::filesystem::path& pst, std::string* complaint);

}  // namespace tools_test
