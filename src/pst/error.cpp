/*
 * Builds Error's message from the text plus a parenthesised list of whichever location parts are
 * set, and sorts errno values into error kinds.
 */
#include "pst/error.h"

#include <cerrno>
#include <sstream>

namespace pst {
namespace {

std::string Describe(const std::string& what, const At& at) {
  std::ostringstream text;
  text << what;
  const char* separator = " (";
  auto add = [&](const std::string& part) {
    text << separator << part;
    separator = ", ";
  };
  if (!at.structure.empty()) add(at.structure);
  if (at.offset) add("offset 0x" + (std::ostringstream() << std::hex << *at.offset).str());
  if (at.bid) add("block 0x" + (std::ostringstream() << std::hex << *at.bid).str());
  if (at.nid) add("node 0x" + (std::ostringstream() << std::hex << *at.nid).str());
  // The separator becomes ", " only once a part was written, so the parenthesis closes only if one
  // opened: "bad (BTPAGE, offset 0x200)", or just "bad" when At is empty.
  if (std::string(separator) == ", ") text << ")";
  return text.str();
}

}  // namespace

std::string Hex(std::uint64_t value) {
  return "0x" + (std::ostringstream() << std::hex << value).str();
}

ErrorKind IoErrorKind(int error_number) {
  // A full disk and an exceeded quota both count as kDiskFull; every other errno, zero included,
  // is kIo.
  return error_number == ENOSPC || error_number == EDQUOT ? ErrorKind::kDiskFull : ErrorKind::kIo;
}

Error::Error(ErrorKind kind, const std::string& what, const At& at)
    : std::runtime_error(Describe(what, at)), kind_(kind), at_(at) {}

}  // namespace pst
