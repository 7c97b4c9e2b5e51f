#pragma once

// The node database layer of a PST file ([MS-PST] 2.2.2 NDB Layer): nodes
// found by id in the node B-tree, their data as trees of blocks, their
// subnodes, and the allocation of space, ids and blocks when writing.
//
// A Database is used by one thread at a time. Every failure is a pst::Error.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "pst/error.h"
#include "pst/format.h"
#include "pst/ndb/block_memory.h"
#include "pst/ndb/crc.h"  // messaging hashes passwords and names with ComputeCrc
#include "pst/ndb/prefetched_blocks.h"
#include "pst/temporary_names.h"

namespace pst::ndb {

using Nid = std::uint32_t;  // NID, [MS-PST] 2.2.2.1: 5-bit type, 27-bit index
using Bid = std::uint64_t;  // BID, [MS-PST] 2.2.2.2 (32 bits in ANSI files)

// NID_TYPE, [MS-PST] 2.2.2.1.
enum class NidType : std::uint8_t {
  kHid = 0x00,
  kInternal = 0x01,
  kNormalFolder = 0x02,
  kSearchFolder = 0x03,
  kNormalMessage = 0x04,
  kAttachment = 0x05,
  kSearchUpdateQueue = 0x06,
  kSearchCriteriaObject = 0x07,
  kAssocMessage = 0x08,
  kContentsTableIndex = 0x0A,
  kReceiveFolderTable = 0x0B,
  kOutgoingQueueTable = 0x0C,
  kHierarchyTable = 0x0D,
  kContentsTable = 0x0E,
  kAssocContentsTable = 0x0F,
  kSearchContentsTable = 0x10,
  kAttachmentTable = 0x11,
  kRecipientTable = 0x12,
  kSearchTableIndex = 0x13,
  kLtp = 0x1F,
};

constexpr NidType TypeOf(Nid nid) { return static_cast<NidType>(nid & 0x1F); }
constexpr std::uint32_t IndexOf(Nid nid) { return nid >> 5; }
constexpr Nid MakeNid(NidType type, std::uint32_t index) {
  return (index << 5) | static_cast<std::uint8_t>(type);
}

// Bytes of payload one data block holds: 8 KiB less the block trailer.
constexpr std::size_t MaxBlockPayload(Format format) {
  return format == Format::kUnicode ? 8192 - 16 : 8192 - 12;
}

// One entry of the node B-tree (NBTENTRY, [MS-PST] 2.2.2.7.7.4).
struct NodeEntry {
  Nid nid = 0;
  Bid data_bid = 0;     // bidData: a data block or an XBLOCK/XXBLOCK tree
  Bid subnode_bid = 0;  // bidSub: an SLBLOCK/SIBLOCK tree, 0 for none
  Nid parent_nid = 0;   // nidParent
  friend bool operator==(const NodeEntry&, const NodeEntry&) = default;
};

// One entry of a node's subnode tree (SLENTRY, [MS-PST] 2.2.2.8.3.3.1.1).
struct SubnodeEntry {
  Nid nid = 0;
  Bid data_bid = 0;
  Bid subnode_bid = 0;  // subnodes of the subnode, 0 for none
  friend bool operator==(const SubnodeEntry&, const SubnodeEntry&) = default;
};

class Database;
class File;
struct BlockEntry;

// A node's (or subnode's) data: one data block or an XBLOCK/XXBLOCK tree,
// seen both block by block (a heap-on-node page is one block) and as one
// byte stream. Blocks come back decoded, their trailers and CRCs checked.
// Borrows the Database, which must outlive it.
class DataTree {
 public:
  DataTree() = default;  // empty: no blocks, size 0

  std::size_t block_count() const { return blocks_.size(); }
  std::uint64_t size() const { return size_; }
  // The Database it was read from; null for an empty tree.
  const Database* database() const { return database_; }
  // The same tree read through `database`, another Database of the same file:
  // one of another thread.
  DataTree In(const Database& database) const;

  // The decoded payload of block `index`; Requires: index < block_count().
  std::vector<std::byte> ReadBlock(std::size_t index) const;
  // Reads `out.size()` bytes starting at `offset`; throws kCorrupt past size().
  void Read(std::uint64_t offset, std::span<std::byte> out) const;
  std::vector<std::byte> ReadAll() const;

  // Bytes its blocks take as stored (trailers and padding included).
  std::uint64_t stored_size() const;
  // Its blocks as a file of `encryption` stores them, read into `memory`,
  // checked and coded now, or why they could not be: a copy of the tree as
  // stored (WriteStoredData) into such a file given them writes them from
  // there, and reports that failure. Safe beside any other call on another
  // thread when the tree's file is open only for reading.
  PrefetchedBlocks PrefetchBlocks(BlockMemory& memory, Encryption encryption) const;

