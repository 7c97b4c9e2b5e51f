// compare_exports: checks that new files hold the same items as their source,
// as libpff's pffexport sees them: every item of each folder of the source has
// an identical item in the same folder of one of the new files, and the new
// files hold nothing more. For a split, the new files together must equal the
// source (with every folder, range and sender selected). Identical means every
// property, recipient row and attachment alike, but for what each file assigns
// itself (pffexport_items.h).
//
// Exit code 0 when they match, 1 when they differ (what differs is printed), 2
// when an export cannot be read.

#include <algorithm>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "command_line.h"
#include "pffexport_items.h"

namespace {

namespace fs = std::filesystem;
namespace px = bench::pffexport;

constexpr char kUsage[] =
    "usage: compare_exports SOURCE_BASE NEW_BASE... [--items-only]\n"
    "Compares the items pffexport exported from a source with those it exported from\n"
    "the new files made of it, each export made with\n"
    "  pffexport -q -d -m debug -l BASE.log -t BASE FILE\n"
    "(BASE absolute). Prints what differs; exit code 1 when anything does.\n"
    "--items-only: the new files hold each folder's items but not its hidden messages\n"
    "(views, rules, settings), as the splits copy them.\n";

constexpr int kShownPerFolder = 3;
constexpr std::size_t kShownLines = 6;
constexpr std::size_t kLineWidth = 160;

// Items of one folder that found no identical item on the other side.
struct Unmatched {
  std::vector<const px::Item*> source;
  std::vector<const px::Item*> copies;
};

Unmatched Match(const std::vector<px::Item>& source, const std::vector<const px::Item*>& copies) {
  std::multimap<std::size_t, const px::Item*> open;
  for (const px::Item* copy : copies) open.emplace(copy->digest, copy);
  Unmatched unmatched;
  for (const px::Item& item : source) {
    const auto found = open.find(item.digest);
    if (found == open.end())
      unmatched.source.push_back(&item);
    else
      open.erase(found);
  }
  for (const auto& [digest, copy] : open) unmatched.copies.push_back(copy);
  return unmatched;
}

int SameFiles(const px::Item& a, const px::Item& b) {
  int same = 0;
  for (const auto& [path, digest] : a.files) {
    const auto other = b.files.find(path);
    same += other != b.files.end() && other->second == digest;
  }
  return same;
}

// The lines of a normalized file one side has and the other lacks.
void PrintLineDifferences(const fs::path& source, const fs::path& copy,
                          const px::NameMap& source_names, const px::NameMap& copy_names) {
  const auto lines = [](const std::string& text) {
    std::multiset<std::string> split;
    std::string::size_type start = 0;
    for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
      split.insert(text.substr(start, end - start));
      start = end + 1;
    }
    return split;
  };
  const auto ours = lines(px::NormalizedFile(source, source_names));
  const auto theirs = lines(px::NormalizedFile(copy, copy_names));
  std::vector<std::string> only_source, only_copy;
  std::set_difference(ours.begin(), ours.end(), theirs.begin(), theirs.end(),
                      std::back_inserter(only_source));
  std::set_difference(theirs.begin(), theirs.end(), ours.begin(), ours.end(),
                      std::back_inserter(only_copy));
  for (const auto& [sign, differing] : {std::pair{"-", &only_source}, std::pair{"+", &only_copy}})
    for (std::size_t i = 0; i < differing->size() && i < kShownLines; ++i)
      std::cout << "        " << sign << " " << (*differing)[i].substr(0, kLineWidth) << "\n";
}

