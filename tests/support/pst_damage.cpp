/*
 * Damages PST files in place and reports how the checker, the reader and pstcopy cope with the
 * result. MakeDamageSource writes a small store and returns the node ids that the damage kinds aim
 * at. Each entry in kKinds then changes the file, either blindly through FileBytes and
 * RewriteHeader, or by editing nodes through a Database that Change commits once at the end.
 * DamageFindings runs pst::CheckFile, reads the whole folder tree through ReadTree and copies the
 * file with pstcopy, turning each disagreement into a line of text. The generator handed to each
 * kind picks every offset, bit and node, so one seed always gives the same damaged file.
 */
#include "support/pst_damage.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <set>

#include "pst/ltp/ltp.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "pst/ndb/header.h"
#include "pst/ndb/ndb.h"
#include "support/property_bytes.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;
using pst::Nid;
using pst::ndb::Database;
using pst::ndb::NidType;

pst::Property Text(std::uint32_t tag, std::u16string_view text) {
  return {tag, Utf16Bytes(text), {}};
}
pst::Property Int32(std::uint32_t tag, std::uint32_t value) { return {tag, Le32Bytes(value), {}}; }

pst::MessageContent Message(int index) {
  pst::MessageContent message;
  // Index 0, 1 and 2 give the suffixes "A", "B" and "C", so each message's subject, body and
  // recipient differ.
  const std::u16string n(1, static_cast<char16_t>(u'A' + index));
  message.properties = {Text(0x001A001F, u"IPM.Note"), Text(0x0037001F, u"Subject " + n),
                        Text(0x1000001F, u"Body " + n), Int32(0x0E070003, 1)};
  pst::Property named = Text(0x8001001F, u"named " + n);
  named.name = pst::PropertyName{{std::byte{1}}, std::nullopt, u"Keyword"};
  message.properties.push_back(named);
  message.recipients = {
      {Text(0x3001001F, u"To " + n), Int32(0x0C150003, 1), Text(0x3003001F, u"to@example.com")}};
  pst::AttachmentContent file;
  file.properties = {Text(0x3001001F, u"notes.txt"),
                     Text(0x3707001F, u"notes.txt"),
                     Text(0x3703001F, u".txt"),
                     Int32(0x37050003, 1),
                     {0x37010102, std::vector<std::byte>(300, std::byte{'x'}), {}}};
  message.attachments.push_back(std::move(file));
  // Only the first message gets a second attachment holding an embedded message. So
  // messages.front() has two attachments and the other messages have one.
  if (index == 0) {
    pst::AttachmentContent attached;
    attached.properties = {Text(0x3001001F, u"inner"), Int32(0x37050003, 5)};
    attached.embedded = std::make_unique<pst::MessageContent>();
    attached.embedded->properties = {Text(0x0037001F, u"Inner")};
    message.attachments.push_back(std::move(attached));
  }
  return message;
}

// Runs a change on the file's node database and commits it.
void Change(const fs::path& file, const std::function<void(Database&)>& change) {
  // Commit runs only after the change returns; if the change throws, Commit is skipped.
  auto database = Database::Open(file);
  change(*database);
  database->Commit();
}

// Gives node `nid` the data of node `from`, shared.
void ShareData(Database& database, Nid nid, Nid from) {
  auto entry = database.GetNode(nid);
  // The node keeps its own subnode_bid and takes only the other node's data block. AddReference
  // then counts the second owner of that block.
  entry.data_bid = database.GetNode(from).data_bid;
  database.AddReference(entry.data_bid);
  database.PutNode(entry);
}

// Rewrites the data of subnode `subnode` of node `nid` through `patch`.
void PatchSubnode(Database& database, Nid nid, Nid subnode,
                  const std::function<void(std::vector<std::byte>&)>& patch) {
  auto entry = database.GetNode(nid);
  auto entries = database.ReadSubnodes(entry.subnode_bid);
  for (auto& sub : entries) {
    // The new subnode block refers to them too.
    database.AddReference(sub.data_bid);
    if (sub.subnode_bid != 0) database.AddReference(sub.subnode_bid);
    // Every entry keeps its reference taken above, but only the matching subnode gets its data
    // rewritten.
    if (sub.nid != subnode) continue;
    auto bytes = database.ReadData(sub.data_bid).ReadAll();
    patch(bytes);
    // The patched subnode will point at a new block, so the reference just taken on its old data
    // block is given back.
    database.ReleaseReference(sub.data_bid);
    const std::vector<std::byte> page[] = {bytes};  // one heap page
    sub.data_bid = database.WriteBlocks(page);
  }
  // A new subnode block is written listing every entry, including the rewritten one. PutNode then
  // points the node at that block.
  entry.subnode_bid = database.WriteSubnodes(entries);
  database.PutNode(entry);
}

