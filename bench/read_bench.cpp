// read_bench: reads every message, property and attachment of every PST file
// in a folder and prints the time as a ratio to pffexport -m items on the same
// files, measured in the same run (target: below 1).
//
//   read_bench DIR [--passwords P1,P2,...] [--rounds N]

#include <chrono>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "command_line.h"
#include "pst/messaging/messaging.h"
#include "timed_run.h"

namespace {

namespace fs = std::filesystem;

// Opens the file without a password first, then with each given password in order. Any error other
// than a wrong password is thrown at once. If none opens it, this throws kWrongPassword naming the
// file, and main reports that file as skipped.
std::unique_ptr<pst::Store> OpenWithAnyPassword(const fs::path& file,
                                                const std::vector<std::u16string>& passwords) {
  try {
    return pst::Store::Open(file);
  } catch (const pst::Error& error) {
    if (error.kind() != pst::ErrorKind::kWrongPassword) throw;
  }
  for (const auto& password : passwords) {
    try {
      return pst::Store::Open(file, password);
    } catch (const pst::Error& error) {
      if (error.kind() != pst::ErrorKind::kWrongPassword) throw;
    }
  }
  throw pst::Error(pst::ErrorKind::kWrongPassword, "no given password opens " + file.string());
}

// Adds up the value sizes of every property of the message, its recipient rows and its
// attachments, recursing into embedded messages, so that each value is read; the sum is printed as
// value bytes.
std::uint64_t Touch(const pst::MessageContent& content) {
  std::uint64_t bytes = 0;
  for (const auto& property : content.properties) bytes += property.value.size();
  for (const auto& row : content.recipients)
    for (const auto& property : row) bytes += property.value.size();
  for (const auto& attachment : content.attachments) {
    for (const auto& property : attachment.properties) bytes += property.value.size();
    if (attachment.embedded) bytes += Touch(*attachment.embedded);
  }
  return bytes;
}

std::uint64_t ReadFolder(const pst::Store& store, pst::Nid folder, int depth = 0) {
  // Folders deeper than 300 levels below the root are neither read nor counted, which bounds the
  // recursion.
  if (depth > 300) return 0;
  std::uint64_t bytes = 0;
  for (pst::Nid message : store.Messages(folder)) {
    // The info is read and then dropped, so its cost is counted in the timing alongside the full
    // message read.
    store.ReadMessageInfo(message);
    bytes += Touch(store.ReadMessage(message));
  }
  for (pst::Nid child : store.Subfolders(folder)) bytes += ReadFolder(store, child, depth + 1);
  return bytes;
}

// Splits on commas and widens each byte to one UTF-16 unit. For example, "a,,b" gives "a", an
// empty password and "b", while a trailing comma adds nothing.
std::vector<std::u16string> SplitPasswords(const std::string& list) {
  std::vector<std::u16string> passwords;
  std::istringstream in(list);
  for (std::string item; std::getline(in, item, ',');)
    passwords.emplace_back(item.begin(), item.end());
  return passwords;
}

}  // namespace

int main(int argc, char** argv) {
  bench::CommandLine line(argc, argv,
                          "usage: read_bench DIR [--passwords P1,P2,...] [--rounds N]\n"
                          "Times reading every PST file in DIR against pffexport -m items.\n");
  std::string directory;
  std::vector<std::u16string> passwords;
  int rounds = 5;
  while (line.Next()) {
    if (line.Is("--passwords"))
      passwords = SplitPasswords(line.Value());
    else if (line.Is("--rounds"))
      rounds = std::stoi(line.Value());
    else
      line.Positional(directory, "DIR");
  }
  line.Require(!directory.empty(), "DIR");
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(directory))
    if (entry.path().extension() == ".pst") files.push_back(entry.path());

  std::vector<fs::path> readable;
  double ours = 0;
  std::uint64_t bytes = 0;
  for (const auto& file : files) {
    try {
      const auto start = std::chrono::steady_clock::now();
      // Every round reopens the store, so opening it is timed along with the reads; a file that
      // throws in any round is left out of the pffexport timing.
      for (int round = 0; round < rounds; ++round) {
        auto store = OpenWithAnyPassword(file, passwords);
        bytes += ReadFolder(*store, store->root_folder());
      }
      ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      readable.push_back(file);
    } catch (const std::exception& error) {
      std::cout << "skipped " << file.filename().string() << ": " << error.what() << "\n";
    }
  }
  double reference = 0;
  // The process id keeps concurrent runs apart. pffexport writes to target plus ".export", which
  // is removed after each round so the next round starts from nothing.
  const auto target = fs::temp_directory_path() / ("read_bench_" + std::to_string(getpid()));
  for (const auto& file : readable) {
    for (int round = 0; round < rounds; ++round) {
      reference +=
          bench::TimedRun({"pffexport", "-q", "-m", "items", "-t", target.string(), file.string()})
              .seconds;
      fs::remove_all(target.string() + ".export");
    }
  }
  // Both totals cover the same readable files and rounds; for example, 4 s against 8 s prints
  // ratio 0.5.
  std::cout << "files " << readable.size() << ", rounds " << rounds << ", value bytes " << bytes
            << "\nours " << ours << " s, pffexport " << reference << " s\nratio "
            << ours / reference << " (target below 1)\n";
  return 0;
}
