#pragma once

// Every folder of a source PST with its item count, in the main page's walk
// order (each folder before its subfolders): what the split-option page
// selects when every folder is ticked. Header-only, shared by the split benchmarks.

#include <vector>

#include <QString>

#include "com/apartment.h"
#include "engines/store_session.h"
#include "store/pst_store_format.h"
#include "store/rdo_folder.h"
#include "store/rdo_folders.h"
#include "store/rdo_items.h"

namespace bench {

struct SourceFolder {
  QString path;
  int items = 0;
};

inline void AddFolders(const RdoFolder& folder, std::vector<SourceFolder>& folders) {
  folders.push_back({folder.GetFolderPath(), RdoItems(folder.GetItems()).GetCount()});
  const RdoFolders subfolders(folder.GetFolders());
  for (int i = 1; i <= subfolders.GetCount(); ++i)
    AddFolders(RdoFolder(subfolders.GetItem(com::Variant::UI4(i))), folders);
}

inline std::vector<SourceFolder> AllFolders(const QString& source) {
  com::Initialize();
  std::vector<SourceFolder> folders;
  {
    engines::StoreSession session;
    if (session.Create()) {
      session.OpenPstStore(source, com::Variant::I4(PstStoreFormat::KeepSource),
                           com::Variant::Missing(), com::Variant::Missing(),
                           com::Variant::Missing());
      AddFolders(engines::RootFolderOf(*session.get()), folders);
    }
  }
  com::Uninitialize();
  return folders;
}

}  // namespace bench
