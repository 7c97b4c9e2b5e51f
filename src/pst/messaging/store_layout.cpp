// The nodes of a new store, as Outlook's own empty file holds them ([MS-PST]
// 2.7.1 minimal nodes, 2.7.3 their initial contents): message store, name-to-id
// map, folder templates, the root folder with the top of the visible folder
// tree (holding Deleted Items), the search root, the common views folder and
// the spam search folder with its queue and criteria, the search queues and
// activity list, the table templates and the store-wide tables.

#include <array>
#include <random>

#include "pst/messaging/folder_writer.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/name_id_map.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "pst/messaging/property_tags.h"
#include "pst/messaging/pst_store.h"
#include "pst/messaging/table_templates.h"

namespace pst {
namespace messaging {
namespace {

using ltp::MakeTag;
using ltp::PropType;

// PidTagValidFolderMask: subtree, wastebasket, common views and finder are set.
// The names of the folders and tables every store holds are ASCII, the same
// bytes in every code page.
constexpr std::uint32_t kFixedNamesCodePage = kDefaultCodePage;
constexpr std::int32_t kValidFolderMask = 0x01 | 0x08 | 0x40 | 0x80;
constexpr std::uint16_t kValidFolderMaskId = 0x35DF;
constexpr std::uint16_t kCommonViewsEntryId = 0x35E6;
constexpr std::uint16_t kSearchCriteriaFlagsId = 0x660B;
constexpr std::uint16_t kReceiveFolderNidId = 0x6605;

// PSETID_Common {00062008-0000-0000-C000-000000000046}, stored little-endian.
constexpr std::array<std::byte, 16> kPsetidCommon = {
    std::byte{0x08}, std::byte{0x20}, std::byte{0x06}, std::byte{0},   std::byte{0}, std::byte{0},
    std::byte{0},    std::byte{0},    std::byte{0xC0}, std::byte{0},   std::byte{0}, std::byte{0},
    std::byte{0},    std::byte{0},    std::byte{0},    std::byte{0x46}};
// Named properties every item kind may use (reminders, side effects, common
// start and end); readers expect a map with entries, as Outlook's has.
constexpr std::uint32_t kCommonNamedIds[] = {0x8501, 0x8503, 0x8510, 0x8516, 0x8517};

struct FixedFolders {
  Nid ipm_subtree, search_root, deleted_items, common_views, spam_search;
};

RecordKey NewRecordKey() {
  std::random_device random;
  RecordKey key;
  for (auto& b : key) b = static_cast<std::byte>(random());
  return key;
}

void WriteMessageStore(ndb::Database& database, const CreateOptions& options,
                       const FixedFolders& folders) {
  const auto format = ToLtpFormat(database.format());
  const RecordKey key = NewRecordKey();
  auto entry_id = [&](std::uint16_t property, Nid nid) {
    return ltp::PropertyValue::Binary(MakeTag(property, PropType::kBinary), MakeEntryId(key, nid));
  };
  ltp::PropertyContextBuilder store(format);
  store.Set(ltp::PropertyValue::Binary(MakeTag(id::kRecordKey, PropType::kBinary), key));
  store.Set(StringProperty(id::kDisplayName, options.display_name, format, options.code_page));
  store.Set(entry_id(id::kIpmSubtreeEntryId, folders.ipm_subtree));
  store.Set(entry_id(id::kIpmWastebasketEntryId, folders.deleted_items));
  store.Set(entry_id(kCommonViewsEntryId, folders.common_views));
  store.Set(entry_id(id::kFinderEntryId, folders.search_root));
  store.Set(
      ltp::PropertyValue::Int32(MakeTag(kValidFolderMaskId, PropType::kInt32), kValidFolderMask));
  const std::uint32_t crc =
      options.password.empty() ? 0 : PasswordCrc(options.password, options.code_page);
  store.Set(ltp::PropertyValue::Int32(MakeTag(id::kPstPassword, PropType::kInt32),
                                      static_cast<std::int32_t>(crc)));
  PutNodeContent(database, kMessageStoreNid, 0, store.Build());
}

void WriteNameToIdMap(ndb::Database& database) {
  NameIdMap map;
  for (std::uint32_t number : kCommonNamedIds) map.IdFor({kPsetidCommon, number, {}});
  PutNodeContent(database, kNameToIdMapNid, 0, map.Build(ToLtpFormat(database.format())));
}

void WriteEmptyTable(ndb::Database& database, Nid nid, TableTemplate table) {
  const auto format = ToLtpFormat(database.format());
  PutNodeContent(database, nid, 0,
                 ltp::TableContextBuilder(format, TemplateColumns(table, format)).Build());
}

void WriteTemplatesAndTables(ndb::Database& database, Nid root) {
  const auto format = ToLtpFormat(database.format());
  PutNodeContent(database, kNormalFolderTemplateNid, 0,
                 ltp::PropertyContextBuilder(format).Build());
  PutNodeContent(database, kSearchFolderTemplateNid, 0,
                 ltp::PropertyContextBuilder(format).Build());
  const std::pair<Nid, TableTemplate> tables[] = {
      {kHierarchyTableTemplateNid, TableTemplate::kHierarchy},
      {kContentsTableTemplateNid, TableTemplate::kContents},
      {kAssociatedContentsTableTemplateNid, TableTemplate::kAssociatedContents},
      {kSearchContentsTableTemplateNid, TableTemplate::kSearchContents},
      {kAttachmentTableTemplateNid, TableTemplate::kAttachment},
      {kRecipientTableTemplateNid, TableTemplate::kRecipient},
      {kOutgoingQueueTableNid, TableTemplate::kOutgoingQueue},
      {kChangeHistoryTableNid, TableTemplate::kChangeHistory},
      {kTombstoneTableNid, TableTemplate::kTombstone},
      {kTombstoneDateTableNid, TableTemplate::kTombstoneDate},
  };
  for (const auto& [nid, table] : tables) WriteEmptyTable(database, nid, table);

  // Messages of every class go to the root folder until a client says otherwise.
  const auto columns = TemplateColumns(TableTemplate::kReceiveFolder, format);
  ltp::TableContextBuilder receive(format, columns);
  const ltp::PropertyValue cells[] = {
      StringProperty(id::kMessageClass, u"", format, kFixedNamesCodePage),
      ltp::PropertyValue::Int32(MakeTag(kReceiveFolderNidId, PropType::kInt32),
                                static_cast<std::int32_t>(root))};
  StringConversion strings(kFixedNamesCodePage, kFixedNamesCodePage);
  receive.AddRow(1, CellsFor(columns, cells, strings));
  PutNodeContent(database, kReceiveFolderTableNid, 0, receive.Build());
}

// A search folder ([MS-PST] 2.4.8.6): its property context, an empty update
// queue, its criteria and its search contents table.
void WriteSearchFolder(ndb::Database& database, const FolderRow& folder, Nid parent) {
  const auto format = ToLtpFormat(database.format());
  ltp::PropertyContextBuilder properties(format);
  for (const auto& value : folder.properties) properties.Set(value);
  PutNodeContent(database, folder.nid, parent, properties.Build());
  database.PutNode({WithType(folder.nid, NidType::kSearchUpdateQueue), 0, 0, 0});
  ltp::PropertyContextBuilder criteria(format);
  criteria.Set(ltp::PropertyValue::Int32(MakeTag(kSearchCriteriaFlagsId, PropType::kInt32), 0));
  PutNodeContent(database, WithType(folder.nid, NidType::kSearchCriteriaObject), 0,
                 criteria.Build());
  WriteEmptyTable(database, WithType(folder.nid, NidType::kSearchContentsTable),
                  TableTemplate::kSearchContents);
  const std::vector<std::byte> activity = {
      static_cast<std::byte>(folder.nid), static_cast<std::byte>(folder.nid >> 8),
      static_cast<std::byte>(folder.nid >> 16), static_cast<std::byte>(folder.nid >> 24)};
  database.PutNode({kSearchActivityListNid, database.WriteStream(activity), 0, 0});
}

void WriteFolders(ndb::Database& database, const FixedFolders& folders) {
  const auto format = ToLtpFormat(database.format());
  auto with_subfolders = [](std::vector<ltp::PropertyValue> properties) {
    properties.push_back(
        ltp::PropertyValue::Bool(MakeTag(id::kSubfolders, PropType::kBoolean), true));
    return properties;
  };
  auto fixed_folder = [&](std::u16string_view name) {
    return NewFolderProperties(name, u"", format, kFixedNamesCodePage).values;
  };
  auto write = [&](Nid nid, Nid parent, const std::vector<ltp::PropertyValue>& properties,
                   std::span<const FolderRow> subfolders) {
    WriteFolderNodes(database, nid, parent, properties, subfolders, kFixedNamesCodePage);
  };
  const FolderRow deleted{folders.deleted_items, fixed_folder(u"Deleted Items")};
  const FolderRow ipm{folders.ipm_subtree,
                      with_subfolders(fixed_folder(u"Top of Personal Folders"))};
  const FolderRow search{folders.search_root, fixed_folder(u"Search Root")};
  const FolderRow views{folders.common_views, fixed_folder(u"IPM_COMMON_VIEWS")};
  const FolderRow spam{folders.spam_search, fixed_folder(u"SPAM Search Folder 2")};
  write(kRootFolderNid, kRootFolderNid, with_subfolders(fixed_folder(u"")),
        std::vector<FolderRow>{ipm, search, spam, views});
  write(ipm.nid, kRootFolderNid, ipm.properties, std::vector<FolderRow>{deleted});
  write(search.nid, kRootFolderNid, search.properties, {});
  write(views.nid, kRootFolderNid, views.properties, {});
  write(deleted.nid, ipm.nid, deleted.properties, {});
  WriteSearchFolder(database, spam, kRootFolderNid);
}

// Refuses, before anything is written, a path the new file may not take.
void RefusePath(const std::filesystem::path& path, const CreateOptions& options) {
  RefuseSourceFile(path, options.sources);
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  if (std::filesystem::is_directory(std::filesystem::status(path, error)))
    throw Error(ErrorKind::kIo, path.string() + " is a folder: give a file name");
  if (options.completion == Completion::kKeepPartial && std::filesystem::exists(status))
    throw Error(ErrorKind::kIo, path.string() + " already exists: choose a name no file has");
  // A device, pipe or socket is never replaced by a file.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw Error(ErrorKind::kUnsupported,
                path.string() + " is not a regular file; it is left as it is: give a file name");
}

// Where a file that replaces `path` goes: the file a symbolic link there
// names (the link stays), else `path`.
std::filesystem::path FollowLinks(const std::filesystem::path& path) {
  constexpr int kMaxLinks = 40;  // as the kernel's own limit, against a loop
  std::filesystem::path followed = path;
  for (int i = 0; std::filesystem::is_symlink(followed); ++i) {
    if (i == kMaxLinks) throw Error(ErrorKind::kIo, path.string() + " is a loop of symbolic links");
    followed = followed.parent_path() / std::filesystem::read_symlink(followed);
  }
  return followed;
}

void WriteEmptyStore(ndb::Database& database, const CreateOptions& options) {
  FixedFolders folders;
  folders.ipm_subtree = database.AllocateNid(NidType::kNormalFolder);
  folders.search_root = database.AllocateNid(NidType::kNormalFolder);
  folders.deleted_items = database.AllocateNid(NidType::kNormalFolder);
  folders.common_views = database.AllocateNid(NidType::kNormalFolder);
  folders.spam_search = database.AllocateNid(NidType::kSearchFolder);
  WriteMessageStore(database, options, folders);
  WriteNameToIdMap(database);
  WriteTemplatesAndTables(database, kRootFolderNid);
  WriteFolders(database, folders);
  for (Nid nid : kEmptyInternalNids) database.PutNode({nid, 0, 0, 0});
  database.Commit();
}

}  // namespace
}  // namespace messaging

std::unique_ptr<Store> Store::Create(const std::filesystem::path& path,
                                     const CreateOptions& options) {
  using namespace messaging;
  const std::filesystem::path target =
      options.completion == Completion::kAllOrNothing ? FollowLinks(path) : path;
  RefusePath(target, options);
  auto database = ndb::Database::CreateBeside(target, options.format, options.encryption,
                                              options.temporary_names);
  try {
    WriteEmptyStore(*database, options);
  } catch (...) {
    database->Unlink();
    throw;
  }
  return std::make_unique<PstStore>(
      std::move(database), options.code_page,
      PstStore::Unpublished{target, options.completion, options.sources});
}

}  // namespace pst
