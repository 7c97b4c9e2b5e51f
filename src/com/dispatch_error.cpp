/*
 * Builds the exception texts. An object's own description wins; otherwise the status is written as
 * eight hex digits, and CallError always appends those digits to its message.
 */
#include "com/dispatch_error.h"

#include <cstdio>
#include <utility>

#include "com/text.h"

namespace com {
namespace {

std::string DescribeFailure(Status status, const std::u16string& description) {
  if (!description.empty()) return ToUtf8(description);
  return "The call failed with status " + StatusText(status) + ".";
}

}  // namespace

DispatchError::DispatchError(Status status, std::u16string description)
    : std::runtime_error(DescribeFailure(status, description)),
      status_(status),
      description_(std::move(description)) {}

CallError::CallError(Status status, const std::string& what)
    : std::runtime_error(what + " (" + StatusText(status) + ")"), status_(status) {}

std::string StatusText(Status status) {
  char text[16];
  // Sixteen bytes hold "0x", eight digits and the terminator; status 0x80020005 reads
  // "0x80020005".
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(status));
  return text;
}

}  // namespace com
