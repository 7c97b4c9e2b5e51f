#pragma once

// Special NIDs, [MS-PST] 2.4.1, and the fixed folders of a new store, 2.7.3.

#include <cstdint>

#include "pst/messaging/messaging.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {

using ndb::NidType;

// A folder's tables share its index: folder 0x122 has hierarchy table 0x12D.
constexpr Nid WithType(Nid nid, NidType type) { return ndb::MakeNid(type, ndb::IndexOf(nid)); }

// Special internal nodes, [MS-PST] 2.4.1.
constexpr Nid kMessageStoreNid = 0x21;
constexpr Nid kNameToIdMapNid = 0x61;
constexpr Nid kNormalFolderTemplateNid = 0xA1;
constexpr Nid kSearchFolderTemplateNid = 0xC1;
constexpr Nid kRootFolderNid = 0x122;
constexpr Nid kSearchManagementQueueNid = 0x1E1;
constexpr Nid kSearchActivityListNid = 0x201;
constexpr Nid kSearchDomainObjectNid = 0x261;
constexpr Nid kHierarchyTableTemplateNid = 0x60D;
constexpr Nid kContentsTableTemplateNid = 0x60E;
constexpr Nid kAssociatedContentsTableTemplateNid = 0x60F;
constexpr Nid kSearchContentsTableTemplateNid = 0x610;
constexpr Nid kAttachmentTableTemplateNid = 0x671;
constexpr Nid kRecipientTableTemplateNid = 0x692;

// Store-wide tables and internal nodes that Outlook's own new file holds
// beside those MS-PST lists.
constexpr Nid kReceiveFolderTableNid = 0x62B;
constexpr Nid kOutgoingQueueTableNid = 0x64C;
constexpr Nid kChangeHistoryTableNid = 0x6B6;
constexpr Nid kTombstoneTableNid = 0x6D7;
constexpr Nid kTombstoneDateTableNid = 0x6F8;
constexpr Nid kEmptyInternalNids[] = {kSearchManagementQueueNid, kSearchDomainObjectNid, 0xE41,
                                      0xEC1, 0xF21};

// Folders every store has, as Outlook numbers them in a new file.
constexpr Nid kIpmSubtreeNid = 0x8022;
constexpr Nid kSearchRootNid = 0x8042;
constexpr Nid kDeletedItemsNid = 0x8062;

}  // namespace pst::messaging
