#pragma once

// The LTP layer's public face: property contexts and table contexts read from
// a node's data, and built into a node's data for writing.
//
// Readers work over a NodeSource (the NDB layer gives one per node; tests use
// MemoryNode). Builders produce a NodeContent: the node's data blocks and the
// subnodes its large values need, which the NDB layer then writes.
// Nothing here keeps global state; each object is used by one thread at a time.
// Every failure is a pst::Error (pst/error.h): kCorrupt for bad bytes, with
// the node's NID in its where.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pst/error.h"

namespace pst::ltp {

enum class FileFormat { kAnsi, kUnicode };

// Data bytes one block holds: 8192 less the block trailer (16 Unicode, 12 ANSI).
constexpr std::size_t MaxBlockData(FileFormat format) {
  return format == FileFormat::kUnicode ? 8176 : 8180;
}

// The largest heap item; bigger values go to subnodes.
constexpr std::size_t kMaxHeapItemSize = 3580;

// NID_TYPE_LTP: the type of the subnodes builders create for large values.
constexpr std::uint32_t kSubnodeNidType = 0x1F;

// ---------------------------------------------------------------------------
// Node access

// Reads sequentially through a value of any size.
class ValueStream {
 public:
  virtual ~ValueStream() = default;
  virtual std::uint64_t size() const = 0;
  // Reads up to out.size() bytes; returns 0 only at the end.
  virtual std::size_t Read(std::span<std::byte> out) = 0;
  // The bytes not read yet, when the stream holds them in memory: a writer
  // cuts its blocks straight from them instead of copying them out first.
  virtual std::optional<std::span<const std::byte>> Unread() const { return std::nullopt; }
};

// One node's data as the NDB layer supplies it: the data blocks of the node's
// data tree in order (decoded, trailers removed) and its subnodes by NID.
class NodeSource {
 public:
  virtual ~NodeSource() = default;
  virtual FileFormat format() const = 0;
  virtual std::uint32_t nid() const = 0;  // for error messages
  virtual std::size_t BlockCount() const = 0;
  virtual std::uint64_t DataSize() const = 0;  // all blocks' bytes together
  // Requires: index < BlockCount().
  virtual std::vector<std::byte> ReadBlock(std::size_t index) const = 0;
  // `out.size()` bytes of the data from `offset`, across blocks; throws
  // kCorrupt past DataSize(). Streams read through it without a copy per block.
  virtual void Read(std::uint64_t offset, std::span<std::byte> out) const = 0;
  // All of the data.
  virtual std::vector<std::byte> ReadAll() const;
  // Throws kNotFound when the node has no such subnode.
  virtual std::unique_ptr<NodeSource> OpenSubnode(std::uint32_t nid) const = 0;
  // The NIDs of the node's subnodes.
  virtual std::vector<std::uint32_t> SubnodeNids() const = 0;
  // The same, but nullptr for a subnode that is not there: many messages have
  // no attachment table, and an exception for each costs more than the lookup.
  virtual std::unique_ptr<NodeSource> FindSubnode(std::uint32_t nid) const;
};

// Data blocks of a stored node that the content replacing it keeps as they
// are: `count` of them from stored block `first`, placed before blocks[at].
struct KeptBlocks {
  std::size_t at = 0;
  std::size_t first = 0;
  std::size_t count = 0;
  friend bool operator==(const KeptBlocks&, const KeptBlocks&) = default;
};

// A node's data to be written: blocks, or a stream cut into full blocks; plus
// subnodes, each of which may have its own.
// Content that replaces a stored node (or a subnode of it) may keep parts of
// it instead of writing them again: runs of its data blocks, and subnodes.
struct SubnodeContent;
struct NodeContent {
  std::vector<std::vector<std::byte>> blocks;  // each at most MaxBlockData
  // When set, the node's data is this stream cut into MaxBlockData pieces, and
  // blocks is empty (a large value copied without holding it whole).
  std::unique_ptr<ValueStream> stream;
  std::vector<SubnodeContent> subnodes;
  std::vector<KeptBlocks> kept_blocks;       // in order of `at`; only beside blocks
  std::vector<std::uint32_t> kept_subnodes;  // NIDs of stored subnodes kept whole

