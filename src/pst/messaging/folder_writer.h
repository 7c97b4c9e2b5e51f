#pragma once

// Writes folder objects ([MS-PST] 2.4.4): a folder's property context with its
// three tables, and the row a parent's hierarchy table holds for it.

#include <span>
#include <string_view>
#include <vector>

#include "pst/ltp/ltp.h"
#include "pst/messaging/messaging.h"
#include "pst/messaging/name_id_map.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {

// A folder's properties as a file of one format holds them: text in the
// format's string type, an ANSI file's in its code page.
struct FolderProperties {
  std::vector<ltp::PropertyValue> values;
  bool lost_characters = false;  // a character of its text became '?' in the code page
  std::uint32_t left_out = 0;    // values whose bytes did not fit their type
};

// The properties of a new, empty folder.
FolderProperties NewFolderProperties(std::u16string_view name, std::u16string_view container_class,
                                     ltp::FileFormat format, std::uint32_t code_page);

// Properties given to a folder (Store::WriteFolderProperties), as its store
// holds them: named properties through `names` (adding the names it lacks);
// left out are what a store keeps itself (ids, counts, the subfolder flag:
// see the .cpp) and a damaged value (counted).
FolderProperties WritableFolderProperties(std::vector<Property> source, NameIdMap& names,
                                          ltp::FileFormat format, std::uint32_t code_page);

// Sets each of `values` in `properties`, replacing a value of the same id.
void SetFolderValues(std::vector<ltp::PropertyValue>& properties,
                     std::vector<ltp::PropertyValue> values);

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
