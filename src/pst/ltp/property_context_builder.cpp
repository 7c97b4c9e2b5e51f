// PropertyContextBuilder: writes a PC (see pc_format.h).

#include <algorithm>

#include "pst/ltp/bth_builder.h"
#include "pst/ltp/bytes_stream.h"
#include "pst/ltp/heap_builder.h"
#include "pst/ltp/le_bytes.h"
#include "pst/ltp/pc_format.h"

namespace pst::ltp {

struct PropertyContextBuilder::Impl {
  struct Entry {
    std::uint16_t id = 0;
    std::uint32_t tag = 0;
    std::vector<std::byte> bytes;
    std::unique_ptr<ValueStream> stream;  // set for a large value copied as it is written
  };

  // dwValueHnid for an entry; values too large for the heap become subnodes.
  std::uint32_t Place(Entry& entry, HeapBuilder& heap, NodeContent& content) {
    PropType type = TagType(entry.tag);
    if (!entry.stream && IsStoredInline(type)) return InlineRaw(entry.bytes);
    if (!entry.stream && entry.bytes.empty()) return 0;  // as Outlook writes empty values
    if (!entry.stream && entry.bytes.size() <= kMaxHeapItemSize) return heap.Allocate(entry.bytes);
    std::uint32_t nid = (++subnode_count << 5) | kSubnodeNidType;
    SubnodeContent subnode{nid, {}};
    // Handed over as a stream: cut into blocks as they are written, not copied
    // into block-sized pieces first (Build is called once).
    subnode.content.stream = entry.stream ? std::move(entry.stream)
                                          : std::make_unique<BytesStream>(std::move(entry.bytes));
    content.subnodes.push_back(std::move(subnode));
    return nid;
  }

  // Where the entry of `id` is or would go.
  template <class Entries>
  static auto Find(Entries& entries, std::uint16_t id) {
    return std::lower_bound(entries.begin(), entries.end(), id,
                            [](const Entry& entry, std::uint16_t key) { return entry.id < key; });
  }

  // Inserts or replaces the entry of its id.
  void Put(Entry entry) {
    auto at = Find(entries, entry.id);
    if (at != entries.end() && at->id == entry.id)
      *at = std::move(entry);
    else
      entries.insert(at, std::move(entry));
  }

  FileFormat format;
  std::vector<Entry> entries;  // by id: a message's few dozen values, set once each
  std::uint32_t subnode_count = 0;
};

PropertyContextBuilder::PropertyContextBuilder(FileFormat format) : impl_(std::make_unique<Impl>()) {
  impl_->format = format;
  impl_->entries.reserve(kTypicalPropertyCount);
}
PropertyContextBuilder::~PropertyContextBuilder() = default;
PropertyContextBuilder::PropertyContextBuilder(PropertyContextBuilder&&) noexcept = default;
PropertyContextBuilder& PropertyContextBuilder::operator=(PropertyContextBuilder&&) noexcept = default;

void PropertyContextBuilder::Set(PropertyValue value) {
  std::uint32_t tag = value.tag();
  impl_->Put(Impl::Entry{TagId(tag), tag, std::move(value).TakeBytes(), nullptr});
}

void PropertyContextBuilder::SetStream(std::uint32_t tag, std::unique_ptr<ValueStream> stream) {
  if (stream->size() <= kMaxHeapItemSize) {
    Set(PropertyValue(tag, ReadAll(*stream)));
    return;
  }
  impl_->Put(Impl::Entry{TagId(tag), tag, {}, std::move(stream)});
}

void PropertyContextBuilder::Remove(std::uint16_t id) {
  auto at = Impl::Find(impl_->entries, id);
  if (at != impl_->entries.end() && at->id == id) impl_->entries.erase(at);
}

bool PropertyContextBuilder::Has(std::uint16_t id) const {
  const auto& entries = impl_->entries;
  auto at = Impl::Find(entries, id);
  return at != entries.end() && at->id == id;
}

NodeContent PropertyContextBuilder::Build() {
  NodeContent content;
  HeapBuilder heap(impl_->format, HeapClient::kPropertyContext);
  BthBuilder bth(heap, kPcKeySize, kPcEntrySize, impl_->entries.size());
  bth.ReserveItems(heap);
  heap.set_user_root(bth.header());
  std::vector<std::byte> records;
  records.reserve(impl_->entries.size() * (kPcKeySize + kPcEntrySize));
  for (auto& entry : impl_->entries) {
    std::uint32_t raw = impl_->Place(entry, heap, content);
    AppendU16(records, entry.id);
    AppendU16(records, static_cast<std::uint16_t>(TagType(entry.tag)));
    AppendU32(records, raw);
  }
  bth.Fill(heap, records);
  content.blocks = heap.Finish();
  return content;
}

}  // namespace pst::ltp
