/*
 * Helpers shared by the store tests. They make a session, open an existing file as the source,
 * reach the root folder of the session's default store, and walk the folder tree. A
 * ComponentThread has to exist before any session is made, because it registers the component and
 * initialises the automation layer. NewSession gives null when the session object cannot be
 * created. WalkFolders records the root first and then each subfolder before its own subtree.
 */
#include "component_session.h"

#include "com/apartment.h"
#include "component/store_component.h"
#include "contract/store_contract.h"
#include "store/rdo_folders.h"
#include "store/rdo_items.h"
#include "store/rdo_store.h"
#include "store/rdo_stores.h"

namespace store_test {
namespace {

// Folders are visited by 1-based position. Each is appended before the recursion into it, which
// gives the pre-order that WalkFolders promises.
void WalkBelow(const RdoFolder& folder, std::vector<WalkedFolder>& walked) {
  const RdoFolders subfolders(folder.GetFolders());
  const std::int32_t count = subfolders.GetCount();
  for (std::int32_t i = 1; i <= count; ++i) {
    const RdoFolder sub(subfolders.GetItem(com::Variant::UI4(static_cast<std::uint32_t>(i))));
    walked.push_back({sub.GetFolderPath(), RdoItems(sub.GetItems()).GetCount()});
    WalkBelow(sub, walked);
  }
}

}  // namespace

ComponentThread::ComponentThread() {
  component::RegisterStoreComponent();
  com::Initialize();
}

ComponentThread::~ComponentThread() { com::Uninitialize(); }

std::unique_ptr<RdoSession> NewSession() {
  auto session = std::make_unique<RdoSession>();
  if (!session->CreateDispatch(contract::kSessionProgId)) return nullptr;
  return session;
}

com::DispatchPtr OpenSource(const RdoSession& session, const QString& path,
                            const QString& password) {
  // An empty password is passed as missing rather than as an empty string. Format is always 1 and
  // the display name is always missing.
  const com::Variant missing = com::Variant::Missing();
  return session.OpenPstStore(
      path, com::Variant::I4(1), missing,
      password.isEmpty() ? missing : com::Variant::Bstr(password.toStdU16String()), missing);
}

RdoFolder RootFolder(const RdoSession& session) {
  const RdoStores stores(session.GetStores());
  const RdoStore store(stores.GetDefaultStore());
  return RdoFolder(store.GetRootFolder());
}

std::vector<WalkedFolder> WalkFolders(const RdoFolder& root) {
  // The root is recorded first, with its own item count, before anything below it.
  std::vector<WalkedFolder> walked{{root.GetFolderPath(), RdoItems(root.GetItems()).GetCount()}};
  WalkBelow(root, walked);
  return walked;
}

}  // namespace store_test