  // The bytes of `blocks` or the stream; kept blocks not counted.
  std::uint64_t DataSize() const;
};

struct SubnodeContent {
  std::uint32_t nid = 0;
  NodeContent content;
};

// Hands each data block of content to write, in order, pulling a stream's
// pieces one at a time.
void ForEachBlock(NodeContent& content, FileFormat format,
                  const std::function<void(std::span<const std::byte>)>& write);

// A NodeSource over built content held in memory: tests, and reading back what
// a builder made. Takes the content; a stream in it is read whole on creation.
// What the content keeps comes from `replaced`, the node it replaces, which is
// read on creation and not borrowed.
class MemoryNode : public NodeSource {
 public:
  MemoryNode(NodeContent content, FileFormat format, std::uint32_t nid = 0,
             const NodeSource* replaced = nullptr);
  FileFormat format() const override { return format_; }
  std::uint32_t nid() const override { return nid_; }
  std::size_t BlockCount() const override { return blocks_.size(); }
  std::uint64_t DataSize() const override;
  std::vector<std::byte> ReadBlock(std::size_t index) const override;
  void Read(std::uint64_t offset, std::span<std::byte> out) const override;
  std::unique_ptr<NodeSource> OpenSubnode(std::uint32_t nid) const override;
  std::vector<std::uint32_t> SubnodeNids() const override;

 private:
  FileFormat format_;
  std::uint32_t nid_;
  std::vector<std::vector<std::byte>> blocks_;
  std::vector<std::pair<std::uint32_t, std::shared_ptr<const MemoryNode>>> subnodes_;
};

// The whole data of a node (or subnode) as one stream, block by block.
std::unique_ptr<ValueStream> OpenNodeStream(std::unique_ptr<NodeSource> node);

// ---------------------------------------------------------------------------
// Property values

// Property types ([MS-OXCDATA] 2.11.1). Values read from a file may be any
// 16-bit number; IsKnownType tells the listed ones.
enum class PropType : std::uint16_t {
  kUnspecified = 0x0000,
  kNull = 0x0001,
  kInt16 = 0x0002,
  kInt32 = 0x0003,
  kFloat = 0x0004,
  kDouble = 0x0005,
  kCurrency = 0x0006,
  kAppTime = 0x0007,
  kError = 0x000A,
  kBoolean = 0x000B,
  kObject = 0x000D,
  kInt64 = 0x0014,
  kString8 = 0x001E,
  kString = 0x001F,
  kTime = 0x0040,
  kGuid = 0x0048,
  kServerId = 0x00FB,
  kRestriction = 0x00FD,
  kRuleAction = 0x00FE,
  kBinary = 0x0102,
  kMultipleInt16 = 0x1002,
  kMultipleInt32 = 0x1003,
  kMultipleFloat = 0x1004,
  kMultipleDouble = 0x1005,
  kMultipleCurrency = 0x1006,
  kMultipleAppTime = 0x1007,
  kMultipleInt64 = 0x1014,
  kMultipleString8 = 0x101E,
  kMultipleString = 0x101F,
  kMultipleTime = 0x1040,
  kMultipleGuid = 0x1048,
  kMultipleBinary = 0x1102,
};

bool IsKnownType(PropType type);
bool IsMultiValued(PropType type);
// The element type of a multi-valued type (kMultipleString -> kString).
PropType ElementType(PropType type);
// Bytes of a fixed-size value (kInt32 -> 4, kGuid -> 16); 0 for variable-size types.
std::size_t FixedSize(PropType type);
// Whether the bytes hold a value of the type as CheckNode wants it: a
// fixed-size type at its size, a multi-valued one well formed.
bool FitsType(PropType type, std::span<const std::byte> bytes);

constexpr std::uint32_t MakeTag(std::uint16_t id, PropType type) {
  return (std::uint32_t{id} << 16) | static_cast<std::uint16_t>(type);
}
constexpr std::uint16_t TagId(std::uint32_t tag) { return static_cast<std::uint16_t>(tag >> 16); }
constexpr PropType TagType(std::uint32_t tag) { return static_cast<PropType>(tag & 0xFFFF); }

using Guid = std::array<std::byte, 16>;

// One property: its tag and its value's bytes in the stored encoding:
// fixed-size types little-endian at their size (kBoolean 1 byte, kInt16 2,
// kInt32/kFloat/kError 4, kInt64/kDouble/kCurrency/kAppTime/kTime 8, kGuid 16);
// kString UTF-16LE without terminator; kString8 8-bit bytes; kBinary as is;
// fixed multi-valued types as packed elements; variable multi-valued types as a
// count, offsets and data ([MS-PST] 2.3.3.4.2); kObject as the subnode NID and
// the object's size (8 bytes).
class PropertyValue {
 public:
  PropertyValue() = default;
  PropertyValue(std::uint32_t tag, std::vector<std::byte> bytes);

  std::uint32_t tag() const { return tag_; }
  std::uint16_t id() const { return TagId(tag_); }
  PropType type() const { return TagType(tag_); }
  std::span<const std::byte> bytes() const { return bytes_; }
  std::vector<std::byte> TakeBytes() && { return std::move(bytes_); }

