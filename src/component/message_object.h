#pragma once

#include <string>

#include "com/dispatch_ptr.h"
#include "component/open_store.h"

namespace component {

// A message stored in a file.
com::DispatchPtr MakeMessageObject(StorePtr store, pst::Nid message);

// A new message for a folder, written when it is saved: a copy of the message
// CopyTo gave it, or else an item holding only its message class.
com::DispatchPtr MakeNewMessageObject(StorePtr store, pst::Nid folder,
                                      std::u16string message_class);

}  // namespace component
