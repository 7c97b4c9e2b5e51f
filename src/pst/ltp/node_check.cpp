// CheckNode: the structural check of a node's heap and the context on it.
// Reads everything the node holds through the checking readers and turns each
// failure, and each rule the readers do not need, into a line of text.

#include <cstdio>
#include <functional>

#include "pst/ltp/bth.h"
#include "pst/ltp/corrupt.h"
#include "pst/ltp/heap_node.h"
#include "pst/ltp/pc_format.h"
#include "pst/ltp/tc_format.h"

namespace pst::ltp {
namespace {

class Checker {
 public:
  explicit Checker(const NodeSource& node) : node_(node) {}

  std::vector<std::string> Run() {
    Try([&] {
      HeapNode heap(node_);
      for (std::size_t block = 0; block < heap.block_count(); ++block) Try([&] { heap.Offsets(block); });
      if (!problems_.empty()) return;
      switch (heap.client()) {
        case HeapClient::kPropertyContext: PropertyContextValues(); break;
        case HeapClient::kTableContext: TableRows(heap); break;
        case HeapClient::kBTree: Bth(heap, heap.user_root()).ForEach([](auto, auto) {}); break;
        default: break;  // reserved clients: only the heap itself has a known layout
      }
    });
    return std::move(problems_);
  }

 private:
  void Add(const std::string& what, const char* structure) {
    problems_.push_back(Error(ErrorKind::kCorrupt, what, AtNode(node_.nid(), structure)).what());
  }

  // Runs one check; a thrown error becomes a problem line instead.
  void Try(const std::function<void()>& check) {
    try {
      check();
    } catch (const Error& error) {
      // Errors from value decoding know no node; name it here.
      problems_.push_back(error.at().nid ? error.what()
                                         : Error(error.kind(), error.what(), AtNode(node_.nid(), "")).what());
    }
  }

  // Fixed-size values at their size, multi-valued ones well formed.
  void PropertyContextValues() {
    PropertyContext pc(node_);
    for (std::uint32_t tag : pc.Tags()) {
      PropType type = TagType(tag);
      std::uint64_t size = *pc.ValueSize(TagId(tag));
      if (FixedSize(type) != 0 && size != FixedSize(type))
        Add("property " + Hex(tag) + " has " + std::to_string(size) + " bytes", "PC");
      if (IsMultiValued(type)) Try([&] { pc.Get(TagId(tag))->Elements(); });
      if (type == PropType::kObject) Try([&] { ObjectSubnode(*pc.Get(TagId(tag))); });
    }
  }

  // An object property names a subnode holding the object.
  void ObjectSubnode(const PropertyValue& value) {
    try {
      node_.OpenSubnode(value.ObjectNid());
    } catch (const Error& error) {
      if (error.kind() != ErrorKind::kNotFound) throw;
      Add("object property " + Hex(value.tag()) + " names a missing subnode", "PC");
    }
  }

  // Each cell as wide as its type: fixed-size values up to 8 bytes in place,
  // the rest as a 4-byte HNID.
  void ColumnSizes(const TableContext& table) {
    for (const ColumnDescriptor& column : table.columns()) {
      std::size_t fixed = FixedSize(TagType(column.tag));
      std::size_t expected = fixed != 0 && fixed <= 8 ? fixed : 4;
      if (IsKnownType(TagType(column.tag)) && column.size != expected)
        Add("column " + Hex(column.tag) + " has " + std::to_string(column.size) + "-byte cells", "TCOLDESC");
    }
  }

  // Every row's cells readable, and the row index naming each row once.
  void TableRows(const HeapNode& heap) {
    TableContext table(node_);
    ColumnSizes(table);
    std::size_t entries = 0;
    Bth(heap, DecodeTableInfo(heap.Item(heap.user_root()), node_.nid()).row_index)
        .ForEach([&](auto, auto) { ++entries; });
    if (entries != table.RowCount())
      Add("TC row index has " + std::to_string(entries) + " entries for " + std::to_string(table.RowCount()) +
              " rows",
          "TC");
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
      table.Row(row);
      if (table.FindRow(table.RowId(row)) != row)
        Add("TC row index does not point at row " + std::to_string(row), "TC");
    }
  }

  static std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
  }

  const NodeSource& node_;
  std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> CheckNode(const NodeSource& node) { return Checker(node).Run(); }

}  // namespace pst::ltp
