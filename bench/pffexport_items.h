#pragma once

// What libpff's pffexport exports of a PST file, read back for comparison
// with another file's export. The export is made with
//
//   pffexport -q -d -m debug -l BASE.log -t BASE FILE
//
// -d dumps every property of each item, recipient row and attachment into
// ItemValues.txt files; -m debug also exports the nodes outside the folder
// tree, among them the name-to-id map; the log (-l) tells where the top of
// the visible folder tree (node 0x8022) went. Header-only.
//
// An item's files are reduced to what must stay the same in any faithful
// copy: named properties by their names instead of the ids each file assigns,
// 8-bit strings as UTF-16, and no message size (the file computes it). Values
// are compared byte for byte otherwise.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench::pffexport {

namespace fs = std::filesystem;

// One property as ItemValues.txt lists it: "Entry type" (the property id) and
// "Value type", and the value's bytes from its hex dump.
struct Entry {
  std::uint32_t id = 0;
  std::uint32_t type = 0;
  std::string value;  // bytes
};

// An ItemValues.txt: one set per row (a message has one, recipients one each).
using EntrySets = std::vector<std::vector<Entry>>;

inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A hex dump line: "0x00000000: 49 00 50 00 4d 00 2e 00  4e 00 ..   I.P.M...";
// byte i stands at column 12 + 3i, one further from the ninth on.
inline void AppendDumpedBytes(const std::string& line, std::string& bytes) {
  for (int i = 0; i < 16; ++i) {
    const std::size_t at = 12 + 3 * i + (i >= 8 ? 1 : 0);
    if (at + 1 >= line.size()) return;
    const int high = HexDigit(line[at]), low = HexDigit(line[at + 1]);
    if (high < 0 || low < 0) return;
    bytes.push_back(static_cast<char>(high << 4 | low));
  }
}

inline std::uint32_t HexNumber(const std::string& line) {
  return static_cast<std::uint32_t>(std::stoul(line.substr(line.rfind("0x")), nullptr, 16));
}

inline EntrySets ReadEntrySets(const fs::path& item_values) {
  std::ifstream in(item_values, std::ios::binary);
  EntrySets sets;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("Set:")) {
      const std::size_t set = std::stoul(line.substr(line.find_first_of("0123456789")));
      if (sets.size() <= set) sets.resize(set + 1);
    } else if (line.starts_with("Entry type:") && !sets.empty()) {
      sets.back().emplace_back().id = HexNumber(line);
    } else if (line.starts_with("Value type:") && !sets.empty() && !sets.back().empty()) {
      sets.back().back().type = HexNumber(line);
    } else if (line.starts_with("0x") && !sets.empty() && !sets.back().empty()) {
      AppendDumpedBytes(line, sets.back().back().value);
    }
  }
  return sets;
}

// The name-to-id map ([MS-PST] 2.4.7): its entry stream (0x0003) holds 8-byte
// NAMEID records (dwPropertyID, then N in bit 0 and wGuid above it, then
// wPropIdx); wGuid 1 is PS_MAPI, 2 PS_PUBLIC_STRINGS, from 3 on an index into
// the GUID stream (0x0002); a string name's dwPropertyID is its offset in the
// string stream (0x0004), where a 4-byte length precedes its UTF-16 text.
using NameMap = std::map<std::uint32_t, std::string>;  // named id -> printable name

inline std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

inline std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : bytes) text += {kDigits[byte >> 4], kDigits[byte & 15]};
  return text;
}

