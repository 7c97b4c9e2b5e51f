/*
 * Builds the column tags of fixed table layouts and picks the cells of a row. Each template lists
 * tags whose string columns carry the placeholder kString; TemplateTags swaps in the format's
 * string type, and TemplateColumns lays those tags out as descriptors. CellsFor matches property
 * values to columns by property id through ColumnsById. It converts strings with the caller's
 * StringConversion, which keeps its record of replaced characters across calls, and drops values
 * it cannot put in the column's type.
 */
#include "pst/messaging/table_templates.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace pst::messaging {
namespace {

using ltp::PropType;

// The placeholder equals the Unicode string type, so a template tag written with that type is
// rewritten for an ANSI file like any placeholder.
constexpr std::uint32_t kString = 0x001F;  // the placeholder type for "the format's string"

// Every list in this file is in ascending tag order, and so in ascending id order too.
constexpr std::uint32_t kHierarchyTags[] = {
    0x0E300102,            // PidTagReplItemid
    0x0E330014,            // PidTagReplChangenum
    0x0E340102,            // PidTagReplVersionhistory
    0x0E380003,            // PidTagReplFlags
    0x30010000 | kString,  // PidTagDisplayName
    0x36020003,            // PidTagContentCount
    0x36030003,            // PidTagContentUnreadCount
    0x360A000B,            // PidTagSubfolders
    0x36130000 | kString,  // PidTagContainerClass
    0x66350003,            // PidTagPstHiddenCount
    0x66360003,            // PidTagPstHiddenUnread
};

constexpr std::uint32_t kContentsTags[] = {
    0x00170003,            // PidTagImportance
    0x001A0000 | kString,  // PidTagMessageClass
    0x00360003,            // PidTagSensitivity
    0x00370000 | kString,  // PidTagSubject
    0x00390040,            // PidTagClientSubmitTime
    0x00420000 | kString,  // PidTagSentRepresentingName
    0x0057000B,            // PidTagMessageToMe
    0x0058000B,            // PidTagMessageCcMe
    0x00700000 | kString,  // PidTagConversationTopic
    0x00710102,            // PidTagConversationIndex
    0x0E030000 | kString,  // PidTagDisplayCc
    0x0E040000 | kString,  // PidTagDisplayTo
    0x0E060040,            // PidTagMessageDeliveryTime
    0x0E070003,            // PidTagMessageFlags
    0x0E080003,            // PidTagMessageSize
    0x0E170003,            // PidTagMessageStatus
    0x0E300102,            // PidTagReplItemid
    0x0E330014,            // PidTagReplChangenum
    0x0E340102,            // PidTagReplVersionhistory
    0x0E380003,            // PidTagReplFlags
    0x0E3C0102,            // PidTagReplCopiedfromVersionhistory
    0x0E3D0102,            // PidTagReplCopiedfromItemid
    0x10970003,            // PidTagItemTemporaryFlags
    0x30080040,            // PidTagLastModificationTime
    0x30130102,            // PidTagChangeKey
    0x65C60003,            // PidTagSecureSubmitFlags
};

constexpr std::uint32_t kAssociatedContentsTags[] = {
    0x001A0000 | kString,  // PidTagMessageClass
    0x0E070003,            // PidTagMessageFlags
    0x0E170003,            // PidTagMessageStatus
    0x30010000 | kString,  // PidTagDisplayName
    0x68000000 | kString,  // PidTagOfflineAddressBookName
    0x6803000B,            // PidTagSendOutlookRecallReport
    0x68051003,            // PidTagOfflineAddressBookTruncatedProperties
    0x682F0000 | kString,  // PidTagViewDescriptorName (older id)
    0x70030003,            // PidTagViewDescriptorFlags
    0x70040102,            // PidTagViewDescriptorLinkTo
    0x70050102,            // PidTagViewDescriptorViewFolder
    0x70060000 | kString,  // PidTagViewDescriptorName
    0x70070003,            // PidTagViewDescriptorVersion
};

constexpr std::uint32_t kSearchContentsTags[] = {
    0x00170003,            // PidTagImportance
    0x001A0000 | kString,  // PidTagMessageClass
    0x00360003,            // PidTagSensitivity
    0x00370000 | kString,  // PidTagSubject
    0x00420000 | kString,  // PidTagSentRepresentingName
    0x0057000B,            // PidTagMessageToMe
    0x0058000B,            // PidTagMessageCcMe
    0x0E030000 | kString,  // PidTagDisplayCc
    0x0E040000 | kString,  // PidTagDisplayTo
    0x0E050000 | kString,  // PidTagParentDisplay
    0x0E060040,            // PidTagMessageDeliveryTime
    0x0E070003,            // PidTagMessageFlags
    0x0E080003,            // PidTagMessageSize
    0x0E170003,            // PidTagMessageStatus
    0x0E2A000B,            // PidTagHasNamedProperties
    0x30080040,            // PidTagLastModificationTime
    0x67F10003,            // PidTagLtpParentNid
};

constexpr std::uint32_t kRecipientTags[] = {
    0x0C150003,            // PidTagRecipientType
    0x0E0F000B,            // PidTagResponsibility
    0x0FF90102,            // PidTagRecordKey
    0x0FFE0003,            // PidTagObjectType
    0x0FFF0102,            // PidTagEntryId
    0x30010000 | kString,  // PidTagDisplayName
    0x30020000 | kString,  // PidTagAddressType
    0x30030000 | kString,  // PidTagEmailAddress
    0x300B0102,            // PidTagSearchKey
    0x39000003,            // PidTagDisplayType
    0x39FF0000 | kString,  // PidTagDisplayName7Bit
    0x3A40000B,            // PidTagSendRichInfo
};

constexpr std::uint32_t kAttachmentTags[] = {
    0x0E200003,            // PidTagAttachSize
    0x37040000 | kString,  // PidTagAttachFilename
    0x37050003,            // PidTagAttachMethod
    0x370B0003,            // PidTagRenderingPosition
};

constexpr std::uint32_t kReceiveFolderTags[] = {
    0x001A0000 | kString,  // PidTagMessageClass
    0x66050003,            // the receiving folder's NID
};

// Apart from the first tombstone tag, no tag from here down ends in the placeholder type, so
// TemplateTags copies them as they are.
constexpr std::uint32_t kOutgoingQueueTags[] = {0x00390040, 0x0E100003, 0x0E140003};

constexpr std::uint32_t kChangeHistoryTags[] = {0x0E330014, 0x0E370102, 0x0E380003};

constexpr std::uint32_t kTombstoneTags[] = {
    0x001A0000 | kString, 0x0E300102, 0x0E310102, 0x0E330014, 0x0E340102, 0x0E380003, 0x0E3E0102,
};

constexpr std::uint32_t kTombstoneDateTags[] = {0x0E330014, 0x30070040};

// Maps a template to its static list, whose storage lasts for the whole program.
std::span<const std::uint32_t> TagsOf(TableTemplate table) {
  switch (table) {
    case TableTemplate::kHierarchy:
      return kHierarchyTags;
    case TableTemplate::kContents:
      return kContentsTags;
    case TableTemplate::kAssociatedContents:
      return kAssociatedContentsTags;
    case TableTemplate::kSearchContents:
      return kSearchContentsTags;
    case TableTemplate::kRecipient:
      return kRecipientTags;
    case TableTemplate::kAttachment:
      return kAttachmentTags;
    case TableTemplate::kReceiveFolder:
      return kReceiveFolderTags;
    case TableTemplate::kOutgoingQueue:
      return kOutgoingQueueTags;
    case TableTemplate::kChangeHistory:
      return kChangeHistoryTags;
    case TableTemplate::kTombstone:
      return kTombstoneTags;
    case TableTemplate::kTombstoneDate:
      return kTombstoneDateTags;
  }
  // Reached only for a value outside the enumerators, which gets no columns.
  return {};
}

}  // namespace

