#pragma once

#include <span>

#include "com/dispatch.h"

namespace com_test {

// Answers every call with its dispatch identifier; counts its own deletion.
class CountedObject : public com::Dispatch {
 public:
  explicit CountedObject(int* deleted) : deleted_(deleted) {}
  ~CountedObject() override { ++*deleted_; }

  com::Variant Invoke(com::DispId id, com::CallKind, std::span<const com::Variant>) override {
    return com::Variant::I4(id);
  }

 private:
  int* deleted_;
};

}  // namespace com_test
