// pstcopy: writes a new PST file holding the source's whole visible folder
// tree and every message in it, through the engine.
//
//   pstcopy SRC DST --format unicode|ansi --encryption none|compressible|high
//           [--password-file F] [--source-password-file F]
//           [--password P] [--source-password P]
//
// Exit code 0 when done; 2 with one line on standard error when it cannot be.

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "cleanup/signal_cleanup.h"
#include "com/text.h"
#include "help_option.h"
#include "pst/messaging/messaging.h"

namespace {

struct Options {
  std::string source;
  std::string target;
  pst::CreateOptions create;
  std::u16string source_password;
  std::string password_file;  // empty: none; "-": standard input
  std::string source_password_file;
};

constexpr char kUsage[] =
    "usage: pstcopy SRC DST --format unicode|ansi --encryption none|compressible|high\n"
    "               [--password-file F] [--source-password-file F]\n"
    "               [--password P] [--source-password P]\n"
    "Writes DST, a new PST file holding every folder and message of SRC.\n"
    "--password-file and --source-password-file read DST's new password and SRC's\n"
    "password from the first line of F (- for standard input, SRC's first when both\n"
    "are -). --password and --source-password still work, but every user of the\n"
    "machine can read them in the process list (ps, /proc/PID/cmdline): use the\n"
    "-file forms.\n";

bool ParseFormat(const std::string& text, pst::Format& format) {
  if (text == "unicode")
    format = pst::Format::kUnicode;
  else if (text == "ansi")
    format = pst::Format::kAnsi;
  else
    return false;
  return true;
}

bool ParseEncryption(const std::string& text, pst::Encryption& encryption) {
  static const std::map<std::string, pst::Encryption> kNames = {
      {"none", pst::Encryption::kNone},
      {"compressible", pst::Encryption::kCompressible},
      {"high", pst::Encryption::kHigh}};
  auto found = kNames.find(text);
  if (found == kNames.end()) return false;
  encryption = found->second;
  return true;
}

bool ParseArguments(int argc, char** argv, Options& options) {
  bool has_format = false, has_encryption = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool has_value = i + 1 < argc;
    if (argument == "--format" && has_value) {
      has_format = ParseFormat(argv[++i], options.create.format);
    } else if (argument == "--encryption" && has_value) {
      has_encryption = ParseEncryption(argv[++i], options.create.encryption);
    } else if (argument == "--password" && has_value) {
      options.create.password = com::FromUtf8(argv[++i]);
    } else if (argument == "--source-password" && has_value) {
      options.source_password = com::FromUtf8(argv[++i]);
    } else if (argument == "--password-file" && has_value) {
      options.password_file = argv[++i];
    } else if (argument == "--source-password-file" && has_value) {
      options.source_password_file = argv[++i];
    } else if (argument.rfind("--", 0) == 0) {
      return false;
    } else if (options.source.empty()) {
      options.source = argument;
    } else if (options.target.empty()) {
      options.target = argument;
    } else {
      return false;
    }
  }
  return has_format && has_encryption && !options.target.empty();
}

