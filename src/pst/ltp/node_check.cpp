// CheckNode: the structural check of a node's heap and the context on it.
// Reads everything the node holds through the checking readers and turns each
// failure into a line of text.

#include <cstdio>
#include <functional>

#include "pst/ltp/bth.h"
#include "pst/ltp/heap_node.h"

namespace pst::ltp {
namespace {

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

// Runs one check; a thrown error becomes a problem line instead.
void Try(std::vector<std::string>& problems, const std::function<void()>& check) {
  try {
    check();
  } catch (const Error& error) {
    problems.push_back(error.what());
  }
}

void CheckHeapBlocks(const HeapNode& heap, std::vector<std::string>& problems) {
  for (std::size_t block = 0; block < heap.block_count(); ++block)
    Try(problems, [&] { heap.Offsets(block); });
}

void CheckPropertyContext(const NodeSource& node, std::vector<std::string>& problems) {
  Try(problems, [&] {
    PropertyContext pc(node);
    for (std::uint32_t tag : pc.Tags()) pc.ValueSize(TagId(tag));
  });
}

// Every row's cells readable, and the row index naming each row once.
void CheckTableContext(const NodeSource& node, std::vector<std::string>& problems) {
  Try(problems, [&] {
    TableContext table(node);
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
      table.Row(row);
      std::optional<std::size_t> indexed = table.FindRow(table.RowId(row));
      if (indexed != row)
        problems.push_back("TC row index does not point at row " + std::to_string(row) + " (node 0x" +
                           Hex(node.nid()) + ")");
    }
  });
}

void CheckBthClient(const HeapNode& heap, std::vector<std::string>& problems) {
  Try(problems, [&] { Bth(heap, heap.user_root()).ForEach([](auto, auto) {}); });
}

}  // namespace

std::vector<std::string> CheckNode(const NodeSource& node) {
  std::vector<std::string> problems;
  Try(problems, [&] {
    HeapNode heap(node);
    CheckHeapBlocks(heap, problems);
    if (!problems.empty()) return;
    switch (heap.client()) {
      case HeapClient::kPropertyContext: CheckPropertyContext(node, problems); break;
      case HeapClient::kBTree: CheckBthClient(heap, problems); break;
      case HeapClient::kTableContext: CheckTableContext(node, problems); break;
    }
  });
  return problems;
}

}  // namespace pst::ltp
