#include <algorithm>
#include <utility>

#include "pst/ndb/block_trailer.h"
#include "pst/ndb/checker.h"
#include "pst/ndb/data_encoding.h"
#include "pst/ndb/database_impl.h"
#include "pst/ndb/density_list.h"
#include "pst/ndb/ndb.h"
#include "pst/ndb/subnode_block.h"
#include "pst/ndb/xblock.h"

namespace pst::ndb {
namespace {

// Subnode trees are at most an SIBLOCK over SLBLOCKs, but a subnode's own
// subnodes nest again; a damaged file must not recurse without end.
constexpr int kMaxReleaseDepth = 64;

// Written blocks up to this size stay in the block cache: a folder's small
// nodes are read back by the next change to the folder.
constexpr std::size_t kKeptBlockSize = 1024;

// rgnid of a new file as Outlook writes it: the last index used per NID type.
void SetNewNidCounters(Header& header) {
  header.nid_counters.fill(0x400);
  header.nid_counters[static_cast<std::size_t>(NidType::kSearchFolder)] = 0x4000;
  header.nid_counters[static_cast<std::size_t>(NidType::kNormalMessage)] = 0x10000;
  header.nid_counters[static_cast<std::size_t>(NidType::kAssocMessage)] = 0x8000;
}

}  // namespace

Database::Impl::Impl(std::unique_ptr<File> file_in, Header header_in)
    : file(std::move(file_in)),
      layout(LayoutOf(header_in.format)),
      header(std::move(header_in)),
      committed(header),
      nbt(*this, layout, header.root.nbt),
      bbt(*this, layout, header.root.bbt) {}

std::shared_ptr<const BTreePage> Database::Impl::ReadPage(PageType type, const BlockRef& ref) {
  if (auto cached = pages.Get(ref.ib); cached && cached->type == type && cached->bid == ref.bid) {
    return std::shared_ptr<const BTreePage>(cached, &cached->page);
  }
  if (ref.ib % kPageSize != 0 || ref.ib < kFirstAMapOffset) {
    throw Error(ErrorKind::kCorrupt, std::string(PageTypeName(type)) + " offset is not a page",
                At{.offset = ref.ib, .bid = ref.bid});
  }
  const auto bytes = file->View(ref.ib, kPageSize, PageTypeName(type));
  auto cached = std::make_shared<CachedPage>(
      CachedPage{type, ref.bid, ParseBTreePage(layout, bytes, type, ref)});
  pages.Put(ref.ib, cached);
  return std::shared_ptr<const BTreePage>(cached, &cached->page);
}

BlockRef Database::Impl::WritePage(PageType type, const BTreePage& page) {
  EnsureWritable();
  const BlockRef ref{header.next_page_bid++, allocator->Allocate(kPageSize, kPageSize)};
  uncommitted_bytes += kPageSize;
  file->Write(ref.ib, SerializeBTreePage(layout, page, type, ref.bid, ref.ib));
  // The next lookup after a commit walks the pages just written: kept, they
  // are not read back from the file.
  pages.Put(ref.ib, std::make_shared<CachedPage>(CachedPage{type, ref.bid, page}));
  return ref;
}

void Database::Impl::RetirePage(std::uint64_t ib) {
  EnsureWritable();
  allocator->Free(ib, kPageSize);
}

BlockEntry Database::Impl::FindBlock(Bid bid) {
  auto entry = bbt.Find(Normalize(bid));
  if (!entry) {
    throw Error(ErrorKind::kCorrupt, "a referenced block is missing from the block B-tree",
                At{.bid = bid, .structure = "BBT"});
  }
  return *entry;
}

void Database::Impl::RequirePlausible(const BlockEntry& entry) const {
  if (entry.ib % kBlockAlignment != 0 || entry.size > layout.max_payload()) {
    throw Error(ErrorKind::kCorrupt, "BBTENTRY has an impossible offset or cb",
                At{.offset = entry.ib, .bid = entry.bid, .structure = "BBT"});
  }
}

std::vector<std::byte> Database::Impl::ReadStoredBlock(const BlockEntry& entry) {
  RequirePlausible(entry);
  // Checked where it was read; only the data bytes get an allocation.
  const auto stored = file->View(entry.ib, BlockDiskSize(layout, entry.size), "block");
  const auto data = CheckBlock(layout, stored, entry.bid, entry.ib, entry.size);
  return std::vector<std::byte>(data.begin(), data.end());
}

std::shared_ptr<const std::vector<std::byte>> Database::Impl::ReadDataBlock(Bid bid) {
  if (auto cached = blocks.Get(Normalize(bid))) return cached;
  return ReadDataBlock(FindBlock(bid));
}

std::shared_ptr<const std::vector<std::byte>> Database::Impl::ReadDataBlock(
    const BlockEntry& entry) {
  if (auto cached = blocks.Get(entry.bid)) return cached;
  auto data = ReadStoredBlock(entry);
  if (!IsInternal(entry.bid)) Decode(data, entry.bid);
  auto shared = std::make_shared<const std::vector<std::byte>>(std::move(data));
  blocks.Put(entry.bid, shared);
  return shared;
}

void Database::Impl::ReadDataBlockInto(const BlockEntry& entry, std::span<std::byte> out) {
  if (entry.size != out.size())
    throw Error(ErrorKind::kCorrupt, "a data block's size changed", At{.bid = entry.bid});
  if (auto cached = blocks.Get(entry.bid)) {
    std::copy(cached->begin(), cached->end(), out.begin());
    return;
  }
  RequirePlausible(entry);
  const auto stored = file->View(entry.ib, BlockDiskSize(layout, entry.size), "block");
  CopyPayload(entry, stored, out);
}

void Database::Impl::CopyPayload(const BlockEntry& entry, std::span<const std::byte> stored,
                                 std::span<std::byte> out) const {
  const auto data = CheckBlock(layout, stored, entry.bid, entry.ib, entry.size);
  CopyCoded(Coding::kDecode, data, out.data(), entry.bid);
}

void Database::Impl::AppendPayload(const BlockEntry& entry, std::span<const std::byte> stored,
                                   std::vector<std::byte>& out) const {
  const std::size_t at = out.size();
  out.resize(at + entry.size);
  CopyPayload(entry, stored, std::span(out).subspan(at));
}

void Database::Impl::Decode(std::span<std::byte> bytes, Bid bid) const {
  DecodeData(header.encryption, bytes, bid);
}

void Database::Impl::CopyCoded(Coding coding, std::span<const std::byte> from, std::byte* to,
                               Bid bid) const {
  if (IsInternal(bid))
    std::copy(from.begin(), from.end(), to);
  else
    CodeData(header.encryption, coding, from, to, bid);
}

void Database::Impl::EnsureWritable() {
  // After a failed write nothing reaches the file: every write fails at
  // once. A file at its size limit still takes what fits its free space.
  if (refusal && refusal->kind() != ErrorKind::kLimit) throw *refusal;
  if (allocator) return;
  file->ReopenForWriting();
  allocator = std::make_unique<Allocator>(*file, layout);
  if (header.root.amap_valid == kAMapValid) {
    allocator->Load(header.root);
  } else {
    // A writer stopped mid-commit, or an old writer: the maps cannot be trusted.
    allocator->Rebuild(header.root, UsedSpace(*this));
    changed = true;
  }
}

Bid Database::Impl::NextBlockBid(bool internal) {
  const Bid bid = header.next_block_bid;
  if (layout.id_size == 4 && bid + 4 > 0xFFFFFFFF) {
    refusal = Error(ErrorKind::kLimit, "the ANSI PST file has run out of block ids");
    throw *refusal;
  }
  header.next_block_bid += 4;
  return internal ? bid | kInternalBit : bid;
}

Bid Database::Impl::WriteBlock(std::span<const std::byte> payload, bool internal) {
  EnsureWritable();
  changed = true;
  const Bid bid = NextBlockBid(internal);
  const std::uint64_t ib =
      allocator->Allocate(BlockDiskSize(layout, payload.size()), kBlockAlignment);
  // Built in the write buffer itself: encoded on its way there, sealed there.
  const std::span<std::byte> stored = file->Place(ib, BlockDiskSize(layout, payload.size()));
  CopyCoded(Coding::kEncode, payload, stored.data(), bid);
  SealBlockInPlace(layout, stored, payload.size(), bid, ib);
  uncommitted_bytes += stored.size();
  bbt.Put(BlockEntry{bid, ib, static_cast<std::uint16_t>(payload.size()), 1});
  if (caches_written_blocks && payload.size() <= kKeptBlockSize)
    blocks.Put(bid, std::make_shared<const std::vector<std::byte>>(payload.begin(), payload.end()));
  return bid;
}

void Database::Impl::Release(Bid bid, int depth) {
  if (bid == 0) return;
  if (depth > kMaxReleaseDepth) {
    throw Error(ErrorKind::kCorrupt, "subnode trees nest too deeply", At{.bid = bid});
  }
  BlockEntry entry = FindBlock(bid);
  changed = true;
  if (entry.ref_count > 1) {
    --entry.ref_count;
    bbt.Put(entry);
    return;
  }
  if (IsInternal(entry.bid)) {
    const auto data = ReadStoredBlock(entry);
    if (!data.empty() && std::to_integer<std::uint8_t>(data[0]) == kDataTreeBlockType) {
      for (Bid child : ParseXBlock(layout, data, entry.bid).children) Release(child, depth + 1);
    } else {
      const SubnodeBlock block = ParseSubnodeBlock(layout, data, entry.bid);
      for (const SubnodeEntry& sub : block.entries) {
        Release(sub.data_bid, depth + 1);
        Release(sub.subnode_bid, depth + 1);
      }
      for (const SubnodeChild& child : block.children) Release(child.bid, depth + 1);
    }
  }
  bbt.Erase(entry.bid);
  allocator->Free(entry.ib, BlockDiskSize(layout, entry.size));
}

// --- Database ---

Database::Database(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Database::~Database() = default;

std::unique_ptr<Database> Database::Open(const std::filesystem::path& path) {
  return OpenFile(File::OpenForReading(path));
}

std::unique_ptr<Database> Database::OpenAgain() const {
  auto again = OpenFile(impl_->file->OpenAgain());
  again->impl_->pages.set_capacity(Impl::kReaderCachedPages);
  again->impl_->blocks.set_capacity(Impl::kReaderCachedBlocks);
  return again;
}

std::unique_ptr<Database> Database::OpenFile(std::unique_ptr<File> file) {
  const std::size_t available =
      static_cast<std::size_t>(std::min<std::uint64_t>(file->size(), kUnicodeLayout.header_size));
  Header header = ParseHeader(file->Read(0, available));
  if (header.root.file_eof > file->size()) {
    throw Error(ErrorKind::kCorrupt,
                "the file is truncated: ROOT ibFileEof " + Hex(header.root.file_eof) +
                    " is past its end " + Hex(file->size()),
                At{.structure = "HEADER"});
  }
  return std::unique_ptr<Database>(
      new Database(std::make_unique<Impl>(std::move(file), std::move(header))));
}

std::unique_ptr<Database> Database::Create(const std::filesystem::path& path, Format format,
                                           Encryption encryption) {
  return CreateIn(File::Create(path), format, encryption);
}

std::unique_ptr<Database> Database::CreateBeside(const std::filesystem::path& path, Format format,
                                                 Encryption encryption, TemporaryNames* names) {
  return CreateIn(File::CreateBeside(path, names), format, encryption);
}

std::unique_ptr<Database> Database::CreateIn(std::unique_ptr<File> file, Format format,
                                             Encryption encryption) {
  Header header = NewHeader(format, encryption);
  header.next_block_bid = 4;
  header.next_page_bid = 1;
  header.unique = 1;
  SetNewNidCounters(header);
  auto impl = std::make_unique<Impl>(std::move(file), std::move(header));
  impl->allocator = std::make_unique<Allocator>(*impl->file, impl->layout);
  impl->allocator->StartNew();
  const BTreePage empty;
  impl->header.root.nbt = impl->WritePage(PageType::kNodeBTree, empty);
  impl->header.root.bbt = impl->WritePage(PageType::kBlockBTree, empty);
  impl->nbt.Reset(impl->header.root.nbt);
  impl->bbt.Reset(impl->header.root.bbt);
  impl->changed = true;
  auto database = std::unique_ptr<Database>(new Database(std::move(impl)));
  database->Commit();
  return database;
}

Format Database::format() const { return impl_->header.format; }
Encryption Database::encryption() const { return impl_->header.encryption; }
const std::filesystem::path& Database::path() const { return impl_->file->path(); }
bool Database::IsSameFile(const std::filesystem::path& path) const {
  return impl_->file->IsSameFile(path);
}
std::uint64_t Database::file_size() const { return impl_->file->size(); }
bool Database::writable() const { return impl_->file->writable(); }

std::optional<NodeEntry> Database::FindNode(Nid nid) const { return impl_->nbt.Find(nid); }

NodeEntry Database::GetNode(Nid nid) const {
  auto entry = FindNode(nid);
  if (!entry) throw Error(ErrorKind::kNotFound, "the node is not in the file", At{.nid = nid});
  return *entry;
}

void Database::ForEachNode(const std::function<void(const NodeEntry&)>& visit) const {
  impl_->nbt.ForEach(visit);
}

std::vector<NodeEntry> Database::NodesOfType(NidType type) const {
  std::vector<NodeEntry> nodes;
  ForEachNode([&](const NodeEntry& node) {
    if (TypeOf(node.nid) == type) nodes.push_back(node);
  });
  return nodes;
}

std::vector<SubnodeEntry> Database::ReadSubnodes(Bid bid) const {
  std::vector<SubnodeEntry> entries;
  if (bid == 0) return entries;
  const auto top = impl_->ReadDataBlock(bid);
  const SubnodeBlock block = ParseSubnodeBlock(impl_->layout, *top, bid);
  if (block.level == 0) return block.entries;
  for (const SubnodeChild& child : block.children) {
    const auto data = impl_->ReadDataBlock(child.bid);
    SubnodeBlock leaf = ParseSubnodeBlock(impl_->layout, *data, child.bid);
    if (leaf.level != 0) {
      throw Error(ErrorKind::kCorrupt, "SIBLOCK entry does not point at an SLBLOCK",
                  At{.bid = child.bid, .structure = "SIBLOCK"});
    }
    entries.insert(entries.end(), leaf.entries.begin(), leaf.entries.end());
  }
  return entries;
}

std::optional<SubnodeEntry> Database::FindSubnode(Bid subnode_bid, Nid nid) const {
  if (subnode_bid == 0) return std::nullopt;
  const SubnodeBlock top =
      ParseSubnodeBlock(impl_->layout, *impl_->ReadDataBlock(subnode_bid), subnode_bid);
  const std::vector<SubnodeEntry>* entries = &top.entries;
  SubnodeBlock leaf;
  if (top.level == 1) {
    // The last SIENTRY whose lowest NID is not above the one sought.
    auto child = std::upper_bound(top.children.begin(), top.children.end(), nid,
                                  [](Nid n, const SubnodeChild& c) { return n < c.nid; });
    if (child == top.children.begin()) return std::nullopt;
    --child;
    leaf = ParseSubnodeBlock(impl_->layout, *impl_->ReadDataBlock(child->bid), child->bid);
    entries = &leaf.entries;
  }
  for (const SubnodeEntry& entry : *entries) {
    if (entry.nid == nid) return entry;
  }
  return std::nullopt;
}

Bid Database::WriteBlocks(std::span<const std::vector<std::byte>> blocks) {
  DataWriter writer(*this);
  for (const auto& block : blocks) writer.AddBlock(block);
  return writer.Finish();
}

Bid Database::WriteStream(std::span<const std::byte> bytes) {
  DataWriter writer(*this);
  writer.Append(bytes);
  return writer.Finish();
}

Bid Database::WriteSubnodes(std::span<const SubnodeEntry> entries) {
  if (entries.empty()) return 0;
  std::vector<SubnodeEntry> sorted(entries.begin(), entries.end());
  std::sort(sorted.begin(), sorted.end(),
            [](const SubnodeEntry& a, const SubnodeEntry& b) { return a.nid < b.nid; });
  const Layout& layout = impl_->layout;
  const std::size_t per_leaf = MaxSubnodeEntries(layout, 0);
  SubnodeBlock index{.level = 1};
  for (std::size_t first = 0; first < sorted.size(); first += per_leaf) {
    const std::size_t count = std::min(per_leaf, sorted.size() - first);
    SubnodeBlock leaf{.level = 0};
    leaf.entries.assign(sorted.begin() + static_cast<std::ptrdiff_t>(first),
                        sorted.begin() + static_cast<std::ptrdiff_t>(first + count));
    index.children.push_back(
        {leaf.entries.front().nid, impl_->WriteBlock(SerializeSubnodeBlock(layout, leaf), true)});
  }
  if (index.children.size() == 1) return index.children.front().bid;
  if (index.children.size() > MaxSubnodeEntries(layout, 1)) {
    throw Error(ErrorKind::kLimit, "too many subnodes for one node");
  }
  return impl_->WriteBlock(SerializeSubnodeBlock(layout, index), true);
}

void Database::AddReference(Bid bid) {
  impl_->EnsureWritable();
  BlockEntry entry = impl_->FindBlock(bid);
  if (entry.ref_count == 0xFFFF)
    throw Error(ErrorKind::kLimit, "BBTENTRY cRef is at its maximum", At{.bid = bid});
  ++entry.ref_count;
  impl_->bbt.Put(entry);
  impl_->changed = true;
}

void Database::ReleaseReference(Bid bid) {
  impl_->EnsureWritable();
  impl_->Release(bid, 0);
}

void Database::PutNode(const NodeEntry& entry) {
  impl_->EnsureWritable();
  const std::optional<NodeEntry> old = FindNode(entry.nid);
  impl_->nbt.Put(entry);
  impl_->changed = true;
  if (!old) return;
  if (old->data_bid != entry.data_bid) impl_->Release(old->data_bid, 0);
  if (old->subnode_bid != entry.subnode_bid) impl_->Release(old->subnode_bid, 0);
}

void Database::DeleteNode(Nid nid) {
  const NodeEntry old = GetNode(nid);
  impl_->EnsureWritable();
  impl_->nbt.Erase(nid);
  impl_->changed = true;
  impl_->Release(old.data_bid, 0);
  impl_->Release(old.subnode_bid, 0);
}

Nid Database::AllocateNid(NidType type) {
  auto& counter = impl_->header.nid_counters[static_cast<std::size_t>(type)];
  for (;;) {
    // rgnid holds the last index handed out, as in Outlook's files.
    if (counter + 1 >= (1u << 27))
      throw Error(ErrorKind::kLimit, "no node ids are left for this type");
    const Nid nid = MakeNid(type, ++counter);
    impl_->changed = true;
    if (!FindNode(nid)) return nid;
  }
}

bool Database::has_changes() const { return impl_->changed; }

void Database::Commit() {
  Impl& impl = *impl_;
  if (!impl.changed) return;
  impl.EnsureWritable();
  Root& root = impl.header.root;
  root.nbt = impl.nbt.Commit();
  root.bbt = impl.bbt.Commit();
  // Each header is written only once the disk holds what it points at; the
  // last one reaches the disk with the next commit's first step (or Sync):
  // until then the one before it stands, which is sound too.
  auto write_header = [&] {
    ++impl.header.unique;
    impl.file->Barrier();
    impl.file->Write(0, SerializeHeader(impl.header));
    impl.file->Flush();
  };
  // Invariant: blocks and pages reach the disk before the header that points
  // at them. The maps are rewritten in place, so while they change the header
  // says they are not valid: a process killed in between leaves maps that no
  // writer trusts (Outlook rebuilds them) rather than wrong ones.
  impl.file->Extend(impl.allocator->file_end());
  root.file_eof = impl.allocator->file_end();
  root.last_amap = impl.allocator->last_amap();
  root.amap_valid = 0;
  write_header();
  // The maps are overwritten in place: the header saying they are not valid
  // must be on the disk first.
  impl.file->Barrier();
  // The file now holds this state: a rollback from a failure below returns
  // to it, and rebuilds the maps it marks not valid.
  impl.committed = impl.header;
  // The old trees are unreachable now: their space may be reused.
  impl.allocator->ReleaseFreed();
  impl.allocator->WriteMaps();
  DensityList density;
  density.current_region = static_cast<std::uint32_t>(impl.allocator->current_region());
  for (const auto& [region, free] :
       impl.allocator->RegionsByFreeSpace(MaxDensityListEntries(impl.layout))) {
    density.entries.emplace_back(static_cast<std::uint32_t>(region),
                                 static_cast<std::uint32_t>(free));
  }
  impl.file->Write(kDensityListOffset,
                   SerializeDensityList(impl.layout, density, impl.header.next_page_bid++));
  root.amap_free = impl.allocator->free_bytes();
  root.pmap_free = 0;
  root.amap_valid = kAMapValid;
  write_header();
  // The header stands as the last commit only once it is written: a failure
  // before leaves the one above.
  impl.file->Drain();
  impl.committed = impl.header;
  impl.changed = false;
  impl.uncommitted_bytes = 0;
}

std::optional<Error> Database::refusal() {
  Impl& impl = *impl_;
  if (!impl.refusal && impl.allocator) impl.refusal = impl.allocator->size_limit();
  if (!impl.refusal) impl.refusal = impl.file->Failure();
  return impl.refusal;
}

void Database::Rollback() {
  Impl& impl = *impl_;
  refusal();  // kept across the allocator's reset
  if (!impl.changed) return;
  impl.header = impl.committed;
  impl.nbt.Reset(impl.header.root.nbt);
  impl.bbt.Reset(impl.header.root.bbt);
  // The maps on disk are the committed ones; the next write loads them again.
  impl.allocator.reset();
  impl.file->DropBuffered();
  // Pages and blocks cached since the commit may share offsets and ids with
  // ones the next writes make.
  impl.pages.Clear();
  impl.blocks.Clear();
  impl.changed = false;
  impl.uncommitted_bytes = 0;
}

std::uint64_t Database::uncommitted_bytes() const { return impl_->uncommitted_bytes; }

void Database::set_caches_written_blocks(bool caches) { impl_->caches_written_blocks = caches; }

void Database::Sync() {
  // Writes that failed were never committed (each commit waits for its own).
  if (impl_->file->writable()) impl_->file->SyncWritten();
}

void Database::MoveTo(const std::filesystem::path& target, bool replace) {
  Commit();  // nothing is left to commit after a failed write's rollback
  Impl& impl = *impl_;
  try {
    impl.file->SyncWritten();
    // What a write failure left on disk is the last commit only if its
    // header is there as written.
    const std::vector<std::byte> header = SerializeHeader(impl.committed);
    std::vector<std::byte> on_disk(header.size());
    impl.file->ReadWritten(0, on_disk);
    if (on_disk != header)
      throw Error(ErrorKind::kIo, "the disk does not hold what was written to " + target.string());
  } catch (const Error& error) {
    impl.file->Unlink();
    throw Error(error.kind(), std::string(error.what()) + "; the unfinished file was removed");
  }
  impl.file->MoveTo(target, replace);
}

void Database::Unlink() { impl_->file->Unlink(); }

}  // namespace pst::ndb