  // Decoded accessors; each throws kCorrupt when the type or size does not fit.
  std::int32_t AsInt32() const;   // kInt16, kInt32, kError, kBoolean
  std::int64_t AsInt64() const;   // those above and kInt64, kCurrency, kTime
  bool AsBool() const;            // kBoolean and the integer types (non-zero)
  double AsDouble() const;        // kFloat, kDouble, kAppTime
  std::int64_t AsTime() const;    // kTime: FILETIME ticks
  Guid AsGuid() const;            // kGuid
  // kString, or kString8 decoded in the Windows code page (see text_encoding.h).
  std::u16string AsString(std::uint32_t code_page = 1252) const;
  std::span<const std::byte> AsBinary() const { return bytes_; }
  // kObject: the subnode holding the object, and its size.
  std::uint32_t ObjectNid() const;
  std::uint32_t ObjectSize() const;
  // Multi-valued types: each element as a value of the element type.
  std::vector<PropertyValue> Elements() const;

  static PropertyValue Int16(std::uint32_t tag, std::int16_t value);
  static PropertyValue Int32(std::uint32_t tag, std::int32_t value);  // also kError
  static PropertyValue Int64(std::uint32_t tag, std::int64_t value);  // also kCurrency, kTime
  static PropertyValue Bool(std::uint32_t tag, bool value);
  static PropertyValue Double(std::uint32_t tag, double value);       // also kAppTime
  static PropertyValue Float(std::uint32_t tag, float value);
  static PropertyValue Time(std::uint32_t tag, std::int64_t filetime);
  static PropertyValue String(std::uint32_t tag, std::u16string_view text);  // kString
  static PropertyValue String8(std::uint32_t tag, std::string_view bytes);   // kString8
  static PropertyValue Binary(std::uint32_t tag, std::span<const std::byte> bytes);
  static PropertyValue FromGuid(std::uint32_t tag, const Guid& guid);
  static PropertyValue Object(std::uint32_t tag, std::uint32_t nid, std::uint32_t size);
  // A multi-valued value from elements of the element type.
  static PropertyValue Multiple(std::uint32_t tag, std::span<const PropertyValue> elements);

  friend bool operator==(const PropertyValue&, const PropertyValue&) = default;

 private:
  std::uint32_t tag_ = 0;
  std::vector<std::byte> bytes_;
};

// ---------------------------------------------------------------------------
// Property context ([MS-PST] 2.3.3)

// Reads a node holding a property context.
// Borrows the node, which must outlive this object.
class PropertyContext {
 public:
  // Throws kCorrupt when the node is not a well-formed property context.
  explicit PropertyContext(const NodeSource& node);
  ~PropertyContext();
  PropertyContext(const PropertyContext&) = delete;
  PropertyContext& operator=(const PropertyContext&) = delete;

