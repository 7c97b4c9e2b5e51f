#include "engines/folder_tree.h"

#include <array>
#include <exception>

#include "engines/job_page.h"
#include "engines/store_session.h"
#include "store/failure_log.h"
#include "store/rdo_folder.h"
#include "store/rdo_folders.h"
#include "store/rdo_items.h"

namespace engines {

namespace {

// The folder class of a created folder: "IPM.X" of the six known default
// message classes becomes "IPF.X"; anything else leaves the choice to the
// component (the missing argument).
com::Variant FolderClassFor(const QString& default_message_class) {
  static constexpr std::array<const char16_t*, 6> kKnown = {u"IPM.Task",        u"IPM.Note",
                                                            u"IPM.Appointment", u"IPM.Contact",
                                                            u"IPM.StickyNote",  u"IPM.Journal"};
  for (const char16_t* known : kKnown)
    if (default_message_class == QStringView(known))
      return Text(QStringLiteral("IPF.") + default_message_class.mid(4));
  return com::Variant::Missing();
}

}  // namespace

void CopyFolderTree(const JobPage& page, RdoFolder& source, RdoFolder& target) {
  try {
    const RdoFolders source_folders(source.GetFolders());
    const int count = source_folders.GetCount();
    const RdoFolders target_folders(target.GetFolders());
    for (int i = 1; i <= count && page.IsRunning(); ++i) {
      RdoFolder subfolder(source_folders.GetItem(com::Variant::UI4(i)));
      const QString name = subfolder.GetName();
      // A folder of the same name is reused, so what is made below it merges in.
      RdoFolder copy(target_folders.GetItem(Text(name)));
      if (copy.empty())
        copy =
            RdoFolder(target_folders.Add(name, FolderClassFor(subfolder.GetDefaultMessageClass())));
      CopyFolderTree(page, subfolder, copy);
    }
  } catch (const std::exception& error) {
    // A failed call ends this level quietly; the level above goes on.
    qCWarning(lcFailures) << "copying a level of the folder tree into the new file ended early:"
                          << error.what();
  }
}

void CreateFileWithTree(const JobPage& page, const StoreSession& source, StoreSession& output,
                        const NewPstName& name, const JobOptions& options) {
  output.OpenPstStore(name.path, com::Variant::I4(options.store_format), Text(name.display_name),
                      TextOrMissing(options.password), com::Variant::I4(options.encryption));
  RdoFolder source_root = RootFolderOf(*source.get());
  RdoFolder target_root = RootFolderOf(*output.get());
  CopyFolderTree(page, source_root, target_root);
}

void RemoveEmptyFolders(RdoFolder folder) {
  try {
    {
      const RdoFolders subfolders(folder.GetFolders());
      // From the last down, so a deletion does not move the subfolders still to visit.
      for (int i = subfolders.GetCount(); i >= 1; --i)
        RemoveEmptyFolders(RdoFolder(subfolders.GetItem(com::Variant::UI4(i))));
    }
    const int items = RdoItems(folder.GetItems()).GetCount();
    const int subfolders = RdoFolders(folder.GetFolders()).GetCount();
    if (items == 0 && subfolders == 0) folder.Delete();
  } catch (const std::exception& error) {
    // The component refused the deletion: the folder stays, the level above goes on.
    qCWarning(lcFailures) << "an empty folder was not removed:" << error.what();
  }
}

}  // namespace engines
