#include "pst/messaging/folder_writer.h"

#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "pst/messaging/property_tags.h"
#include "pst/messaging/table_templates.h"

namespace pst::messaging {

ltp::PropertyValue StringProperty(std::uint16_t id, std::u16string_view text,
                                  ltp::FileFormat format, std::uint32_t code_page) {
  auto value = ltp::PropertyValue::String(ltp::MakeTag(id, ltp::PropType::kString), text);
  if (format == ltp::FileFormat::kUnicode) return value;
  return StringConversion(code_page, code_page)
      .ToColumnType(value, ltp::MakeTag(id, ltp::PropType::kString8));
}

std::vector<ltp::PropertyValue> NewFolderProperties(std::u16string_view name,
                                                    std::u16string_view container_class,
                                                    ltp::FileFormat format,
                                                    std::uint32_t code_page) {
  using ltp::MakeTag;
  using ltp::PropType;
  std::vector<ltp::PropertyValue> properties = {
      StringProperty(id::kDisplayName, name, format, code_page),
      ltp::PropertyValue::Int32(MakeTag(id::kContentCount, PropType::kInt32), 0),
      ltp::PropertyValue::Int32(MakeTag(id::kContentUnreadCount, PropType::kInt32), 0),
      ltp::PropertyValue::Bool(MakeTag(id::kSubfolders, PropType::kBoolean), false),
  };
  if (!container_class.empty())
    properties.push_back(StringProperty(id::kContainerClass, container_class, format, code_page));
  return properties;
}

void WriteFolderNodes(ndb::Database& database, Nid nid, Nid parent,
                      std::span<const ltp::PropertyValue> properties,
                      std::span<const FolderRow> subfolders, std::uint32_t code_page) {
  const auto format = ToLtpFormat(database.format());
  ltp::PropertyContextBuilder folder(format);
  for (const auto& value : properties) folder.Set(value);
  PutNodeContent(database, nid, parent, folder.Build());

  const auto hierarchy_columns = TemplateColumns(TableTemplate::kHierarchy, format);
  ltp::TableContextBuilder hierarchy(format, hierarchy_columns);
  StringConversion strings(code_page, code_page);
  for (const auto& row : subfolders)
    hierarchy.AddRow(row.nid, CellsFor(hierarchy_columns, row.properties, strings));
  PutNodeContent(database, WithType(nid, NidType::kHierarchyTable), 0, hierarchy.Build());
  PutNodeContent(
      database, WithType(nid, NidType::kContentsTable), 0,
      ltp::TableContextBuilder(format, TemplateColumns(TableTemplate::kContents, format)).Build());
  PutNodeContent(
      database, WithType(nid, NidType::kAssocContentsTable), 0,
      ltp::TableContextBuilder(format, TemplateColumns(TableTemplate::kAssociatedContents, format))
          .Build());
}

}  // namespace pst::messaging