// What tells an unmatched source item from the most alike unmatched new one.
void PrintClosest(const px::Item& item, const std::vector<const px::Item*>& copies,
                  const px::NameMap& source_names,
                  const std::map<const px::Item*, const px::NameMap*>& names_of) {
  std::cout << "    " << item.dir.string() << "\n";
  if (copies.empty()) {
    std::cout << "      no new item left in this folder to compare with\n";
    return;
  }
  const px::Item* closest = *std::max_element(copies.begin(), copies.end(), [&](auto a, auto b) {
    return SameFiles(item, *a) < SameFiles(item, *b);
  });
  std::cout << "      most alike: " << closest->dir.string() << "\n";
  std::set<std::string> paths;
  for (const auto& [path, digest] : item.files) paths.insert(path);
  for (const auto& [path, digest] : closest->files) paths.insert(path);
  for (const std::string& path : paths) {
    const auto ours = item.files.find(path), theirs = closest->files.find(path);
    if (ours == item.files.end() || theirs == closest->files.end()) {
      std::cout << "      " << path << " only in the "
                << (ours == item.files.end() ? "new" : "source") << " item\n";
    } else if (ours->second != theirs->second) {
      std::cout << "      " << path << " differs\n";
      PrintLineDifferences(item.dir / path, closest->dir / path, source_names,
                           *names_of.at(closest));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::CommandLine line(argc, argv, kUsage);
  std::vector<std::string> bases;
  bool items_only = false;
  while (line.Next()) {
    if (line.Is("--items-only")) {
      items_only = true;
      continue;
    }
    std::string base;
    line.Positional(base, "BASE");
    bases.push_back(base);
  }
  line.Require(bases.size() >= 2, "SOURCE_BASE and NEW_BASE");
  try {
    px::Export source = px::ReadExport(bases[0]);
    std::size_t hidden_left_out = 0;
    if (items_only)
      for (auto& [folder, items] : source.folders)
        hidden_left_out += std::erase_if(items, [](const px::Item& item) { return item.hidden; });
    std::vector<px::Export> copies;
    std::map<std::string, std::vector<const px::Item*>> copied;  // by folder, over every new file
    std::map<const px::Item*, const px::NameMap*> names_of;
    for (auto base = bases.begin() + 1; base != bases.end(); ++base)
      copies.push_back(px::ReadExport(*base));
    for (const px::Export& copy : copies)
      for (const auto& [folder, items] : copy.folders)
        for (const px::Item& item : items) {
          copied[folder].push_back(&item);
          names_of[&item] = &copy.names;
        }

    std::set<std::string> folders;
    int source_items = 0, copied_items = 0, differing = 0;
    for (const auto& [folder, items] : source.folders) {
      folders.insert(folder);
      source_items += static_cast<int>(items.size());
    }
    for (const auto& [folder, items] : copied) {
      folders.insert(folder);
      copied_items += static_cast<int>(items.size());
    }
    for (const std::string& folder : folders) {
      static const std::vector<px::Item> kNone;
      const auto in_source = source.folders.find(folder);
      const Unmatched unmatched =
          Match(in_source == source.folders.end() ? kNone : in_source->second, copied[folder]);
      if (unmatched.source.empty() && unmatched.copies.empty()) continue;
      differing += static_cast<int>(unmatched.source.size() + unmatched.copies.size());
      std::cout << "folder " << (folder.empty() ? "(top)" : folder) << ": "
                << unmatched.source.size() << " source items without an identical new one, "
                << unmatched.copies.size() << " new items without an identical source one\n";
      for (int i = 0; i < kShownPerFolder && i < static_cast<int>(unmatched.source.size()); ++i)
        PrintClosest(*unmatched.source[i], unmatched.copies, source.names, names_of);
    }
    std::cout << source_items << " items in the source";
    if (hidden_left_out > 0) std::cout << " (and " << hidden_left_out << " hidden, left out)";
    std::cout << ", " << copied_items << " in " << copies.size() << " new file(s), in "
              << folders.size() << " folders: " << (differing ? "they differ" : "identical")
              << "\n";
    return differing ? 1 : 0;
  } catch (const std::exception& error) {
    std::cerr << "compare_exports: " << error.what() << "\n";
    return 2;
  }
}
