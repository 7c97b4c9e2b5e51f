#pragma once

// Every message of a source's visible folder tree with what its folder and its
// summary say, read through the PST engine; for the benchmarks that size their
// new files before they split. Header-only.

#include <functional>

#include "pst/messaging/messaging.h"

namespace bench {

// Calls visit(folder, message) for each message below `folder`, each folder
// before its subfolders.
inline void ForEachMessage(const pst::Store& store, pst::Nid folder,
                           const std::function<void(pst::Nid, const pst::MessageInfo&)>& visit) {
  for (pst::Nid message : store.Messages(folder)) visit(folder, store.ReadMessageInfo(message));
  for (pst::Nid subfolder : store.Subfolders(folder)) ForEachMessage(store, subfolder, visit);
}

inline void ForEachMessage(const pst::Store& store,
                           const std::function<void(pst::Nid, const pst::MessageInfo&)>& visit) {
  ForEachMessage(store, store.root_folder(), visit);
}

}  // namespace bench
