#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "com/dispatch_ptr.h"

namespace com {

// Makes one new object of a registered class.
using ClassFactory = std::function<DispatchPtr()>;

// The classes that can be created by ProgID. Registration happens at start-up
// (and in tests); creating may happen on any thread, so the table is locked.
// Registering a ProgID again replaces its factory.
void RegisterClass(std::u16string_view prog_id, ClassFactory factory);

// Throws CallError: kNotInitialized on a thread that has not called Initialize,
// kClassNotRegistered for an unknown ProgID or a factory that delivers nothing.
DispatchPtr CreateObject(std::u16string_view prog_id);

}  // namespace com