inline NameMap DecodeNameMap(const std::vector<Entry>& map_entries) {
  std::map<std::uint32_t, std::string> streams;
  for (const Entry& entry : map_entries) streams[entry.id] = entry.value;
  const std::string& guids = streams[0x0002];
  const std::string& records = streams[0x0003];
  const std::string& strings = streams[0x0004];
  NameMap names;
  for (std::size_t at = 0; at + 8 <= records.size(); at += 8) {
    const std::uint32_t property = Little(records, at, 4);
    const std::uint32_t guid_and_kind = Little(records, at + 4, 2);
    const std::uint32_t guid_index = guid_and_kind >> 1;
    std::string guid = guid_index == 1   ? "PS_MAPI"
                       : guid_index == 2 ? "PS_PUBLIC_STRINGS"
                                         : Hex(guids.substr((guid_index - 3) * 16, 16));
    std::string name;
    if (guid_and_kind & 1) {
      const std::uint32_t length = Little(strings, property, 4);
      name = guid + " string " + Hex(strings.substr(property + 4, length));
    } else {
      name = guid + " number " + std::to_string(property);
    }
    names[0x8000 + Little(records, at + 6, 2)] = name;
  }
  return names;
}

// The map sits in one of the export's top directories: the one whose
// properties are the map's streams.
inline NameMap ReadNameMap(const fs::path& export_dir) {
  for (const fs::directory_entry& entry : fs::directory_iterator(export_dir)) {
    const fs::path values = entry.path() / "ItemValues.txt";
    if (!fs::is_regular_file(values)) continue;
    const EntrySets sets = ReadEntrySets(values);
    if (sets.size() != 1) continue;
    const bool has_streams = std::count_if(sets[0].begin(), sets[0].end(), [](const Entry& e) {
                               return e.type == 0x0102 && e.id >= 0x0002 && e.id <= 0x0004;
                             }) == 3;
    if (has_streams) return DecodeNameMap(sets[0]);
  }
  throw std::runtime_error("no name-to-id map in " + export_dir.string());
}

// Where the top of the visible folder tree went, from the log's lines
//   Processing folder: 00000 (identifier: 32802) in path: BASE.export/Folder00005/
//   Saving folder with name: Top of Personal Folders as: Top of Personal Folders
inline fs::path TopFolder(const fs::path& log) {
  static const std::regex kProcessing(
      R"(^Processing folder: \d+ \(identifier: 32802\) in path: (.*)$)");
  static const std::regex kSaving("^Saving folder with name: .* as: (.*)$");
  std::ifstream in(log);
  std::string parent;
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (std::regex_match(line, match, kProcessing))
      parent = match[1];
    else if (!parent.empty() && std::regex_match(line, match, kSaving))
      return fs::path(parent) / match[1].str();
  }
  throw std::runtime_error(log.string() + " names no top of the folder tree (node 0x8022)");
}

// Windows-1252, the code page pffexport reads 8-bit strings in by default:
// Latin-1 but for 0x80-0x9F.
inline char16_t FromWindows1252(unsigned char byte) {
  static constexpr std::array<char16_t, 32> k80To9F = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  return byte >= 0x80 && byte <= 0x9F ? k80To9F[byte - 0x80] : char16_t{byte};
}

constexpr std::uint32_t kString8 = 0x001E;
constexpr std::uint32_t kString = 0x001F;
constexpr std::uint32_t kMessageSize = 0x0E08;  // PidTagMessageSize: the file computes it
constexpr std::uint32_t kMessageFlags = 0x0E07;
constexpr std::uint32_t kInteger32 = 0x0003;
constexpr unsigned char kHiddenFlag = 0x40;  // mfFAI, in the flags' first byte
constexpr std::uint32_t kFirstNamedId = 0x8000;

// An entry as any faithful copy keeps it, as one line; nothing for the
// message size.
inline std::optional<std::string> Normalized(const Entry& entry, const NameMap& names) {
  if (entry.id == kMessageSize) return std::nullopt;
  std::string id = std::to_string(entry.id);
  if (entry.id >= kFirstNamedId)
    id = names.contains(entry.id) ? names.at(entry.id) : "named id without a name " + id;
  std::string value = entry.value;
  std::uint32_t type = entry.type;
  if (type == kString8) {
    value.clear();
    for (unsigned char byte : entry.value) {
      const char16_t unit = FromWindows1252(byte);
      value += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    }
    type = kString;
  }
  return id + " type " + std::to_string(type) + " value " + Hex(value);
}