 private:
  friend class Database;
  friend class DataWriter;
  std::pair<Bid, std::uint32_t> block(std::size_t index) const {
    return {blocks_[index].bid, blocks_[index].size};
  }
  struct Block {
    Bid bid;
    std::uint64_t offset;  // of its first byte within the stream
    std::uint32_t size;
    std::uint64_t ib;  // where it lies in the file, so reads skip the BBT
  };
  // Blocks lying back to back on disk are fetched with one read of at most this.
  static constexpr std::uint64_t kMaxRunBytes = 1 << 20;
  // How many blocks from `first` lie back to back and fit `room` bytes whole.
  std::size_t WholeBlockRun(std::size_t first, std::size_t room) const;
  // Fetches a run of blocks with one read and hands each, with its stored
  // bytes, to `visit`.
  void VisitRun(
      std::size_t first, std::size_t count,
      const std::function<void(const BlockEntry&, std::span<const std::byte>)>& visit) const;
  // The entries of `count` blocks from `first`.
  void RunEntries(std::size_t first, std::size_t count, std::vector<BlockEntry>& entries) const;
  // Reads that run of blocks into `out`; returns the bytes read.
  std::size_t ReadRun(std::size_t first, std::size_t count, std::span<std::byte> out) const;
  const Database* database_ = nullptr;
  std::vector<Block> blocks_;
  std::uint64_t size_ = 0;
};

// Writes one data tree, block by block or as a stream, without holding more
// than one block and one XBLOCK's ids in memory. Either AddBlock or Append,
// not both. Borrows the Database, which must outlive it.
class DataWriter {
 public:
  explicit DataWriter(Database& database);
  ~DataWriter();
  DataWriter(const DataWriter&) = delete;
  DataWriter& operator=(const DataWriter&) = delete;

  // One block of exactly these bytes (a heap-on-node page).
  // Requires: bytes.size() <= MaxBlockPayload(format).
  void AddBlock(std::span<const std::byte> bytes);
  // `count` blocks of an existing tree of this Database from block `first`,
  // shared rather than written again (their reference counts go up):
  // rewriting a grown table then costs only its changed blocks. Requires:
  // nothing appended yet that is not a whole block; first + count <=
  // tree.block_count().
  void AddExistingBlocks(const DataTree& tree, std::size_t first, std::size_t count);
  // Stream bytes, cut into full blocks as they come.
  void Append(std::span<const std::byte> bytes);
  // Every block of `source`, another file's tree this one takes as stored
  // (see Database::WriteStoredData). Requires: nothing added yet. Returns a
  // source block's failure to be read or to pass its check, having given
  // back every block written for the tree: nothing is left to Finish.
  // Blocks prefetched for this file's encryption are written from there.
  std::optional<Error> AddStoredBlocks(const DataTree& source, PrefetchedBlocks prefetched);
  // Writes what is left and the XBLOCK/XXBLOCK levels; returns the tree's
  // root, owned by the caller (see Database). 0 when nothing was written.
  Bid Finish();

 private:
  struct State;
  Database& database_;
  std::unique_ptr<State> state_;
};

// What Database::WriteStoredData made: the new tree's root, owned by the
// caller, or the source's failure.
struct StoredCopy {
  Bid bid = 0;
  std::optional<Error> source_error;
};

// One open PST file at the node database level.
//
// Reading never writes: a file opened with Open is reopened for writing only
// when the first write is asked for.
//
// Block references: every Bid returned by a write call carries one reference
// (BBT cRef) owned by the caller. PutNode and WriteSubnodes take over the
// references in the entries they are given; to store a Bid that is already
// referenced somewhere else, call AddReference first. A replaced or deleted
// node gives its references back; a block whose count reaches zero is freed
// (with the blocks it points to) and its space is reused after the next Commit.
//
// Invariant: blocks and pages are written before the header that points at
// them, so a process killed between commits leaves the last committed state.
// Space freed or allocated since the last commit is not referenced by that
// state, so Rollback can drop every uncommitted write in memory alone.
class Database {
 public:
  // Opens an existing file read-only; checks the HEADER (magic, CRCs,
  // version, encryption). Throws kIo, kCorrupt or kUnsupported.
  static std::unique_ptr<Database> Open(const std::filesystem::path& path);
  // The same file open once more, with caches of its own: a Database is used
  // by one thread at a time, so another thread reading the file takes this.
  // Requires: !writable().
  std::unique_ptr<Database> OpenAgain() const;
  // Creates a new file (replacing one at the path) with an empty node and
  // block B-tree, the allocation maps and the density list, committed.
  static std::unique_ptr<Database> Create(const std::filesystem::path& path, Format format,
                                          Encryption encryption);
  // The same with no name yet (see File::CreateBeside, and for `names`
  // TemporaryNames); MoveTo gives it its name when it is complete.
  static std::unique_ptr<Database> CreateBeside(const std::filesystem::path& path, Format format,
                                                Encryption encryption,
                                                TemporaryNames* names = nullptr);

  ~Database();  // commits nothing: uncommitted writes are dropped
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  Format format() const;
  Encryption encryption() const;
  const std::filesystem::path& path() const;
  // Whether `path` names this file, by any name (same device and inode).
  bool IsSameFile(const std::filesystem::path& path) const;
  std::uint64_t file_size() const;
  // Whether the file is open for writing: created, or written to since opened.
  bool writable() const;

