// pstdump: prints a PST file in a canonical text form that two files holding
// the same folders and messages print alike, whatever their format.
//
//   pstdump FILE [--password P]            every folder, message and property
//   pstdump --summary FILE [--password P]  item count and path of each folder
//   pstdump --check FILE [--password P]    the structural checker's findings
//
// Exit code 0; 1 when --check finds problems; 2 when the file cannot be read.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "com/text.h"
#include "pst/messaging/messaging.h"

namespace {

using com::ToUtf8;

struct Options {
  // The mode defaults to a full dump. The last of --summary and --check given wins.
  enum class Mode { kDump, kSummary, kCheck } mode = Mode::kDump;
  std::string file;
  std::u16string password;
};

// FNV-1a: a short, stable fingerprint of a value's bytes.
std::string Digest(const std::vector<std::byte>& bytes) {
  // The 64-bit FNV-1a offset basis and prime: each byte is XORed in, then the hash is multiplied,
  // wrapping modulo 2^64. The result is printed as 16 lowercase, zero-padded hex digits.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::byte b : bytes) hash = (hash ^ std::to_integer<std::uint64_t>(b)) * 0x100000001b3ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string Hex(std::uint32_t value, int width) {
  char text[16];
  // Uppercase digits, zero-padded to `width` after "0x". For example, Hex(0x1A, 4) gives "0x001A".
  // The buffer holds "0x", eight digits and the terminator.
  std::snprintf(text, sizeof text, "0x%0*X", width, value);
  return text;
}

std::string Time(const std::optional<pst::FileTime>& time) {
  if (!time) return "-";
  constexpr std::int64_t kTicksPerSecond = 10'000'000;
  constexpr std::int64_t kUnixEpochSeconds = 11'644'473'600;  // 1601 to 1970
  // A FileTime counts 100 ns ticks since 1601. Dividing gives whole seconds, with the fraction
  // dropped, and subtracting the 1601-to-1970 span gives Unix time. For example,
  // 116444736000000000 ticks prints as 1970-01-01T00:00:00Z.
  const std::time_t seconds = *time / kTicksPerSecond - kUnixEpochSeconds;
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

std::string NameOf(const pst::PropertyName& name) {
  std::ostringstream text;
  text << "{";
  // The GUID's 16 bytes are printed as 32 hex digits in stored order, with no dashes; substr(2)
  // drops each "0x". A numbered name follows as ":0x" and four digits, a string name as quoted
  // UTF-8.
  for (std::byte b : name.guid) text << Hex(std::to_integer<unsigned>(b), 2).substr(2);
  text << "}";
  if (name.number)
    text << ":" << Hex(*name.number, 4);
  else
    text << ":\"" << ToUtf8(name.text) << "\"";
  return text.str();
}

// The low 16 bits of a property tag hold its type.
constexpr std::uint16_t kObjectType = 0x000D;

std::string PropertyLine(const pst::Property& property) {
  std::ostringstream line;
  line << "property ";
  // A named property is printed by its name and type only, so the file-specific id in the tag's
  // high half never shows. An unnamed one shows its whole 8-digit tag.
  if (property.name)
    line << "named " << NameOf(*property.name) << " type " << Hex(property.tag & 0xFFFF, 4);
  else
    line << Hex(property.tag, 8);
  // An object's bytes name a node of this file; the object itself is dumped instead.
  if ((property.tag & 0xFFFF) == kObjectType)
    line << " object";
  else
    line << " " << property.value.size() << " " << Digest(property.value);
  return line.str();
}

// Named properties by name, since their ids differ from file to file.
void DumpProperties(const std::vector<pst::Property>& properties, const std::string& indent) {
  // Unnamed properties are printed at once in the order given. Named ones are gathered, sorted as
  // text, and printed after them.
  std::vector<std::string> named;
  for (const auto& property : properties) {
    if (property.name)
      named.push_back(PropertyLine(property));
    else
      std::cout << indent << PropertyLine(property) << "\n";
  }
  std::sort(named.begin(), named.end());
  // A source map may give one name several ids; a copy keeps it once.
  named.erase(std::unique(named.begin(), named.end()), named.end());
  for (const auto& line : named) std::cout << indent << line << "\n";
}

void DumpContent(const pst::MessageContent& content, const std::string& indent) {
  DumpProperties(content.properties, indent);
  // Recipients and attachments are numbered from 1 in stored order. Each level indents two more
  // spaces, and an embedded message recurses four spaces deeper.
  for (std::size_t i = 0; i < content.recipients.size(); ++i) {
    std::cout << indent << "recipient " << i + 1 << "\n";
    DumpProperties(content.recipients[i], indent + "  ");
  }
  for (std::size_t i = 0; i < content.attachments.size(); ++i) {
    const auto& attachment = content.attachments[i];
    std::cout << indent << "attachment " << i + 1 << "\n";
    DumpProperties(attachment.properties, indent + "  ");
    if (attachment.embedded) {
      std::cout << indent << "  embedded message\n";
      DumpContent(*attachment.embedded, indent + "    ");
    }
    if (!attachment.object_bytes.empty())
      std::cout << indent << "  object " << attachment.object_bytes.size() << " "
                << Digest(attachment.object_bytes) << "\n";
  }
}

void DumpMessage(const pst::Store& store, pst::Nid nid, const char* kind, std::size_t index) {
  const auto info = store.ReadMessageInfo(nid);
  std::cout << "  " << kind << " " << index << "\n"
            << "    class \"" << ToUtf8(info.message_class) << "\"\n"
            << "    subject \"" << ToUtf8(info.subject) << "\"\n"
            << "    sender \"" << ToUtf8(info.sender_name) << "\" <" << ToUtf8(info.sender_email)
            << ">\n"
            << "    delivered " << Time(info.delivery_time) << " submitted "
            << Time(info.submit_time) << " created " << Time(info.creation_time) << "\n"
            << "    size " << info.size << " flags " << Hex(info.flags, 8) << "\n";
  DumpContent(store.ReadMessage(nid), "    ");
}

struct Totals {
  std::uint64_t items = 0;
  std::uint64_t attachments = 0;
};

// Visits the visible folder tree depth first, in hierarchy table order. A
// folder listed below itself or in two places is no tree: an error.
template <typename Visit>
void WalkFolders(const pst::Store& store, pst::Nid folder, const std::string& path, Visit&& visit,
                 std::set<pst::Nid>& seen, int depth) {
  // The depth limit stops a corrupt, endlessly nested tree from recursing without end. The seen
  // set makes any folder reached twice an error, so a loop is reported rather than printed.
  if (depth > 300) throw pst::Error(pst::ErrorKind::kCorrupt, "folder tree nests too deep");
  if (!seen.insert(folder).second)
    throw pst::Error(pst::ErrorKind::kCorrupt,
                     "folder " + pst::Hex(folder) + " is listed below itself or in two places");
  const auto info = store.ReadFolder(folder);
  visit(info, path);
  for (pst::Nid child : store.Subfolders(folder)) {
    // The child's name is read here only to build its path. The recursive call reads that folder
    // again for its visit.
    const auto name = store.ReadFolder(child).name;
    WalkFolders(store, child, path + "\\" + ToUtf8(name), visit, seen, depth + 1);
  }
}

template <typename Visit>
void WalkFolders(const pst::Store& store, pst::Nid folder, const std::string& path, Visit&& visit) {
  // Each walk starts with an empty seen set.
  std::set<pst::Nid> seen;
  WalkFolders(store, folder, path, visit, seen, 0);
}

// For a store named Personal this gives \\Personal, and WalkFolders makes a subfolder Inbox into
// \\Personal\Inbox.
std::string RootPath(const pst::Store& store) { return "\\\\" + ToUtf8(store.display_name()); }

const char* FormatName(pst::Format format) {
  return format == pst::Format::kUnicode ? "unicode" : "ansi";
}

const char* EncryptionName(pst::Encryption encryption) {
  switch (encryption) {
    case pst::Encryption::kNone:
      return "none";
    case pst::Encryption::kCompressible:
      return "compressible";
    case pst::Encryption::kHigh:
      return "high";
  }
  // A value outside the three named encryptions prints as "?".
  return "?";
}

void Summarize(const pst::Store& store) {
  Totals totals;
  WalkFolders(store, store.root_folder(), RootPath(store),
              [&](const pst::FolderInfo& folder, const std::string& path) {
                // The printed count is the folder's recorded item count. The totals count the
                // messages actually listed, and only the normal ones, so the two can differ.
                // Counting attachments reads every message in full.
                std::cout << folder.item_count << "\t" << path << "\n";
                for (pst::Nid message : store.Messages(folder.nid)) {
                  ++totals.items;
                  totals.attachments += store.ReadMessage(message).attachments.size();
                }
              });
  std::cout << "items " << totals.items << "\nattachments " << totals.attachments << "\nformat "
            << FormatName(store.format()) << "\nencryption " << EncryptionName(store.encryption())
            << "\n";
}

void Dump(const pst::Store& store) {
  std::cout << "store \"" << ToUtf8(store.display_name()) << "\" password "
            << (store.has_password() ? "yes" : "no") << "\n";
  WalkFolders(store, store.root_folder(), RootPath(store),
              [&](const pst::FolderInfo& folder, const std::string& path) {
                std::cout << "folder " << path << "\n  class \"" << ToUtf8(folder.container_class)
                          << "\" items " << folder.item_count << " subfolders "
                          << folder.subfolder_count << "\n";
                std::size_t index = 0;
                for (pst::Nid message : store.Messages(folder.nid))
                  DumpMessage(store, message, "message", ++index);
                index = 0;
                for (pst::Nid message : store.AssociatedMessages(folder.nid))
                  DumpMessage(store, message, "associated message", ++index);
              });
}

int Check(const Options& options) {
  // Takes only the file name, so --password has no effect on --check.
  const auto problems = pst::CheckFile(options.file);
  for (const auto& problem : problems) std::cout << problem << "\n";
  return problems.empty() ? 0 : 1;
}

// Flags may come anywhere. A second file, an unknown "--" argument, or --password with no value
// after it makes the parse fail.
bool ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--summary")
      options.mode = Options::Mode::kSummary;
    else if (argument == "--check")
      options.mode = Options::Mode::kCheck;
    else if (argument == "--password" && i + 1 < argc)
      options.password = com::FromUtf8(argv[++i]);
    else if (options.file.empty() && argument.rfind("--", 0) != 0)
      options.file = argument;
    else
      return false;
  }
  return !options.file.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) {
    std::cerr << "usage: pstdump [--summary | --check] FILE [--password P]\n";
    return 2;
  }
  try {
    // --check runs before the store is opened, so a file that cannot be opened can still be
    // checked.
    if (options.mode == Options::Mode::kCheck) return Check(options);
    const auto store = pst::Store::Open(options.file, options.password);
    if (options.mode == Options::Mode::kSummary)
      Summarize(*store);
    else
      Dump(*store);
    // Standard output is flushed before any message on standard error, so a partial dump comes
    // before the error when both streams reach one terminal.
    std::cout.flush();
    return 0;
  } catch (const std::exception& error) {
    std::cout.flush();
    std::cerr << "pstdump: cannot read " << options.file << ": " << error.what() << "\n";
    return 2;
  }
}
