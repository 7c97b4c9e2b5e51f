#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace pst {

enum class ErrorKind {
  kIo,             // the file could not be opened, read or written
  kCorrupt,        // the file's bytes break the format
  kUnsupported,    // a valid file using something this engine does not handle
  kLimit,          // the format's size limit would be exceeded
  kWrongPassword,  // the store has a password and none or another was given
  kNotFound,       // a node, folder or message that is not there
  kDiskFull,       // the file's disk has no room left (or its quota is used up)
};

// Where a problem was found; every part is optional.
struct At {
  std::optional<std::uint64_t> offset = {};
  std::optional<std::uint64_t> bid = {};
  std::optional<std::uint32_t> nid = {};
  std::string structure = {};
};

// The one error type the engine throws. what() reads as one line a person can
// act on: the problem, then where it was found.
class Error : public std::runtime_error {
 public:
  Error(ErrorKind kind, const std::string& what, const At& at = {});

  ErrorKind kind() const { return kind_; }
  const At& at() const { return at_; }

 private:
  ErrorKind kind_;
  At at_;
};

// The kind of an input/output failure with this errno: a full disk is told
// apart, as the user can free space and go on.
ErrorKind IoErrorKind(int error_number);

// "0x1f": how offsets, ids and stored values appear in error texts.
std::string Hex(std::uint64_t value);

}  // namespace pst
