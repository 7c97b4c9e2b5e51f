#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "com/dispatch_ptr.h"
#include "com/variant.h"

namespace component {

// The arguments of one call, read by position. A wrong count or kind raises
// com::CallError, as a call that fits no member.
class Arguments {
 public:
  explicit Arguments(std::span<const com::Variant> args) : args_(args) {}

  // Requires exactly `count` arguments.
  void Expect(std::size_t count) const;

  std::u16string Text(std::size_t position) const;
  // Missing (or left empty) gives nothing.
  std::optional<std::u16string> OptionalText(std::size_t position) const;
  std::int64_t Integer(std::size_t position) const;
  std::optional<std::int64_t> OptionalInteger(std::size_t position) const;
  bool Bool(std::size_t position) const;
  const com::DispatchPtr& Object(std::size_t position) const;
  const com::Variant& at(std::size_t position) const { return args_[position]; }

 private:
  std::span<const com::Variant> args_;
};

}  // namespace component
