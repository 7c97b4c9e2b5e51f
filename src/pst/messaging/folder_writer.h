#pragma once

// Writes folder objects ([MS-PST] 2.4.4): a folder's property context with its
// three tables, and the row a parent's hierarchy table holds for it.

#include <span>
#include <string_view>
#include <vector>

#include "pst/ltp/ltp.h"
#include "pst/messaging/messaging.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {

// The properties of a new, empty folder; an ANSI file's names in the code page.
std::vector<ltp::PropertyValue> NewFolderProperties(std::u16string_view name,
                                                    std::u16string_view container_class,
                                                    ltp::FileFormat format,
                                                    std::uint32_t code_page);

// Writes the folder's property context and its hierarchy, contents and
// associated contents tables, the hierarchy table holding `subfolders`
// (each a subfolder's NID and properties).
struct FolderRow {
  Nid nid;
  std::vector<ltp::PropertyValue> properties;
};
void WriteFolderNodes(ndb::Database& database, Nid nid, Nid parent,
                      std::span<const ltp::PropertyValue> properties,
                      std::span<const FolderRow> subfolders, std::uint32_t code_page);

// A string property in the file format's string type, 8-bit text in the code page.
ltp::PropertyValue StringProperty(std::uint16_t id, std::u16string_view text,
                                  ltp::FileFormat format, std::uint32_t code_page);

}  // namespace pst::messaging
