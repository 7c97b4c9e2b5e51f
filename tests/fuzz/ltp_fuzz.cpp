// libFuzzer target over the LTP readers: heap-on-node, BTH, property and table
// contexts, value streams and the node check. Input: one byte choosing the
// format, then blocks each led by a 2-byte little-endian length; what is left
// becomes subnode 0x3F. Anything but a pst::Error escaping, a crash, a hang or a
// sanitizer report is a finding. Built only with -DPSTSPLIT_FUZZ=ON.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "pst/ltp/ltp.h"

namespace {

using pst::ltp::FileFormat;

pst::ltp::NodeContent Split(const std::uint8_t* data, std::size_t size, FileFormat format) {
  pst::ltp::NodeContent content;
  std::size_t at = 0;
  while (at + 2 <= size && content.blocks.size() < 64) {
    std::size_t length = std::min<std::size_t>(data[at] | data[at + 1] << 8, pst::ltp::MaxBlockData(format));
    at += 2;
    if (length > size - at) break;
    auto first = reinterpret_cast<const std::byte*>(data + at);
    content.blocks.emplace_back(first, first + length);
    at += length;
  }
  auto rest = reinterpret_cast<const std::byte*>(data + at);
  pst::ltp::NodeContent subnode;
  subnode.blocks.emplace_back(rest, rest + (size - at));
  content.subnodes.push_back({0x3F, std::move(subnode)});
  return content;
}

void ReadEverything(const pst::ltp::NodeSource& node) {
  try {
    pst::ltp::PropertyContext pc(node);
    pc.ReadAll();
    for (std::uint32_t tag : pc.Tags())
      if (auto stream = pc.OpenValue(pst::ltp::TagId(tag))) {
        std::byte piece[512];
        while (stream->Read(piece) != 0) {
        }
      }
  } catch (const pst::Error&) {
    // Damaged input is expected; only a crash or a hang is a finding.
  }
  try {
    pst::ltp::TableContext table(node);
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
      table.Row(row);
      table.FindRow(table.RowId(row));
    }
  } catch (const pst::Error&) {
    // As above.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  FileFormat format = data[0] & 1 ? FileFormat::kUnicode : FileFormat::kAnsi;
  pst::ltp::MemoryNode node(Split(data + 1, size - 1, format), format, 0x21);
  ReadEverything(node);
  pst::ltp::CheckNode(node);
  return 0;
}
