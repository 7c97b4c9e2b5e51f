#pragma once

#include <map>
#include <string>

namespace testing_support {

// Items per folder as an independent reader sees them, keyed by the folder's path
// below the top of the visible folder tree, levels joined by '/' ("Inbox/SubInbox").
using FolderItemCounts = std::map<std::string, int>;

}  // namespace testing_support
