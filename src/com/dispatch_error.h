#pragma once

#include <stdexcept>
#include <string>

#include "com/status.h"

namespace com {

// The object refused the call and said why: its status and its description
// (which may be empty). what() is the description, or the status when there is none.
class DispatchError : public std::runtime_error {
 public:
  DispatchError(Status status, std::u16string description);

  Status status() const { return status_; }
  const std::u16string& description() const { return description_; }

 private:
  Status status_;
  std::u16string description_;
};

// Any other failed call: no object, an unknown member, wrong arguments, or a
// result that cannot be turned into the type the caller asked for.
class CallError : public std::runtime_error {
 public:
  CallError(Status status, const std::string& what);

  Status status() const { return status_; }

 private:
  Status status_;
};

// "0x8004011D": how a status reads in texts.
std::string StatusText(Status status);

}  // namespace com