// Replaces `from` by `to` wherever it occurs.
void Replace(std::vector<std::byte>& bytes, std::span<const std::byte> from,
             std::span<const std::byte> to) {
  // Tries every start position where from still fits, and writes to.size() bytes at each match.
  // The callers in this file pass two 4-byte values.
  for (std::size_t at = 0; at + from.size() <= bytes.size(); ++at)
    if (std::memcmp(bytes.data() + at, from.data(), from.size()) == 0)
      std::memcpy(bytes.data() + at, to.data(), to.size());
}

void RewriteHeader(const fs::path& file, const std::function<void(pst::ndb::Header&)>& change) {
  std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
  // Only the start of the file is read and written back. SerializeHeader's output goes over offset
  // 0 and the rest of the file is untouched.
  std::vector<std::byte> bytes(564);
  stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  auto header = pst::ndb::ParseHeader(bytes);
  change(header);
  const auto written = pst::ndb::SerializeHeader(header);
  stream.seekp(0);
  stream.write(reinterpret_cast<const char*>(written.data()),
               static_cast<std::streamsize>(written.size()));
}

std::uint64_t Below(std::mt19937& random, std::uint64_t limit) {
  // Returns a value in [0, limit). A limit of 0 gives 0, because limit - 1 would wrap to the
  // largest uint64.
  return limit == 0 ? 0 : std::uniform_int_distribution<std::uint64_t>(0, limit - 1)(random);
}

