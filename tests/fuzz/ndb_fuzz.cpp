// libFuzzer target over the NDB parsers: the first byte picks a parser, the
// rest is its input. Anything but a pst::Error escaping, a crash, a hang or
// a sanitizer report is a finding. Built only with -DPSTSPLIT_FUZZ=ON.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "pst/error.h"
#include "pst/ndb/block_trailer.h"
#include "pst/ndb/btree_page.h"
#include "pst/ndb/density_list.h"
#include "pst/ndb/header.h"
#include "pst/ndb/ndb.h"
#include "pst/ndb/subnode_block.h"
#include "pst/ndb/xblock.h"

namespace pst::ndb {
namespace {

// The input as a file of its own, for the cases that open one.
std::filesystem::path SaveInput(std::span<const std::byte> bytes) {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("ndb_fuzz_" + std::to_string(getpid()) + ".pst");
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  return path;
}

// A whole file: open, walk every node, read all data and subnodes, check.
void FuzzWholeFile(std::span<const std::byte> bytes) {
  const auto path = SaveInput(bytes);
  const auto db = Database::Open(path);
  db->ForEachNode([&](const NodeEntry& node) {
    db->ReadData(node.data_bid).ReadAll();
    for (const SubnodeEntry& sub : db->ReadSubnodes(node.subnode_bid)) {
      db->ReadData(sub.data_bid).ReadAll();
    }
  });
  db->Check(true);
}

// A whole file written into: a node added, the first one deleted, committed.
void FuzzWriting(std::span<const std::byte> bytes) {
  const auto path = SaveInput(bytes);
  const auto db = Database::Open(path);
  std::optional<Nid> first;
  db->ForEachNode([&](const NodeEntry& node) {
    if (!first) first = node.nid;
  });
  const std::byte data[100] = {};
  db->PutNode({MakeNid(NidType::kNormalMessage, 0x7FFFFFF), db->WriteStream(data), 0, 0});
  if (first) db->DeleteNode(*first);
  db->Commit();
  db->Check(true);
}

void FuzzPage(std::span<const std::byte> bytes, const Layout& layout, PageType type) {
  if (bytes.size() < kPageSize) return;
  ParseBTreePage(layout, bytes.first(kPageSize), type, BlockRef{0, kFirstAMapOffset});
}

void Fuzz(std::uint8_t selector, std::span<const std::byte> bytes) {
  const Layout& layout = (selector & 1) ? kUnicodeLayout : kAnsiLayout;
  switch ((selector >> 1) % 8) {
    case 0:
      FuzzWholeFile(bytes);
      return;
    case 1:
      ParseHeader(bytes);
      return;
    case 2:
      FuzzPage(bytes, layout, (selector & 0x80) ? PageType::kNodeBTree : PageType::kBlockBTree);
      return;
    case 3:
      ParseXBlock(layout, bytes, 2);
      return;
    case 4:
      ParseSubnodeBlock(layout, bytes, 2);
      return;
    case 5:
      if (bytes.size() >= kPageSize) ParseDensityList(layout, bytes.first(kPageSize));
      return;
    case 6:
      if (bytes.size() >= 2) {
        const auto size = static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes[0]) |
                                                     std::to_integer<unsigned>(bytes[1]) << 8);
        CheckBlock(layout, bytes.subspan(2), 4, kFirstAMapOffset, size);
      }
      return;
    case 7:
      FuzzWriting(bytes);
      return;
  }
}

}  // namespace
}  // namespace pst::ndb

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  try {
    pst::ndb::Fuzz(data[0], std::as_bytes(std::span(data + 1, size - 1)));
  } catch (const pst::Error&) {
    // The expected answer to bad input.
  }
  return 0;
}
