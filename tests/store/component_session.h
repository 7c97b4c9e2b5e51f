#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "com/variant.h"
#include "store/rdo_folder.h"
#include "store/rdo_session.h"

namespace store_test {

// The automation layer initialised and the store component registered for
// one test, as main() does for the wizard.
class ComponentThread {
 public:
  ComponentThread();
  ~ComponentThread();
  ComponentThread(const ComponentThread&) = delete;
  ComponentThread& operator=(const ComponentThread&) = delete;
};

// A session of "Redemption.RDOSession" made as the wizard makes one.
std::unique_ptr<RdoSession> NewSession();

// Opens an existing file as the main page does: format 1, the password or missing.
com::DispatchPtr OpenSource(const RdoSession& session, const QString& path,
                            const QString& password = {});

// The store the session has open, reached as the wizard reaches it.
RdoFolder RootFolder(const RdoSession& session);

// One folder as the folder walk records it.
struct WalkedFolder {
  QString path;
  int item_count = 0;
};

// The pre-order folder walk of the main page: the root, then every folder
// followed by its subtree, siblings by position.
std::vector<WalkedFolder> WalkFolders(const RdoFolder& root);

}  // namespace store_test