// Reads and writes single places of a file: it may be a sparse file of terabytes.
class FileBytes {
 public:
  // size_ is taken once, here. Read and Write seek to single places, so a sparse file of terabytes
  // is never read whole.
  explicit FileBytes(const fs::path& file)
      : stream_(file, std::ios::in | std::ios::out | std::ios::binary),
        size_(fs::file_size(file)) {}
  std::uint64_t size() const { return size_; }
  std::vector<char> Read(std::uint64_t offset, std::size_t count) {
    std::vector<char> bytes(count);
    stream_.seekg(static_cast<std::streamoff>(offset));
    stream_.read(bytes.data(), static_cast<std::streamsize>(count));
    return bytes;
  }
  void Write(std::uint64_t offset, const std::vector<char>& bytes) {
    stream_.seekp(static_cast<std::streamoff>(offset));
    stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::fstream stream_;
  std::uint64_t size_;
};

// The blind kinds work in 512-byte pages counted from the start of the file.
constexpr std::size_t kPage = 512;

const DamageKind kKinds[] = {
    {"FlippedBytes",
     [](const fs::path& file, const DamageSource&, std::mt19937& random) {
       FileBytes bytes(file);
       // Between 1 and 8 bytes are flipped, each at an offset chosen on its own, so the same byte
       // may be hit twice.
       for (int i = 1 + static_cast<int>(Below(random, 8)); i > 0; --i) {
         const std::uint64_t at = Below(random, bytes.size());
         auto byte = bytes.Read(at, 1);
         // XOR with a value from 1 to 255 always changes the byte, since XOR with 0 would leave it
         // as it was.
         byte[0] = static_cast<char>(byte[0] ^ (1 + Below(random, 255)));
         bytes.Write(at, byte);
       }
     }},
    {"Truncated",
     [](const fs::path& file, const DamageSource&, std::mt19937& random) {
       // The new size lies in [0, size), so at least one byte is cut off. An empty file stays
       // empty.
       fs::resize_file(file, Below(random, fs::file_size(file)));
     }},
    {"ZeroedPage",
     [](const fs::path& file, const DamageSource&, std::mt19937& random) {
       FileBytes bytes(file);
       // The page index is below size / 512, so the page lies inside the file. A file under 512
       // bytes has no whole page, so its bytes are zeroed at offset 0 and it grows to 512.
       bytes.Write(Below(random, bytes.size() / kPage) * kPage, std::vector<char>(kPage, 0));
     }},
    {"DuplicatedPage",
     [](const fs::path& file, const DamageSource&, std::mt19937& random) {
       FileBytes bytes(file);
       const std::uint64_t pages = bytes.size() / kPage;
       // The source and target pages are drawn independently and may be the same page, which
       // leaves the file unchanged.
       const auto page = bytes.Read(Below(random, pages) * kPage, kPage);
       bytes.Write(Below(random, pages) * kPage, page);
     }},
    {"HeaderField",
     [](const fs::path& file, const DamageSource&, std::mt19937& random) {
       RewriteHeader(file, [&](pst::ndb::Header& header) {
         // One of these eight header fields has one of its low 32 bits flipped.
         std::uint64_t* fields[] = {&header.root.file_eof,  &header.root.last_amap,
                                    &header.root.amap_free, &header.root.nbt.ib,
                                    &header.root.bbt.ib,    &header.root.nbt.bid,
                                    &header.next_block_bid, &header.next_page_bid};
         *fields[Below(random, std::size(fields))] ^= std::uint64_t{1} << Below(random, 32);
       });
     }},
    {"NodesSwapped",
     [](const fs::path& file, const DamageSource& source, std::mt19937& random) {
       Change(file, [&](Database& database) {
         std::vector<pst::ndb::NodeEntry> nodes;
         database.ForEachNode([&](const auto& node) { nodes.push_back(node); });
         // Two random nodes, possibly the same one. Half the time a becomes the first message
         // instead, so message nodes are hit more often.
         auto a = nodes[Below(random, nodes.size())], b = nodes[Below(random, nodes.size())];
         if (Below(random, 2) == 0) a = database.GetNode(source.messages.front());
         // Both blocks gain a reference before the swap, after which each node points at the
         // other's data.
         database.AddReference(a.data_bid);
         database.AddReference(b.data_bid);
         std::swap(a.data_bid, b.data_bid);
         database.PutNode(a);
         database.PutNode(b);
       });
     }},
    {"FolderCycle",
     [](const fs::path& file, const DamageSource& source, std::mt19937&) {
       Change(file, [&](Database& database) {
         // The subfolder's hierarchy table lists the folder above it.
         using namespace pst::messaging;
         // Turns the subfolder's id into the id of its hierarchy table node.
         const Nid table = WithType(source.sub, NidType::kHierarchyTable);
         auto node = DatabaseNode::Open(database, table);
         auto rows = pst::ltp::TableContextBuilder::Load(pst::ltp::TableContext(*node),
                                                         ToLtpFormat(database.format()));
         // The opened node is released after its rows are loaded and before PutNodeContent writes
         // the table back.
         node.reset();
         // With the inbox listed as a child of its own child, the tree loops Inbox, Sub, Inbox.
         // ReadTree's seen set throws on that loop.
         rows.AddRow(source.inbox, {});
         PutNodeContent(database, table, source.sub, rows.Build());
       });
     }},
    {"FolderTablesShared",
     [](const fs::path& file, const DamageSource& source, std::mt19937&) {
       Change(file, [&](Database& database) {
         using pst::messaging::WithType;
         // Other's contents table now uses the inbox's table data, so Other, which holds no
         // messages, lists the inbox's.
         ShareData(database, WithType(source.other, NidType::kContentsTable),
                   WithType(source.inbox, NidType::kContentsTable));
       });
     }},
    {"MissingRowNode",
     [](const fs::path& file, const DamageSource& source, std::mt19937& random) {
       Change(file, [&](Database& database) {
         // The message node is deleted while the inbox's contents table keeps its row.
         database.DeleteNode(source.messages[Below(random, source.messages.size())]);
       });
     }},
    {"FolderNotPropertyContext",
     [](const fs::path& file, const DamageSource& source, std::mt19937&) {
       Change(file, [&](Database& database) {
         // The inbox node takes its hierarchy table's data, so the folder node holds a table.
         ShareData(database, source.inbox,
                   pst::messaging::WithType(source.inbox, NidType::kHierarchyTable));
       });
     }},
    {"MessageNotPropertyContext",
     [](const fs::path& file, const DamageSource& source, std::mt19937&) {
       Change(file, [&](Database& database) {
         // The last message node takes the inbox's contents table data.
         ShareData(database, source.messages.back(),
                   pst::messaging::WithType(source.inbox, NidType::kContentsTable));
       });
     }},
    {"DamagedNameMap",
     [](const fs::path& file, const DamageSource&, std::mt19937&) {
       Change(file, [&](Database& database) {
         // A string name whose text lies past the string stream.
         using namespace pst::messaging;
         auto node = DatabaseNode::Open(database, kNameToIdMapNid);
         pst::ltp::PropertyContextBuilder map(ToLtpFormat(database.format()));
         // Every existing value is copied into the builder, so the rewritten map differs only in
         // the one value set below.
         for (auto& value : pst::ltp::PropertyContext(*node).ReadAll()) map.Set(std::move(value));
         node.reset();
         // The first four bytes give where the name's text starts, far beyond anything in a store
         // this small.
         std::vector<std::byte> entry = Le32Bytes(0x7FFFFFF0);
         const auto packed = Le32Bytes(0x00010003);  // a string name, the first stream GUID
         entry.insert(entry.end(), packed.begin(), packed.end());
         map.Set(pst::ltp::PropertyValue::Binary(0x00030102, entry));
         PutNodeContent(database, kNameToIdMapNid, 0, map.Build());
       });
     }},
    {"BadColumnType",
     [](const fs::path& file, const DamageSource& source, std::mt19937&) {
       Change(file, [&](Database& database) {
         // PidTagRecipientType's column says it holds dates in its 4-byte cells.
         PatchSubnode(database, source.messages.front(), 0x692, [](std::vector<std::byte>& bytes) {
           // Only the type half of the tag changes, from 0x0003 to 0x0040, wherever those four
           // bytes occur in the subnode.
           Replace(bytes, Le32Bytes(0x0C150003), Le32Bytes(0x0C150040));
         });
       });
     }},
    {"OneByteDate",
     [](const fs::path& file, const DamageSource& source, std::mt19937&) {
       Change(file, [&](Database& database) {
         using namespace pst::messaging;
         const auto entry = database.GetNode(source.messages.front());
         auto node = DatabaseNode::Open(database, entry.nid);
         pst::ltp::PropertyContextBuilder message(ToLtpFormat(database.format()));
         for (auto& value : pst::ltp::PropertyContext(*node).ReadAll())
           message.Set(std::move(value));
         node.reset();
         // A date-typed value holding a single byte.
         message.Set(pst::ltp::PropertyValue(0x7FFC0040, {std::byte{7}}));
         auto content = message.Build();  // small values only: no subnodes of its own
         // The node keeps its subnode_bid and parent_nid, so only its property data is replaced.
         database.PutNode({entry.nid, database.WriteBlocks(content.blocks), entry.subnode_bid,
                           entry.parent_nid});
       });
     }},
    {"ClaimsTerabytes",
     [](const fs::path& file, const DamageSource&, std::mt19937&) {
       // A sparse file as large as its header says: 8 TiB, nearly all holes.
       constexpr std::uint64_t kClaimed = std::uint64_t{8} << 40;
       RewriteHeader(file, [&](pst::ndb::Header& header) { header.root.file_eof = kClaimed; });
       // resize_file grows the file with holes, so it reaches the size file_eof claims without
       // filling the disk.
       fs::resize_file(file, kClaimed);
     }},
};

// Reads a folder and what is below it, each folder once.
void ReadTree(const pst::Store& store, Nid folder, std::set<Nid>& seen, int depth) {
  // Going deeper than 300 levels, or reaching a folder already seen, throws kCorrupt. A loop
  // therefore ends as a pst::Error, which ReadingRejects counts as a rejection.
  if (depth > 300 || !seen.insert(folder).second)
    throw pst::Error(pst::ErrorKind::kCorrupt, "a folder is listed below itself or twice");
  store.ReadFolder(folder);
  // Both the ordinary and the associated messages of each folder are read.
  for (const auto& messages : {store.Messages(folder), store.AssociatedMessages(folder)})
    for (Nid message : messages) store.ReadMessage(message);
  for (Nid child : store.Subfolders(folder)) ReadTree(store, child, seen, depth + 1);
}

// Room for the copy's own nodes and tables beyond what the source holds.
constexpr std::uintmax_t kCopyOverhead = 1 << 20;

std::string LastLine(const std::string& text) {
  // Trailing newlines are skipped. For "a\nb\n\n", end is 2 and start is 1, so substr(2, 1) gives
  // "b".
  const auto end = text.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  const auto start = text.rfind('\n', end);
  // With no earlier newline, start is npos and end - start wraps to end + 1, so "ab" comes back
  // whole.
  return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

std::vector<std::string> CheckOrOpenFailure(const fs::path& file) {
  try {
    // A file that cannot be opened becomes a single problem line, so it counts the same as a
    // failed check.
    return pst::CheckFile(file);
  } catch (const pst::Error& error) {
    return {error.what()};
  }
}

std::vector<std::string> CopyFindings(const fs::path& file) {
  const fs::path copy = file.parent_path() / "copy.pst";
  // The copy goes next to the source, which is why the source must be alone in its folder.
  const auto result = RunProgram({ToolPath("pstcopy").string(), file.string(), copy.string(),
                                  "--format", "unicode", "--encryption", "none"});
  std::vector<std::string> findings;
  if (result.exit_code == 0) {
    for (const auto& problem : CheckOrOpenFailure(copy))
      findings.push_back("the copy fails its check: " + problem);
    if (fs::file_size(copy) > fs::file_size(file) + kCopyOverhead)
      findings.push_back(
          "the copy holds more than the source: " + std::to_string(fs::file_size(copy)) + " bytes");
    fs::remove(copy);
    return findings;
  }
  // The only accepted failure is exit code 2 with a last error line that starts with "pstcopy:
  // cannot copy". rfind(..., 0) == 0 tests for that prefix. Anything else is recorded together
  // with the whole error output.
  if (result.exit_code != 2 || LastLine(result.err).rfind("pstcopy: cannot copy", 0) != 0)
    findings.push_back("pstcopy ended with " + std::to_string(result.exit_code) + ": " +
                       result.err);
  // After a failed copy the folder should hold one entry, the source alone.
  if (std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()) != 1)
    findings.push_back("a failed copy left a file behind");
  return findings;
}

}  // namespace