  // Every property's tag, in id order, without reading the values.
  std::vector<std::uint32_t> Tags() const;
  // The property with this id, whatever its type; nullopt when absent.
  std::optional<PropertyValue> Get(std::uint16_t id) const;
  // Every property with its value (values in subnodes read whole).
  std::vector<PropertyValue> ReadAll() const;
  // Bytes of the value without reading it.
  std::optional<std::uint64_t> ValueSize(std::uint16_t id) const;
  // The subnode holding the value, for one too large for the heap; nullopt
  // for a value stored inline or in the heap, and for none.
  std::optional<std::uint32_t> ValueSubnode(std::uint16_t id) const;
  // The value's bytes as a stream: for large binaries (attachment data) read
  // piece by piece. nullopt when absent.
  std::unique_ptr<ValueStream> OpenValue(std::uint16_t id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Builds a property context node. Values up to 4 bytes go inline, larger ones
// into heap items, and values over kMaxHeapItemSize into subnodes.
class PropertyContextBuilder {
 public:
  explicit PropertyContextBuilder(FileFormat format);
  ~PropertyContextBuilder();
  PropertyContextBuilder(PropertyContextBuilder&&) noexcept;
  PropertyContextBuilder& operator=(PropertyContextBuilder&&) noexcept;

  // Sets (or replaces) the property with this value's id.
  void Set(PropertyValue value);
  // Sets a large value from a stream, copied into a subnode as the NDB layer
  // writes it (small streams are read into the heap at once).
  void SetStream(std::uint32_t tag, std::unique_ptr<ValueStream> stream);
  void Remove(std::uint16_t id);
  bool Has(std::uint16_t id) const;

  // Requires: called once. Subnodes get NIDs of type kSubnodeNidType.
  NodeContent Build();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// ---------------------------------------------------------------------------
// Table context ([MS-PST] 2.3.4)

// TCOLDESC: where a column's cell sits in a row.
struct ColumnDescriptor {
  std::uint32_t tag = 0;
  std::uint16_t offset = 0;  // ibData
  std::uint8_t size = 0;     // cbData
  std::uint8_t bit = 0;      // iBit in the cell existence bitmap
  friend bool operator==(const ColumnDescriptor&, const ColumnDescriptor&) = default;
};

// The two columns every table starts with.
constexpr std::uint32_t kTagLtpRowId = 0x67F20003;   // PidTagLtpRowId
constexpr std::uint32_t kTagLtpRowVer = 0x67F30003;  // PidTagLtpRowVer

// Lays out columns for these tags as Outlook does: row id and row version
// first, then 8-, 4-, 2- and 1-byte cells, then the existence bitmap. Tags
// of variable-size types take 4-byte cells (an HNID).
std::vector<ColumnDescriptor> LayOutColumns(std::span<const std::uint32_t> tags);

// Reads a node holding a table context. Rows in a subnode are read block by
// block as they are asked for. Borrows the node, which must outlive this object.
class TableContext {
 public:
  // Throws kCorrupt when the node is not a well-formed table context.
  explicit TableContext(const NodeSource& node);
  ~TableContext();
  TableContext(const TableContext&) = delete;
  TableContext& operator=(const TableContext&) = delete;

  const std::vector<ColumnDescriptor>& columns() const;
  std::size_t RowCount() const;
  // Row ids in row order (the order Outlook shows).
  std::uint32_t RowId(std::size_t row) const;
  std::optional<std::size_t> FindRow(std::uint32_t row_id) const;
  // A cell of a column with this tag; nullopt when the column is missing or
  // the cell is empty.
  std::optional<PropertyValue> Cell(std::size_t row, std::uint32_t tag) const;
  // Every non-empty cell of a row, in column order.
  std::vector<PropertyValue> Row(std::size_t row) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Builds a table context node, or edits one by loading it, changing rows and
// building it again. Keep one builder per table across many changes and build
// once: each Build encodes the whole table.
class TableContextBuilder {
 public:
  TableContextBuilder(FileFormat format, std::vector<ColumnDescriptor> columns);
  // Loads every row of an existing table, keeping its columns.
  static TableContextBuilder Load(const TableContext& table, FileFormat format);
  ~TableContextBuilder();
  TableContextBuilder(TableContextBuilder&&) noexcept;
  TableContextBuilder& operator=(TableContextBuilder&&) noexcept;

  const std::vector<ColumnDescriptor>& columns() const;
  std::size_t RowCount() const;
  bool HasRow(std::uint32_t row_id) const;

  // Adds a row at the end. Cells whose tag is not a column are dropped; the row
  // id cell is set from row_id. Returns false (and adds nothing) when a row
  // with this id is already there.
  bool AddRow(std::uint32_t row_id, std::span<const PropertyValue> cells);
  // Sets the given cells of a row, keeping the others. Returns false when the
  // row is not there.
  bool UpdateRow(std::uint32_t row_id, std::span<const PropertyValue> cells);
  // Returns false when the row is not there.
  bool RemoveRow(std::uint32_t row_id);

  // Row matrix in the heap when it fits, else in a subnode; values over
  // kMaxHeapItemSize in subnodes of type kSubnodeNidType. May be called again
  // after further changes.
  // Invariant: rows added at the end leave every row matrix block before the
  // last byte for byte as it was, so the NDB layer can share those blocks.
  NodeContent Build() const;

 private:
  struct Impl;
  explicit TableContextBuilder(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Adds rows at the end of a stored table context, at a cost per row however
// large the table: the content it builds keeps the stored row matrix blocks,
// heap blocks and row index leaves that adding rows leaves as they were, and
// holds only the rest. A table not laid out for that (small, or written
// elsewhere), or rows added out of row id order, are built whole instead,
// once: the table then comes out laid out for appending.
// Borrows `stored`, which must stay unchanged until Build.
class TableAppender {
 public:
  // Throws kCorrupt when the node is not a well-formed table context.
  explicit TableAppender(const NodeSource& stored);
  ~TableAppender();
  TableAppender(const TableAppender&) = delete;
  TableAppender& operator=(const TableAppender&) = delete;

  const std::vector<ColumnDescriptor>& columns() const;
  std::size_t RowCount() const;  // stored and added

  // As TableContextBuilder::AddRow.
  bool AddRow(std::uint32_t row_id, std::span<const PropertyValue> cells);

  // The content to replace the stored node with; keeps parts of it (see
  // NodeContent). Requires: called once.
  NodeContent Build();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// ---------------------------------------------------------------------------
// Checking

// Checks the heap, its BTHs and the property or table context on it; returns
// one line per problem found (empty when the node is well formed). Never throws
// for bad bytes.
std::vector<std::string> CheckNode(const NodeSource& node);

}  // namespace pst::ltp