std::vector<std::uint32_t> TemplateTags(TableTemplate table, ltp::FileFormat format) {
  // Unicode files take type 0x001F for their string columns, and every other format takes 0x001E.
  const std::uint32_t string_type = format == ltp::FileFormat::kUnicode ? 0x001F : 0x001E;
  const std::span<const std::uint32_t> template_tags = TagsOf(table);
  std::vector<std::uint32_t> tags;
  tags.reserve(template_tags.size());
  for (std::uint32_t tag : template_tags)
    tags.push_back((tag & 0xFFFF) == kString ? (tag & 0xFFFF0000) | string_type : tag);
  return tags;
}

std::vector<ltp::ColumnDescriptor> TemplateColumns(TableTemplate table, ltp::FileFormat format) {
  const auto tags = TemplateTags(table, format);
  return ltp::LayOutColumns(tags);
}

namespace {

// The first column of each id, by id.
class ColumnsById {
 public:
  // When the columns are already in id order, no copy is made, so they must outlive this object.
  explicit ColumnsById(std::span<const ltp::ColumnDescriptor> columns) : columns_(columns) {
    // Tables list their columns by tag, so by id, as a rule: then no index is
    // needed, which every row would otherwise build anew.
    if (std::is_sorted(columns.begin(), columns.end(), ById)) return;
    index_.reserve(columns.size());
    for (const auto& column : columns) index_.push_back(column);
    // Otherwise a sorted copy is kept in index_ and columns_ is pointed at it. stable_sort keeps
    // columns of equal id in their listed order, so Find still returns the first one listed.
    std::stable_sort(index_.begin(), index_.end(), ById);
    columns_ = index_;
  }