DamageSource MakeDamageSource(const fs::path& path, pst::Format format) {
  DamageSource source;
  auto store = pst::Store::Create(path, {format, pst::Encryption::kCompressible, u"Damaged", u""});
  // Inbox and Other sit at the root, and Sub sits under Inbox; every message goes into the inbox.
  source.inbox = store->AddFolder(store->root_folder(), u"Inbox", u"IPF.Note");
  source.sub = store->AddFolder(source.inbox, u"Sub", u"IPF.Note");
  source.other = store->AddFolder(store->root_folder(), u"Other", u"IPF.Note");
  std::vector<pst::MessageContent> messages;
  for (int i = 0; i < 3; ++i) messages.push_back(Message(i));
  source.messages = store->WriteMessages(source.inbox, std::move(messages));
  store->Publish();
  return source;
}

std::span<const DamageKind> DamageKinds() { return kKinds; }

bool ReadingRejects(const fs::path& file) {
  try {
    const auto store = pst::Store::Open(file);
    std::set<Nid> seen;
    ReadTree(*store, store->root_folder(), seen, 0);
    return false;
  } catch (const pst::Error&) {
    return true;
  }
}

std::vector<std::string> DamageFindings(const fs::path& file) {
  // Time and memory bounded by what the file holds, whatever its header claims.
  const auto problems = CheckOrOpenFailure(file);
  std::vector<std::string> findings;
  // Only a rejection by the reader with no problem from the checker is a finding. Checker problems
  // on their own are expected in a damaged file.
  if (ReadingRejects(file) && problems.empty())
    findings.push_back("the checker missed what the reader rejects");
  // Copy findings are added whether or not the reader rejected the file.
  for (auto& finding : CopyFindings(file)) findings.push_back(std::move(finding));
  return findings;
}

}  // namespace testing_support