// The first line of `file` ("-": standard input), without its line end.
std::u16string ReadPassword(const std::string& file) {
  std::ifstream opened;
  if (file != "-") {
    opened.open(file);
    if (!opened) throw std::runtime_error("cannot read the password file " + file);
  }
  std::string line;
  std::getline(file == "-" ? std::cin : opened, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return com::FromUtf8(line);
}

// Takes the passwords given by file, SRC's first, as the usage says.
void ReadPasswordFiles(Options& options) {
  if (!options.source_password_file.empty())
    options.source_password = ReadPassword(options.source_password_file);
  if (!options.password_file.empty()) options.create.password = ReadPassword(options.password_file);
}

std::optional<pst::Nid> FindSubfolder(const pst::Store& store, pst::Nid parent,
                                      const std::u16string& name) {
  for (pst::Nid child : store.Subfolders(parent))
    if (store.ReadFolder(child).name == name) return child;
  return std::nullopt;
}

// Copies a source's folder tree, each folder and message once: a damaged file
// may list a folder below itself, or a folder or message in two places, and
// the copy would otherwise grow without end.
class TreeCopy {
 public:
  TreeCopy(const pst::Store& source, pst::Store& target) : source_(source), target_(target) {}

  // Copies a folder's messages and associated messages, then its subfolders,
  // reusing a folder the new store already has by that name (Deleted Items).
  void CopyFolder(pst::Nid from, pst::Nid to, int depth = 0) {
    if (depth > kMaxDepth) throw pst::Error(pst::ErrorKind::kCorrupt, "folder tree nests too deep");
    visited_.insert(from);
    for (const auto& messages : {source_.Messages(from), source_.AssociatedMessages(from)}) {
      // The store commits as the copy goes; a kill loses only the last batch.
      target_.CopyMessages(source_, FirstListings(messages), to);
    }
    for (pst::Nid child : source_.Subfolders(from)) {
      if (!visited_.insert(child).second) {
        Note("folder", child);
        continue;
      }
      const auto info = source_.ReadFolder(child);
      const auto existing = FindSubfolder(target_, to, info.name);
      const pst::Nid copy =
          existing ? *existing : target_.AddFolder(to, info.name, info.container_class);
      target_.WriteFolderProperties(copy, source_.ReadFolderProperties(child));
      CopyFolder(child, copy, depth + 1);
    }
  }

 private:
  std::vector<pst::Nid> FirstListings(const std::vector<pst::Nid>& messages) {
    std::vector<pst::Nid> first;
    for (pst::Nid message : messages) {
      if (visited_.insert(message).second)
        first.push_back(message);
      else
        Note("message", message);
    }
    return first;
  }

  static void Note(const char* what, pst::Nid nid) {
    std::cerr << "pstcopy: " << what << " " << pst::Hex(nid)
              << " is listed more than once in the source; copied once\n";
  }

  static constexpr int kMaxDepth = 300;
  const pst::Store& source_;
  pst::Store& target_;
  std::set<pst::Nid> visited_;  // folders and messages (their NIDs differ in type)
};

// Text the new file's code page cannot hold was saved with '?' in its place.
void ReportLostCharacters(const pst::Store& target) {
  const auto folders = target.folders_with_lost_characters();
  const auto items = target.messages_with_lost_characters();
  if (folders == 0 && items == 0) return;
  std::cerr << "pstcopy: " << folders << " folder(s) and " << items
            << " item(s) lost characters that the ANSI file's code page cannot hold: each such "
               "character was saved as '?'. Copy into a Unicode file to keep every character.\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (WantsHelp(argc, argv)) {
    std::cout << kUsage;
    return 0;
  }
  Options options;
  if (!ParseArguments(argc, argv, options)) {
    std::cerr << kUsage;
    return 2;
  }
  // Where the copy must have a hidden name, a signal ending the copy removes it.
  cleanup::SignalCleanup temporary_names;
  try {
    ReadPasswordFiles(options);
    const auto source = pst::Store::Open(options.source, options.source_password);
    options.create.display_name = source->display_name();
    // Built beside the target and put in its place only when complete: a
    // failure leaves an existing target as it was.
    options.create.completion = pst::Completion::kAllOrNothing;
    options.create.sources = {source.get()};
    options.create.temporary_names = &temporary_names;
    const auto target = pst::Store::Create(options.target, options.create);
    target->WriteFolderProperties(target->root_folder(),
                                  source->ReadFolderProperties(source->root_folder()));
    TreeCopy(*source, *target).CopyFolder(source->root_folder(), target->root_folder());
    target->Publish();
    if (const auto left_out = target->properties_left_out())
      std::cerr << "pstcopy: " << left_out
                << " damaged properties (their size does not fit their type) were left out\n";
    ReportLostCharacters(*target);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "pstcopy: cannot copy " << options.source << " to " << options.target << ": "
              << error.what() << "\n";
    return 2;
  }
}
