#pragma once

// A folder object, [MS-PST] 2.4.4: a property context node (NID type normal or
// search folder) and three table contexts sharing its NID index: the hierarchy
// table (its subfolders), the contents table (its messages) and the associated
// contents table (its hidden FAI messages). Row ids are the NIDs of the rows.

#include <vector>

#include "pst/ltp/ltp.h"
#include "pst/messaging/messaging.h"
#include "pst/messaging/name_id_map.h"

namespace pst::messaging {

// Requires: hierarchy is the folder's hierarchy table. 8-bit names are in the
// store's code page.
FolderInfo ReadFolderInfo(const ltp::PropertyContext& folder, const ltp::TableContext& hierarchy,
                          Nid nid, std::uint32_t code_page);

// A folder's stored values as Store::ReadFolderProperties gives them: named
// properties with their names, 8-bit text as Unicode read in the store's code page.
std::vector<Property> ReadableFolderProperties(std::vector<ltp::PropertyValue> values,
                                               const NameIdMap& names, std::uint32_t code_page);

std::vector<Nid> RowIds(const ltp::TableContext& table);

}  // namespace pst::messaging
