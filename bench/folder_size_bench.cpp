// folder_size_bench: copies with pstcopy two sources that hold the same small
// messages, one in folders of 1,000 and one in a single folder, and prints the
// cost per message of each copy and their ratio (target: at most 1, a folder
// of 100,000 messages costs no more per message than one of 1,000).
//
//   folder_size_bench PSTCOPY [--messages N] [--per-folder N] [--runs N] [--keep DIR]

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "command_line.h"
#include "property_values.h"
#include "timed_run.h"

namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: folder_size_bench PSTCOPY [--messages N] [--per-folder N] [--runs N] [--keep DIR]\n"
    "Writes N small messages (100,000) twice, in folders of --per-folder (1,000) and all\n"
    "in one folder, copies both with PSTCOPY in the same rounds (3), the fastest of each\n"
    "counting, and prints the cost per message of each and their ratio. --keep writes\n"
    "the sources into DIR, over the ones an earlier run left, and leaves them there.\n";

constexpr int kMessagesPerBatch = 64;

struct Options {
  std::string pstcopy;
  int messages = 100'000;
  int per_folder = 1'000;
  int runs = bench::kMeasuredRuns;
  fs::path keep;
};

Options ParseArguments(bench::CommandLine& line) {
  Options options;
  while (line.Next()) {
    if (line.Is("--messages"))
      options.messages = std::max(1, line.Number());
    else if (line.Is("--per-folder"))
      options.per_folder = std::max(1, line.Number());
    else if (line.Is("--runs"))
      options.runs = std::max(1, line.Number());
    else if (line.Is("--keep"))
      options.keep = line.Value();
    else
      line.Positional(options.pstcopy, "PSTCOPY");
  }
  line.Require(!options.pstcopy.empty(), "PSTCOPY");
  return options;
}

// A message of a dozen properties and a line of body: the table row is a
// large share of what a copy writes for it, so the table's cost shows.
pst::MessageContent SmallMessage(int index) {
  const std::string n = std::to_string(index);
  const std::uint64_t time = 132'000'000'000'000'000ull + std::uint64_t(index) * 6'000'000'000ull;
  pst::MessageContent message;
  message.properties = {
      bench::Text(0x001A, "IPM.Note"),
      bench::Text(0x0037, "Small message " + n),
      bench::Text(0x0042, "Sender " + std::to_string(index % 97)),
      bench::Text(0x0E04, "Recipient " + std::to_string(index % 13)),
      bench::Time(0x0E06, time),
      bench::Time(0x0039, time - 50'000'000),
      bench::Int32(0x0E07, index % 3 == 0 ? 0x0 : 0x1),
      bench::Int32(0x0017, 1),
      bench::Text(0x1000, "Body of small message " + n + "."),
  };
  return message;
}

std::u16string FolderName(int index) {
  const std::string name = "Folder " + std::to_string(index);
  return std::u16string(name.begin(), name.end());
}

// `messages` small messages in folders of `per_folder`, in the order written.
void WriteSource(const fs::path& path, int messages, int per_folder) {
  auto store = pst::Store::Create(
      path, {pst::Format::kUnicode, pst::Encryption::kCompressible, u"Folders", u""});
  pst::Nid folder = 0;
  for (int written = 0; written < messages;) {
    if (written % per_folder == 0)
      folder =
          store->AddFolder(store->root_folder(), FolderName(written / per_folder), u"IPF.Note");
    std::vector<pst::MessageContent> batch;
    const int end =
        std::min({written + kMessagesPerBatch, messages, (written / per_folder + 1) * per_folder});
    for (; written < end; ++written) batch.push_back(SmallMessage(written));
    store->WriteMessages(folder, std::move(batch));
  }
  store->Publish();
}

// A run of PSTCOPY copying `source` into a fresh file.
std::function<bench::Timed()> CopyRun(const Options& options, const fs::path& source,
                                      const fs::path& work) {
  return [&options, source, copy = work / (source.stem().string() + "_copy.pst")] {
    fs::remove(copy);
    return bench::TimedRun({options.pstcopy, source.string(), copy.string(), "--format", "unicode",
                            "--encryption", "compressible"});
  };
}

}  // namespace

int main(int argc, char** argv) {
  bench::CommandLine line(argc, argv, kUsage);
  const Options options = ParseArguments(line);
  const fs::path work =
      fs::temp_directory_path() / ("folder_size_bench_" + std::to_string(getpid()));
  const fs::path sources = options.keep.empty() ? work : options.keep;
  try {
    fs::create_directories(work);
    fs::create_directories(sources);
    const fs::path small = sources / "small_folders.pst";
    const fs::path large = sources / "one_folder.pst";
    fs::remove(small);
    fs::remove(large);
    WriteSource(small, options.messages, options.per_folder);
    WriteSource(large, options.messages, options.messages);
    // Both copies in the same rounds, so a load that comes or goes touches both.
    bench::TimedRun({"cat", large.string()});  // into the page cache; FastestRounds reads small
    const std::vector<bench::Timed> timed = bench::FastestRounds(
        small.string(), work, {CopyRun(options, small, work), CopyRun(options, large, work)},
        options.runs);
    fs::remove_all(work);
    const bench::Timed& small_copy = timed[1];
    const bench::Timed& large_copy = timed[2];
    if (small_copy.exit_code != 0 || large_copy.exit_code != 0) {
      std::cerr << "folder_size_bench: pstcopy failed\n";
      return 1;
    }
    auto per_message = [&](double seconds) { return seconds / options.messages * 1e6; };
    std::cout << options.messages << " messages\n"
              << "folders of " << options.per_folder << ": " << per_message(small_copy.seconds)
              << " us/message (cpu " << per_message(small_copy.cpu_seconds) << ")\n"
              << "one folder: " << per_message(large_copy.seconds) << " us/message (cpu "
              << per_message(large_copy.cpu_seconds) << ")\n"
              << "ratio one folder to folders of " << options.per_folder << ": "
              << large_copy.seconds / small_copy.seconds << " (cpu "
              << large_copy.cpu_seconds / small_copy.cpu_seconds << "; target at most 1)\n"
              << "peak memory " << std::max(small_copy.peak_megabytes, large_copy.peak_megabytes)
              << " MB\n";
    return 0;
  } catch (const std::exception& error) {
    fs::remove_all(work);
    std::cerr << "folder_size_bench: " << error.what() << "\n";
    return 2;
  }
}