  // --- Reading ---
  std::optional<NodeEntry> FindNode(Nid nid) const;
  NodeEntry GetNode(Nid nid) const;  // throws kNotFound
  // Every node in NID order; the visitor may not write to this Database.
  void ForEachNode(const std::function<void(const NodeEntry&)>& visit) const;
  std::vector<NodeEntry> NodesOfType(NidType type) const;
  DataTree ReadData(Bid bid) const;  // bid 0: an empty tree
  // The entries of an SLBLOCK/SIBLOCK tree in NID order; bid 0: none.
  std::vector<SubnodeEntry> ReadSubnodes(Bid bid) const;
  std::optional<SubnodeEntry> FindSubnode(Bid subnode_bid, Nid nid) const;

  // --- Writing ---
  // Each may throw kLimit (an ANSI file at its size limit). After any throw,
  // Rollback (or drop the Database without committing): the file keeps its
  // last commit, and no half-made write reaches a later one.
  // A data tree from whole blocks, one per heap-on-node page.
  Bid WriteBlocks(std::span<const std::vector<std::byte>> blocks);
  // A data tree from a byte stream (see DataWriter for streams too big to hold).
  Bid WriteStream(std::span<const std::byte> bytes);
  // Whether this file takes `source`'s data blocks as they are stored:
  // another file of the same format (so blocks are cut and sized alike),
  // whose encoding either ignores a block's id or (high encryption, in a
  // Unicode file) lets a copy take an id that encodes alike.
  bool TakesStoredData(const Database& source) const;
  // A data tree of another file's blocks, copied as they are stored: each run
  // of them read from `source` straight into its place here and checked
  // there, each trailer's id and signature rewritten (and, where the two
  // files' encryption differs, each block's data coded again and its CRC
  // with it); never held whole. Requires: TakesStoredData of the tree's Database.
  // A source block that cannot be read or fails its check comes back as the
  // error, every block written for the tree given back (this file is then as
  // it was); this file's own failures throw, as any write's. Blocks
  // prefetched for this file's encryption are taken from there instead.
  StoredCopy WriteStoredData(const DataTree& source, PrefetchedBlocks prefetched = {});
  // An SLBLOCK (or SIBLOCK tree) holding `entries`, which need not be sorted;
  // returns 0 for no entries.
  Bid WriteSubnodes(std::span<const SubnodeEntry> entries);
  void AddReference(Bid bid);
  void ReleaseReference(Bid bid);
  // Inserts or replaces the node with entry.nid. A Bid equal to the one the
  // node already holds is kept as it is (no reference taken or given back).
  void PutNode(const NodeEntry& entry);
  void DeleteNode(Nid nid);  // throws kNotFound
  // A fresh NID of the type from the header's counters (rgnid).
  Nid AllocateNid(NidType type);
  // Makes every write so far durable: blocks and B-tree pages first, then a
  // header pointing at the new trees with the maps marked not valid, then the
  // allocation maps and density list, then the header marking them valid.
  // Each step reaches the disk before the next is written, so a power loss
  // leaves the last commit or this one.
  void Commit();
  // Waits until the disk holds every commit so far.
  void Sync();
  // Commits, then gives the file the name `target` in the
  // same folder (over a file there only with `replace`), durably. Throws
  // when the disk does not hold its last commit, having removed the file,
  // or kIo when the name cannot be taken, and the file keeps the one it had.
  void MoveTo(const std::filesystem::path& target, bool replace);
  // Why the file takes no more data, if it does not: a write or sync of it
  // failed (a full disk, say), and every later write throws that at once,
  // or it reached its format's size limit (kLimit), and takes only what fits
  // its free space. What was committed before stands.
  std::optional<Error> refusal();
  // Removes the file's name: for a new file that is not wanted after all.
  void Unlink();
  // Forgets every write since the last Commit (or since opening): the trees,
  // counters, allocation and buffered bytes are as the file's last commit left them.
  void Rollback();
  bool has_changes() const;
  // Bytes of blocks and pages written since the last Commit.
  std::uint64_t uncommitted_bytes() const;
  // Whether small blocks written from now on stay in the block cache (they
  // do unless told otherwise): a folder's nodes are read back by its next
  // change; a copied message's, written once, would only push those out.
  void set_caches_written_blocks(bool caches);

  // --- Checking ---
  // Walks the whole structure and returns one line per problem found: header
  // CRCs, B-tree pages (CRC, order, levels), block trailers and CRCs, reference
  // counts against references, allocation maps against what is allocated, and
  // the density list. Empty when the file is sound. Throws only on kIo.
  // With `report_waste`, space allocated but used by nothing counts too:
  // Outlook leaves some behind, files this engine writes have none.
  std::vector<std::string> Check(bool report_waste = false) const;

  struct Impl;

 private:
  explicit Database(std::unique_ptr<Impl> impl);
  static std::unique_ptr<Database> CreateIn(std::unique_ptr<File> file, Format format,
                                            Encryption encryption);
  static std::unique_ptr<Database> OpenFile(std::unique_ptr<File> file);
  friend class DataTree;
  friend class DataWriter;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pst::ndb
