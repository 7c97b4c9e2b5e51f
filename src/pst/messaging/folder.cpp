/*
 * Reads a folder's stored nodes into messaging-layer values: a folder summary, its properties as
 * callers see them, and a table's row ids in row order. The functions only read the contexts they
 * are given.
 */
#include "pst/messaging/folder.h"

#include "pst/messaging/property_tags.h"

namespace pst::messaging {

FolderInfo ReadFolderInfo(const ltp::PropertyContext& folder, const ltp::TableContext& hierarchy,
                          Nid nid, std::uint32_t code_page) {
  FolderInfo info;
  info.nid = nid;
  if (auto name = folder.Get(id::kDisplayName)) info.name = name->AsString(code_page);
  if (auto container_class = folder.Get(id::kContainerClass))
    info.container_class = container_class->AsString(code_page);
  if (auto count = folder.Get(id::kContentCount))
    info.item_count = static_cast<std::uint32_t>(count->AsInt32());
  // Subfolders are counted from the hierarchy table's rows, not from any stored property.
  info.subfolder_count = static_cast<std::uint32_t>(hierarchy.RowCount());
  return info;
}

std::vector<Property> ReadableFolderProperties(std::vector<ltp::PropertyValue> values,
                                               const NameIdMap& names, std::uint32_t code_page) {
  std::vector<Property> properties;
  properties.reserve(values.size());
  for (ltp::PropertyValue& value : values) {
    // 8-bit text is decoded in the store's code page and retagged as Unicode, so callers see one
    // string type.
    if (value.type() == ltp::PropType::kString8)
      value = ltp::PropertyValue::String(ltp::MakeTag(value.id(), ltp::PropType::kString),
                                         value.AsString(code_page));
    // Tag and name are taken first; TakeBytes then moves the bytes out of value.
    properties.push_back({value.tag(), {}, names.Find(value.id())});
    properties.back().value = std::move(value).TakeBytes();
  }
  return properties;
}

std::vector<Nid> RowIds(const ltp::TableContext& table) {
  std::vector<Nid> ids;
  ids.reserve(table.RowCount());
  for (std::size_t row = 0; row < table.RowCount(); ++row) ids.push_back(table.RowId(row));
  return ids;
}

}  // namespace pst::messaging
