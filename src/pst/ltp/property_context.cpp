// PropertyContext: reads a PC (see pc_format.h).

#include <algorithm>

#include "pst/ltp/bth.h"
#include "pst/ltp/bytes_stream.h"
#include "pst/ltp/heap_node.h"
#include "pst/ltp/pc_format.h"

namespace pst::ltp {

// Decodes every PC record once at construction and keeps them with the heap; lookups binary search
// the records, and value bytes are read from the heap only when asked for.
struct PropertyContext::Impl {
  struct Record {
    std::uint16_t id;
    PropType type;
    std::uint32_t raw;  // dwValueHnid
  };

  explicit Impl(const NodeSource& node) : heap(node) {
    // The client signature and BTH key and record sizes are checked before any record is decoded,
    // so a heap of another kind is rejected through Fail.
    if (heap.client() != HeapClient::kPropertyContext) heap.Fail("heap is not a property context");
    Bth bth(heap, heap.user_root());
    if (bth.key_size() != kPcKeySize || bth.entry_size() != kPcEntrySize)
      heap.Fail("property context BTH has the wrong key or record size");
    records.reserve(kTypicalPropertyCount);
    // Find's binary search needs records ascending by id, so this relies on ForEach visiting keys
    // in that order.
    bth.ForEach([&](std::span<const std::byte> key, std::span<const std::byte> data) {
      ByteReader record = heap.Reader(data, "PC record");
      records.push_back({heap.Reader(key, "PC key").U16(0), static_cast<PropType>(record.U16(0)), record.U32(2)});
    });
  }

  const Record* Find(std::uint16_t id) const {
    auto it = std::lower_bound(records.begin(), records.end(), id,
                               [](const Record& r, std::uint16_t key) { return r.id < key; });
    // A missing id gives nullptr; if an id were stored twice, lower_bound would return the first.
    return it != records.end() && it->id == id ? &*it : nullptr;
  }

  PropertyValue Read(const Record& record) const {
    std::uint32_t tag = MakeTag(record.id, record.type);
    // Inline types are rebuilt from the 4 raw bytes; any other type resolves dwValueHnid through
    // the heap.
    if (IsStoredInline(record.type)) return {tag, InlineValue(record.type, record.raw)};
    return {tag, heap.ReadHnid(record.raw)};
  }

  HeapNode heap;
  std::vector<Record> records;  // sorted by id
};

PropertyContext::PropertyContext(const NodeSource& node) : impl_(std::make_unique<Impl>(node)) {}
PropertyContext::~PropertyContext() = default;

std::vector<std::uint32_t> PropertyContext::Tags() const {
  std::vector<std::uint32_t> tags;
  for (const Impl::Record& record : impl_->records) tags.push_back(MakeTag(record.id, record.type));
  return tags;
}

std::optional<PropertyValue> PropertyContext::Get(std::uint16_t id) const {
  const Impl::Record* record = impl_->Find(id);
  if (!record) return std::nullopt;
  return impl_->Read(*record);
}

std::vector<PropertyValue> PropertyContext::ReadAll() const {
  std::vector<PropertyValue> values;
  for (const Impl::Record& record : impl_->records) values.push_back(impl_->Read(record));
  return values;
}

std::optional<std::uint64_t> PropertyContext::ValueSize(std::uint16_t id) const {
  const Impl::Record* record = impl_->Find(id);
  if (!record) return std::nullopt;
  // An inline size comes from InlineValue, so kInt16 gives 2 and an unknown type gives 4.
  if (IsStoredInline(record->type)) return InlineValue(record->type, record->raw).size();
  return impl_->heap.HnidSize(record->raw);
}

std::optional<std::uint32_t> PropertyContext::ValueSubnode(std::uint16_t id) const {
  const Impl::Record* record = impl_->Find(id);
  // Only a value held outside the heap has a subnode: inline values, a zero dwValueHnid and HIDs
  // all give nullopt.
  if (!record || IsStoredInline(record->type) || record->raw == 0 || IsHid(record->raw))
    return std::nullopt;
  return record->raw;
}

std::unique_ptr<ValueStream> PropertyContext::OpenValue(std::uint16_t id) const {
  const Impl::Record* record = impl_->Find(id);
  // A missing id gives nullptr here, not nullopt; inline values are served from an in-memory
  // stream of their bytes.
  if (!record) return nullptr;
  if (IsStoredInline(record->type))
    return std::make_unique<BytesStream>(InlineValue(record->type, record->raw));
  return impl_->heap.OpenHnid(record->raw);
}

}  // namespace pst::ltp
