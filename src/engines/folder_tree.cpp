#include "engines/folder_tree.h"

#include <array>
#include <exception>
#include <utility>
#include <vector>

#include "engines/job_page.h"
#include "engines/lost_items.h"
#include "engines/sibling_names.h"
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

// A folder and its path, as folder objects give it.
struct PlacedFolder {
  RdoFolder& folder;
  QString path;
};

void CopyLevel(const JobPage& page, const PlacedFolder& source, const PlacedFolder& target,
               FolderPlaces& places) {
  try {
    const RdoFolders source_folders(source.folder.GetFolders());
    const int count = source_folders.GetCount();
    std::vector<RdoFolder> subfolders;
    QStringList names;
    for (int i = 1; i <= count; ++i) {
      subfolders.emplace_back(source_folders.GetItem(com::Variant::UI4(i)));
      names.append(subfolders.back().GetName());
    }
    const QStringList copy_names = DistinctSiblingNames(names);
    const RdoFolders target_folders(target.folder.GetFolders());
    for (int i = 0; i < count && page.IsRunning(); ++i) {
      // A folder of the copy's name is reused, so what is made below it merges in.
      QString copy_name = copy_names[i];
      RdoFolder copy(target_folders.GetItem(Text(copy_name)));
      if (copy.empty()) {
        copy = RdoFolder(
            target_folders.Add(copy_name, FolderClassFor(subfolders[i].GetDefaultMessageClass())));
        // An ANSI file holds '?' for each character of a name its code page
        // lacks: the copy is found by the name it holds. A name not read
        // (an empty answer) leaves the name asked for.
        const QString held_name = copy.empty() ? QString() : copy.GetName();
        if (!held_name.isEmpty() && held_name != copy_name) {
          places.NoteNameLostCharacters();
          copy_name = held_name;
        }
      }
      const PlacedFolder placed_source{subfolders[i], SubfolderPath(source.path, names[i])};
      const PlacedFolder placed_copy{copy, SubfolderPath(target.path, copy_name)};
      places.Add(placed_source.path, placed_copy.path);
      CopyLevel(page, placed_source, placed_copy, places);
    }
  } catch (const std::exception& error) {
    // A failed call ends this level quietly; the level above goes on.
    qCWarning(lcFailures) << "copying a level of the folder tree into the new file ended early:"
                          << error.what();
  }
}

}  // namespace

QString SubfolderPath(const QString& parent_path, const QString& name) {
  return parent_path + u'\\' + name;
}

FolderPlaces::FolderPlaces(QString source_root_path, QString target_root_path)
    : source_root_path_(std::move(source_root_path)),
      target_root_path_(std::move(target_root_path)) {}

void FolderPlaces::Add(const QString& source_path, const QString& target_path) {
  // Of folders sharing a path, a look-up finds the first: it keeps its place.
  if (!targets_.contains(source_path)) targets_.insert(source_path, target_path);
}

QString FolderPlaces::TargetOf(const QString& source_path) const {
  if (const auto found = targets_.constFind(source_path); found != targets_.cend()) return *found;
  QString target_path = source_path;
  if (!source_root_path_.isEmpty()) target_path.replace(source_root_path_, target_root_path_);
  return target_path;
}

FolderPlaces CopyFolderTree(const JobPage& page, RdoFolder& source, RdoFolder& target) {
  const PlacedFolder placed_source{source, source.GetFolderPath()};
  const PlacedFolder placed_target{target, target.GetFolderPath()};
  FolderPlaces places(placed_source.path, placed_target.path);
  CopyLevel(page, placed_source, placed_target, places);
  return places;
}

FolderPlaces CreateFileWithTree(const JobPage& page, const StoreSession& source,
                                StoreSession& output, const NewPstName& name,
                                const JobOptions& options, LostItems& lost) {
  output.OpenPstStore(name.path, com::Variant::I4(options.m_nStoreFormat), Text(name.display_name),
                      TextOrMissing(options.m_strPassword),
                      com::Variant::I4(options.m_nEncryption));
  RdoFolder source_root = RootFolderOf(*source.get());
  RdoFolder target_root = RootFolderOf(*output.get());
  FolderPlaces places = CopyFolderTree(page, source_root, target_root);
  lost.NoteFolderNamesLostCharacters(places.names_lost_characters());
  return places;
}

WriteRefusal RemoveEmptyFolders(RdoFolder folder) {
  WriteRefusal refusal = WriteRefusal::kNone;
  try {
    {
      const RdoFolders subfolders(folder.GetFolders());
      // From the last down, so a deletion does not move the subfolders still to visit.
      for (int i = subfolders.GetCount(); i >= 1; --i) {
        const WriteRefusal below =
            RemoveEmptyFolders(RdoFolder(subfolders.GetItem(com::Variant::UI4(i))));
        if (refusal == WriteRefusal::kNone) refusal = below;
      }
    }
    const int items = RdoItems(folder.GetItems()).GetCount();
    const int subfolders = RdoFolders(folder.GetFolders()).GetCount();
    if (items == 0 && subfolders == 0) folder.Delete();
  } catch (const std::exception& error) {
    // The component refused the deletion: the folder stays, the level above goes on.
    qCWarning(lcFailures) << "an empty folder was not removed:" << error.what();
    if (refusal == WriteRefusal::kNone) refusal = WriteRefusalOf(error);
  }
  return refusal;
}

}  // namespace engines
