#pragma once

// The state behind a Database; shared by the files that implement it.

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "pst/ndb/allocator.h"
#include "pst/ndb/btree.h"
#include "pst/ndb/data_encoding.h"
#include "pst/ndb/file.h"
#include "pst/ndb/header.h"
#include "pst/ndb/ndb.h"

namespace pst::ndb {

struct PrefetchedBlocks::Read {
  struct Run {
    std::span<std::byte> bytes;
    std::shared_ptr<const void> owner;  // keeps the bytes
  };
  std::vector<Run> runs;  // in tree order, as DataTree::WholeBlockRun cuts it
  Encryption encryption;  // as coded there
  std::optional<Error> error;
};

// A small least-recently-used map; keeps memory flat however big the file.
template <class Key, class Value>
class LruCache {
 public:
  explicit LruCache(std::size_t capacity) : capacity_(capacity) {}
  // Requires: nothing cached yet.
  void set_capacity(std::size_t capacity) { capacity_ = capacity; }
  std::shared_ptr<const Value> Get(const Key& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, found->second);
    return found->second->second;
  }
  void Put(const Key& key, std::shared_ptr<const Value> value) {
    Erase(key);
    order_.emplace_front(key, std::move(value));
    index_[key] = order_.begin();
    if (order_.size() > capacity_) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
  }
  void Clear() {
    index_.clear();
    order_.clear();
  }
  void Erase(const Key& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return;
    order_.erase(found->second);
    index_.erase(found);
  }

 private:
  using Item = std::pair<Key, std::shared_ptr<const Value>>;
  std::size_t capacity_;
  std::list<Item> order_;
  std::unordered_map<Key, typename std::list<Item>::iterator> index_;
};

constexpr Bid kInternalBit = 0x2;  // XBLOCK, XXBLOCK, SLBLOCK, SIBLOCK: never encoded
constexpr bool IsInternal(Bid bid) { return (bid & kInternalBit) != 0; }
// The lowest bit of a BID is reserved; lookups ignore it.
constexpr Bid Normalize(Bid bid) { return bid & ~Bid{1}; }

struct Database::Impl final : PageStore {
  Impl(std::unique_ptr<File> file, Header header);

  // PageStore
  std::shared_ptr<const BTreePage> ReadPage(PageType type, const BlockRef& ref) override;
  BlockRef WritePage(PageType type, const BTreePage& page) override;
  void RetirePage(std::uint64_t ib) override;

  // Reading
  BlockEntry FindBlock(Bid bid);
  // The block's stored bytes, trailer checked, not yet decoded.
  std::vector<std::byte> ReadStoredBlock(const BlockEntry& entry);
  // A block's payload, decoded unless internal. Cached.
  std::shared_ptr<const std::vector<std::byte>> ReadDataBlock(Bid bid);
  // The same for a block whose BBT entry is known.
  std::shared_ptr<const std::vector<std::byte>> ReadDataBlock(const BlockEntry& entry);
  // The same into `out` (exactly the payload's size), from the cache when there
  // and else not cached: a stream read once need not push out the heap pages.
  void ReadDataBlockInto(const BlockEntry& entry, std::span<std::byte> out);
  // Throws kCorrupt for a BBT entry no block can have.
  void RequirePlausible(const BlockEntry& entry) const;
  // Checks the stored block and puts its payload, decoded, into `out`.
  void CopyPayload(const BlockEntry& entry, std::span<const std::byte> stored,
                   std::span<std::byte> out) const;
  // The same appended to `out`.
  void AppendPayload(const BlockEntry& entry, std::span<const std::byte> stored,
                     std::vector<std::byte>& out) const;
  void Decode(std::span<std::byte> bytes, Bid bid) const;
  // Copies a block's payload from `from` to `to`, coded for the file's
  // encryption as `coding` says, unless the block is internal (never coded).
  void CopyCoded(Coding coding, std::span<const std::byte> from, std::byte* to, Bid bid) const;

  // Writing
  void EnsureWritable();
  Bid NextBlockBid(bool internal);
  Bid WriteBlock(std::span<const std::byte> payload, bool internal);
  // An id for a copy of a data block stored under `bid`: the next
  // id, or under high encryption the next that encodes alike.
  Bid NextStoredBlockBid(Bid bid);
  // Copies `run`, blocks lying back to back in `source`, as stored (see
  // Database::WriteStoredData); `moved` gets their entries here. The bytes
  // come from `read`, the run as stored read already (resealed there and
  // written from there, kept alive by `owner`), or else from `source`; on a
  // source failure the run's space is given back and the error returned.
  std::optional<Error> CopyStoredRun(const Impl& source, std::span<const BlockEntry> run,
                                     std::span<std::byte> read,
                                     const std::shared_ptr<const void>& owner,
                                     std::vector<BlockEntry>& moved);
  void Release(Bid bid, int depth);

  std::unique_ptr<File> file;
  const Layout& layout;
  Header header;
  Header committed;  // the header of the last commit, which Rollback returns to
  BTree<NodeEntry> nbt;
  BTree<BlockEntry> bbt;
  std::unique_ptr<Allocator> allocator;  // made when the first write comes
  struct CachedPage {
    PageType type;
    Bid bid;
    BTreePage page;
  };
  // By ib. Enough that a copy of a few gigabytes reads each page about once;
  // a page costs about a kilobyte. A Database opened again for a reading
  // thread keeps fewer: it reads each message once, and each such thread
  // has caches of its own.
  static constexpr std::size_t kCachedPages = 4096;
  static constexpr std::size_t kCachedBlocks = 256;
  static constexpr std::size_t kReaderCachedPages = 1024;
  static constexpr std::size_t kReaderCachedBlocks = 64;
  LruCache<std::uint64_t, CachedPage> pages{kCachedPages};
  LruCache<Bid, std::vector<std::byte>> blocks{kCachedBlocks};
  bool changed = false;
  // Why the file takes no more writes (see Database::refusal).
  std::optional<Error> refusal;
  std::uint64_t uncommitted_bytes = 0;
  bool caches_written_blocks = true;
};

}  // namespace pst::ndb
