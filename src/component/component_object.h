#pragma once

#include <filesystem>
#include <span>

#include "com/dispatch.h"
#include "component/arguments.h"

namespace component {

// The base of the component's objects: it answers a call through Answer and
// turns an engine failure into a dispatch error naming the file, so no
// pst::Error crosses the component's boundary.
class ComponentObject : public com::Dispatch {
 public:
  com::Variant Invoke(com::DispId id, com::CallKind kind, std::span<const com::Variant> args) final;

 protected:
  virtual com::Variant Answer(com::DispId id, com::CallKind kind, const Arguments& args) = 0;
  // The file a failure of this object is about; empty when there is none.
  virtual std::filesystem::path file() const = 0;

  // The answer to a call that fits no member.
  [[noreturn]] static void NoSuchMember(com::DispId id, com::CallKind kind);
};

}  // namespace component
