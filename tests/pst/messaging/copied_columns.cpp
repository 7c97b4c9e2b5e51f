/*
 * Copies one message between stores and checks, id by id, that each unnamed column listed in the
 * source message's attachment and recipient tables is also listed in the copy's.
 */
#include "copied_columns.h"

#include <gtest/gtest.h>

#include <set>

namespace pst {
namespace {

// Keeps the upper 16 bits of each tag, so a column matches whatever its type; named columns are
// skipped, as their ids differ from file to file.
std::set<std::uint16_t> ColumnIds(const std::vector<Property>& columns) {
  std::set<std::uint16_t> ids;
  for (const auto& column : columns)
    if (!column.name) ids.insert(static_cast<std::uint16_t>(column.tag >> 16));
  ids.erase(0x3701);  // attachment data stays in the attachment
  return ids;
}

}  // namespace

bool ExpectCopyKeepsTableColumns(const Store& source, Nid message, Store& target) {
  const auto original = source.ReadMessage(message);
  const auto copy = target.ReadMessage(target.CopyMessage(source, message, target.root_folder()));
  for (std::uint16_t id : ColumnIds(original.attachment_columns))
    EXPECT_TRUE(ColumnIds(copy.attachment_columns).count(id)) << "attachment column " << id;
  for (std::uint16_t id : ColumnIds(original.recipient_columns))
    EXPECT_TRUE(ColumnIds(copy.recipient_columns).count(id)) << "recipient column " << id;
  return !original.attachment_columns.empty();
}

}  // namespace pst