// An ItemValues.txt as normalized lines, sorted within each set.
inline std::vector<std::vector<std::string>> NormalizedSets(const fs::path& item_values,
                                                            const NameMap& names) {
  std::vector<std::vector<std::string>> sets;
  for (const std::vector<Entry>& set : ReadEntrySets(item_values)) {
    std::vector<std::string>& lines = sets.emplace_back();
    for (const Entry& entry : set)
      if (auto line = Normalized(entry, names)) lines.push_back(std::move(*line));
    std::sort(lines.begin(), lines.end());
  }
  return sets;
}

// A file of an item's export as any faithful copy keeps it: ItemValues.txt
// files normalized, "Size:" lines (the message size) left out of the header
// texts, bodies and attachments as they are.
inline std::string NormalizedFile(const fs::path& file, const NameMap& names) {
  const std::string name = file.filename().string();
  std::ifstream in(file, std::ios::binary);
  std::string content;
  if (name == "ItemValues.txt" || name == "RecipientsItemValues.txt") {
    for (const std::vector<std::string>& set : NormalizedSets(file, names)) {
      for (const std::string& line : set) content += line + "\n";
      content += "--\n";
    }
  } else if (name.ends_with(".txt") && name != "Message.txt") {
    for (std::string line; std::getline(in, line);)
      if (!line.starts_with("Size:")) content += line + "\n";
  } else {
    content.assign(std::istreambuf_iterator<char>(in), {});
  }
  return content;
}

// One exported item: its directory and a digest of each of its files (its
// attachments' included), by path below the directory.
struct Item {
  fs::path dir;
  std::map<std::string, std::size_t> files;
  std::size_t digest = 0;  // of every file's path and digest
  bool hidden = false;     // a folder's view, rule or setting (flagged mfFAI)
};

inline bool IsHidden(const fs::path& item_values) {
  const EntrySets sets = ReadEntrySets(item_values);
  if (sets.empty()) return false;
  return std::any_of(sets[0].begin(), sets[0].end(), [](const Entry& entry) {
    return entry.id == kMessageFlags && entry.type == kInteger32 && !entry.value.empty() &&
           (static_cast<unsigned char>(entry.value[0]) & kHiddenFlag) != 0;
  });
}

inline Item ReadItem(const fs::path& dir, const NameMap& names) {
  Item item;
  item.dir = dir;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file())
      item.files[fs::relative(entry.path(), dir).generic_string()] =
          std::hash<std::string>{}(NormalizedFile(entry.path(), names));
  std::string all;
  for (const auto& [path, digest] : item.files) all += path + ":" + std::to_string(digest) + "\n";
  item.digest = std::hash<std::string>{}(all);
  item.hidden = fs::exists(dir / "ItemValues.txt") && IsHidden(dir / "ItemValues.txt");
  return item;
}

// The items of each folder, by the folder's path below the top of the tree.
using Folders = std::map<std::string, std::vector<Item>>;

// An item's directory is named after its kind and number ("Message00001") and
// holds its files; a folder's is named after the folder.
inline bool IsItemDirectory(const fs::directory_entry& entry) {
  static const std::regex kItemName("[A-Za-z]+[0-9]{5}");
  return entry.is_directory() && std::regex_match(entry.path().filename().string(), kItemName);
}

inline void ReadFolder(const fs::path& dir, const std::string& key, const NameMap& names,
                       Folders& folders) {
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (IsItemDirectory(entry)) {
      folders[key].push_back(ReadItem(entry.path(), names));
    } else if (entry.is_directory()) {
      const std::string name = entry.path().filename().string();
      ReadFolder(entry.path(), key.empty() ? name : key + "/" + name, names, folders);
    }
  }
}

// The export made with BASE as its target: BASE.export and BASE.log.
struct Export {
  NameMap names;
  Folders folders;
};

inline Export ReadExport(const std::string& base) {
  Export read;
  read.names = ReadNameMap(base + ".export");
  ReadFolder(TopFolder(base + ".log"), "", read.names, read.folders);
  return read;
}

}  // namespace bench::pffexport