  // The tag of the first column with this id.
  std::optional<std::uint32_t> Find(std::uint16_t id) const {
    // The comparison uses only the id half of each tag, so the search lands on the first column of
    // that id.
    auto at = std::lower_bound(columns_.begin(), columns_.end(), id,
                               [](const ltp::ColumnDescriptor& column, std::uint16_t key) {
                                 return ltp::TagId(column.tag) < key;
                               });
    // An id with no column lands on the next id and yields nothing: 0x0037, among columns of ids
    // 0x0036 and 0x0039, lands on 0x0039.
    if (at == columns_.end() || ltp::TagId(at->tag) != id) return std::nullopt;
    return at->tag;
  }

 private:
  // Orders by id alone, so two columns of one id with different types compare equal.
  static bool ById(const ltp::ColumnDescriptor& a, const ltp::ColumnDescriptor& b) {
    return ltp::TagId(a.tag) < ltp::TagId(b.tag);
  }

  std::span<const ltp::ColumnDescriptor> columns_;
  std::vector<ltp::ColumnDescriptor> index_;
};

// Value is const for copies of the values, non-const to move them.
template <class Value>
std::vector<ltp::PropertyValue> SelectCells(std::span<const ltp::ColumnDescriptor> columns,
                                            std::span<Value> values, StringConversion& strings) {
  // Built once per row; with columns already in id order this costs one is_sorted pass and no
  // allocation.
  const ColumnsById by_id(columns);
  std::vector<ltp::PropertyValue> cells;
  // Reserves room for the smaller count, though values with repeated ids can still add more cells
  // than there are columns.
  cells.reserve(std::min(values.size(), columns.size()));
  for (auto& value : values) {
    const std::optional<std::uint32_t> column_tag = by_id.Find(value.id());
    if (!column_tag) continue;
    // With a const Value, std::move yields a const rvalue, which binds the copying overload;
    // otherwise a value already of the column's type is taken over.
    auto cell = strings.ToColumnType(std::move(value), *column_tag);
    // A cell is kept only if conversion reached the column's exact tag. A 32-bit value for a
    // string column, for example, comes back with its own type and is dropped.
    if (cell.tag() == *column_tag) cells.push_back(std::move(cell));
  }
  return cells;
}

}  // namespace

std::vector<ltp::PropertyValue> CellsFor(std::span<const ltp::ColumnDescriptor> columns,
                                         std::span<const ltp::PropertyValue> values,
                                         StringConversion& strings) {
  return SelectCells(columns, values, strings);
}

std::vector<ltp::PropertyValue> CellsFor(std::span<const ltp::ColumnDescriptor> columns,
                                         std::vector<ltp::PropertyValue>&& values,
                                         StringConversion& strings) {
  // Values whose type already matches their column are moved out of the caller's vector; the
  // others are left as they were.
  return SelectCells(columns, std::span(values), strings);
}

}  // namespace pst::messaging
