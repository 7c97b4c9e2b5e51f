// The nodes of a new store, as Outlook's own empty file holds them ([MS-PST]
// 2.7.1 minimal nodes, 2.7.3 their initial contents): message store, name-to-id
// map, folder templates, root folder, the top of the visible folder tree with
// Deleted Items, the search root and spam search folder, the search queues and
// lists (empty), and the table templates.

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

// PidTagValidFolderMask: the subtree, wastebasket and finder EntryIDs are set.
constexpr std::int32_t kValidFolderMask = 0x01 | 0x08 | 0x80;

constexpr Nid kEmptyInternalNodes[] = {
    kSearchManagementQueueNid,    kSearchActivityListNid, kReserved1Nid,
    kSearchDomainObjectNid,       kSearchGathererQueueNid, kSearchGathererDescriptorNid,
    kReserved2Nid,                kReserved3Nid,          kSearchGathererFolderQueueNid,
};

RecordKey NewRecordKey() {
  std::random_device random;
  RecordKey key;
  for (auto& b : key) b = static_cast<std::byte>(random());
  return key;
}

struct FixedFolders {
  Nid ipm_subtree, search_root, spam_search, deleted_items;
};

void WriteMessageStore(ndb::Database& database, const CreateOptions& options,
                       const FixedFolders& folders) {
  const auto format = ToLtpFormat(database.format());
  const RecordKey key = NewRecordKey();
  auto entry_id = [&](std::uint16_t property, Nid nid) {
    return ltp::PropertyValue::Binary(MakeTag(property, PropType::kBinary), MakeEntryId(key, nid));
  };
  ltp::PropertyContextBuilder store(format);
  store.Set(ltp::PropertyValue::Binary(MakeTag(id::kRecordKey, PropType::kBinary), key));
  store.Set(StringProperty(id::kDisplayName, options.display_name, format));
  store.Set(entry_id(id::kIpmSubtreeEntryId, folders.ipm_subtree));
  store.Set(entry_id(id::kIpmWastebasketEntryId, folders.deleted_items));
  store.Set(entry_id(id::kFinderEntryId, folders.search_root));
  store.Set(ltp::PropertyValue::Int32(MakeTag(0x35DF, PropType::kInt32), kValidFolderMask));
  if (!options.password.empty())
    store.Set(ltp::PropertyValue::Int32(MakeTag(id::kPstPassword, PropType::kInt32),
                                        static_cast<std::int32_t>(PasswordCrc(options.password))));
  PutNodeContent(database, kMessageStoreNid, 0, store.Build());
}

void WriteTemplates(ndb::Database& database) {
  const auto format = ToLtpFormat(database.format());
  PutNodeContent(database, kNormalFolderTemplateNid, 0, ltp::PropertyContextBuilder(format).Build());
  PutNodeContent(database, kSearchFolderTemplateNid, 0, ltp::PropertyContextBuilder(format).Build());
  const std::pair<Nid, TableTemplate> tables[] = {
      {kHierarchyTableTemplateNid, TableTemplate::kHierarchy},
      {kContentsTableTemplateNid, TableTemplate::kContents},
      {kAssociatedContentsTableTemplateNid, TableTemplate::kAssociatedContents},
      {kSearchContentsTableTemplateNid, TableTemplate::kContents},
      {kAttachmentTableTemplateNid, TableTemplate::kAttachment},
      {kRecipientTableTemplateNid, TableTemplate::kRecipient},
  };
  for (const auto& [nid, table] : tables)
    PutNodeContent(database, nid, 0,
                   ltp::TableContextBuilder(format, TemplateColumns(table, format)).Build());
}

void WriteFolders(ndb::Database& database, const FixedFolders& folders) {
  const auto format = ToLtpFormat(database.format());
  auto with_subfolders = [](std::vector<ltp::PropertyValue> properties) {
    properties.push_back(
        ltp::PropertyValue::Bool(MakeTag(id::kSubfolders, PropType::kBoolean), true));
    return properties;
  };
  const FolderRow deleted{folders.deleted_items,
                          NewFolderProperties(u"Deleted Items", u"IPF.Note", format)};
  const FolderRow ipm{folders.ipm_subtree,
                      with_subfolders(NewFolderProperties(u"Top of Personal Folders", u"", format))};
  const FolderRow search{folders.search_root, NewFolderProperties(u"Search Root", u"", format)};
  const FolderRow spam{folders.spam_search, NewFolderProperties(u"SPAM Search Folder 2", u"", format)};
  WriteFolderNodes(database, kRootFolderNid, kRootFolderNid,
                   with_subfolders(NewFolderProperties(u"", u"", format)),
                   std::vector<FolderRow>{ipm, search, spam});
  WriteFolderNodes(database, ipm.nid, kRootFolderNid, ipm.properties,
                   std::vector<FolderRow>{deleted});
  WriteFolderNodes(database, search.nid, kRootFolderNid, search.properties, {});
  WriteFolderNodes(database, spam.nid, kRootFolderNid, spam.properties, {});
  WriteFolderNodes(database, deleted.nid, ipm.nid, deleted.properties, {});
}

}  // namespace
}  // namespace messaging

std::unique_ptr<Store> Store::Create(const std::filesystem::path& path,
                                     const CreateOptions& options) {
  using namespace messaging;
  auto database = ndb::Database::Create(path, options.format, options.encryption);
  FixedFolders folders;
  folders.ipm_subtree = database->AllocateNid(NidType::kNormalFolder);
  folders.search_root = database->AllocateNid(NidType::kNormalFolder);
  folders.spam_search = database->AllocateNid(NidType::kNormalFolder);
  folders.deleted_items = database->AllocateNid(NidType::kNormalFolder);
  WriteMessageStore(*database, options, folders);
  PutNodeContent(*database, kNameToIdMapNid, 0,
                 NameIdMap().Build(ToLtpFormat(options.format)));
  WriteTemplates(*database);
  WriteFolders(*database, folders);
  for (Nid nid : kEmptyInternalNodes) database->PutNode({nid, 0, 0, 0});
  database->Commit();
  return std::make_unique<PstStore>(std::move(database));
}

}  // namespace pst
