// generate_pst: writes a synthetic PST file of about a given size through the
// engine, for the benchmarks and the kill test. By default its messages look
// like real mail (bench/mail_generator.h) in a folder tree nested 4 deep, one
// folder of contacts among them, and folders of 10 to 100,000 messages, each
// with its hidden views and settings (the first with rules too); with
// --simple, the older shape: small plain messages in 12 flat folders.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "command_line.h"
#include "mail_generator.h"
#include "new_file_options.h"

namespace {

constexpr char kUsage[] =
    "usage: generate_pst OUT [--size BYTES] [--format unicode|ansi]\n"
    "                    [--encryption none|compressible|high] [--seed N] [--folders N]\n"
    "                    [--senders N] [--simple]\n"
    "Writes a PST file of about BYTES (1 GB by default) of generated mail: messages shaped\n"
    "like real mail in N folders (40) nested 4 deep, of 10 to 100,000 messages each, from\n"
    "N senders (97). --simple writes the older shape: plain messages in N (12) flat folders.\n"
    "The file is Unicode with compressible encryption unless --format and --encryption\n"
    "say otherwise.\n";

constexpr std::uint64_t kDefaultSize = 1ull << 30;
constexpr int kDefaultFolderCount = 40;
constexpr int kSimpleFolderCount = 12;
constexpr int kDefaultSenderCount = 97;
constexpr int kMessagesPerBatch = 64;
constexpr int kDeepestFolder = 4;
constexpr int kSmallestFolder = 10;
constexpr int kLargestFolder = 100'000;

struct Options {
  std::filesystem::path out;
  std::uint64_t size = kDefaultSize;
  bench::NewFileOptions file;
  unsigned seed = 1;
  int folders = 0;  // 0: the shape's default
  int senders = kDefaultSenderCount;
  bool simple = false;
};

struct PlannedFolder {
  pst::Nid nid = 0;
  int depth = 1;
  bool contacts = false;
  double weight = 1;  // its share of the messages
  int messages = 0;
};

std::u16string FolderName(int index) {
  return u"Folder " + std::u16string(1, char16_t(u'A' + index % 26)) +
         (index < 26 ? u"" : std::u16string(1, char16_t(u'0' + index / 26 % 10)));
}

// Folders under random earlier ones, none deeper than kDeepestFolder, each
// with a weight drawn evenly on a log scale from kSmallestFolder to kLargestFolder.
std::vector<PlannedFolder> AddFolderTree(pst::Store& store, int count, std::mt19937& random) {
  std::vector<PlannedFolder> folders;
  std::uniform_real_distribution<double> log_size(std::log(kSmallestFolder),
                                                  std::log(kLargestFolder));
  for (int f = 0; f < count; ++f) {
    PlannedFolder folder;
    std::vector<int> parents{-1};
    for (int p = 0; p < f; ++p)
      if (folders[p].depth < kDeepestFolder && !folders[p].contacts) parents.push_back(p);
    const int parent = f < 3 ? -1 : parents[random() % parents.size()];
    folder.depth = parent < 0 ? 1 : folders[parent].depth + 1;
    folder.contacts = f == 1;
    folder.weight = folder.contacts ? kSmallestFolder * 10 : std::exp(log_size(random));
    folder.nid = store.AddFolder(parent < 0 ? store.root_folder() : folders[parent].nid,
                                 folder.contacts ? u"Contacts" : FolderName(f),
                                 folder.contacts ? u"IPF.Contact" : u"IPF.Note");
    folders.push_back(folder);
  }
  return folders;
}

// The folder the next batch goes to: every folder first gets its smallest
// size, then they fill by weight until full.
PlannedFolder& NextFolder(std::vector<PlannedFolder>& folders, std::mt19937& random) {
  for (auto& folder : folders)
    if (folder.messages < kSmallestFolder) return folder;
  std::vector<double> weights;
  for (const auto& folder : folders)
    weights.push_back(folder.messages < kLargestFolder ? folder.weight : 0);
  return folders[std::discrete_distribution<int>(weights.begin(), weights.end())(random)];
}

int WriteRealisticMail(pst::Store& store, const Options& options) {
  std::mt19937 random(options.seed);
  auto folders =
      AddFolderTree(store, options.folders ? options.folders : kDefaultFolderCount, random);
  bench::MailGenerator generator(options.seed, options.senders);
  for (std::size_t f = 0; f < folders.size(); ++f)
    store.WriteAssociatedMessages(folders[f].nid, generator.HiddenMessages(f == 0));
  int count = 0;
  while (std::filesystem::file_size(options.out) < options.size) {
    PlannedFolder& folder = NextFolder(folders, random);
    const int batch_size =
        std::min(folder.messages < kSmallestFolder ? kSmallestFolder : kMessagesPerBatch,
                 kLargestFolder - folder.messages);
    std::vector<pst::MessageContent> batch;
    for (int i = 0; i < batch_size; ++i, ++count)
      batch.push_back(generator.Message(
          folder.contacts ? bench::MailKind::kContact : generator.NextKind(), count));
    folder.messages += batch_size;
    store.WriteMessages(folder.nid, std::move(batch));
  }
  return count;
}

int WriteSimpleMail(pst::Store& store, const Options& options) {
  std::vector<pst::Nid> folders;
  for (int f = 0, n = options.folders ? options.folders : kSimpleFolderCount; f < n; ++f)
    folders.push_back(store.AddFolder(store.root_folder(), FolderName(f), u"IPF.Note"));
  bench::MailGenerator generator(options.seed, options.senders);
  int count = 0;
  while (std::filesystem::file_size(options.out) < options.size) {
    // One batch per folder in turn.
    std::vector<pst::MessageContent> batch;
    for (int i = 0; i < kMessagesPerBatch; ++i) batch.push_back(generator.SimpleMessage(count++));
    store.WriteMessages(folders[(count / kMessagesPerBatch) % folders.size()], std::move(batch));
  }
  return count;
}

Options ParseArguments(bench::CommandLine& line) {
  Options options;
  while (line.Next()) {
    if (line.Is("--size"))
      options.size = std::stoull(line.Value());
    else if (bench::TakeNewFileOption(line, options.file))
      continue;
    else if (line.Is("--seed"))
      options.seed = std::stoul(line.Value());
    else if (line.Is("--folders"))
      options.folders = std::max(1, std::stoi(line.Value()));
    else if (line.Is("--senders"))
      options.senders = std::max(1, std::stoi(line.Value()));
    else if (line.Is("--simple"))
      options.simple = true;
    else
      line.Positional(options.out, "OUT");
  }
  line.Require(!options.out.empty(), "OUT");
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  bench::CommandLine line(argc, argv, kUsage);
  const Options options = ParseArguments(line);
  try {
    auto store = pst::Store::Create(
        options.out, {options.file.format, options.file.encryption, u"Generated", u""});
    store->Publish();  // written where its size is watched
    const int count =
        options.simple ? WriteSimpleMail(*store, options) : WriteRealisticMail(*store, options);
    store->Publish();
    std::cout << count << " messages, " << std::filesystem::file_size(options.out) << " bytes\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "generate_pst: " << error.what() << "\n";
    return 2;
  }
}
