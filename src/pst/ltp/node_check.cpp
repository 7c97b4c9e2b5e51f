// CheckNode: the structural check of a node's heap and the context on it.
// Reads everything the node holds through the checking readers and turns each
// failure into a line of text.

#include <functional>

#include "pst/ltp/bth.h"
#include "pst/ltp/heap_node.h"

namespace pst::ltp {
namespace {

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
      case HeapClient::kTableContext: break;
    }
  });
  return problems;
}

}  // namespace pst::ltp
