// ndb_bench: writes a file of a given size through the NDB layer alone (node
// data streams and heap-page blocks, a commit every few nodes), reads it all
// back, and prints both times as ratios to `cp` of the same file, measured in
// the same run, with the peak memory. Isolates the NDB's share of a copy.
//
//   ndb_bench [MEGABYTES] [--ansi]     default: 1024, Unicode

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "command_line.h"
#include "pst/ndb/ndb.h"

namespace {

using Clock = std::chrono::steady_clock;
using pst::ndb::Database;

// Returns the steady-clock time elapsed since the given point, in seconds as a double.
double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Forks a child that runs cp and waits for it, so the time includes starting the process. The
// child exits with 127 if exec returns.
double TimeCp(const std::filesystem::path& from, const std::filesystem::path& to) {
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execlp("cp", "cp", from.c_str(), to.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return Seconds(start);
}

// Varied bytes made once; each node takes a slice, so making data costs nothing.
std::span<const std::byte> Bytes(std::size_t size, unsigned seed) {
  static const std::vector<std::byte> source = [] {
    std::vector<std::byte> bytes(1 << 20);
    for (std::size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<std::byte>((i * 2654435761u) >> 13);
    return bytes;
  }();
  // The offset is seed % (1 MiB - size), so size must stay below 1 MiB. For example, seed 1 with
  // size 3,000 starts at byte 1.
  return std::span(source).subspan(seed % (source.size() - size), size);
}

}  // namespace

int main(int argc, char** argv) {
  bench::CommandLine line(argc, argv,
                          "usage: ndb_bench [MEGABYTES] [--ansi]\n"
                          "Writes MEGABYTES (1024) through the node database alone, reads them "
                          "back,\nand times both against cp of the same file.\n");
  std::string size;
  bool ansi = false;
  while (line.Next()) {
    if (line.Is("--ansi"))
      ansi = true;
    else
      line.Positional(size, "MEGABYTES");
  }
  const std::uint64_t megabytes = size.empty() ? 1024 : std::stoull(size);
  const auto dir =
      std::filesystem::temp_directory_path() / ("ndb_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "bench.pst";

  const auto write_start = Clock::now();
  std::uint64_t written = 0;
  {
    auto db = Database::Create(path, ansi ? pst::Format::kAnsi : pst::Format::kUnicode,
                               pst::Encryption::kCompressible);
    const auto heap_bytes = Bytes(3000, 1);
    const std::vector<std::byte> heap(heap_bytes.begin(), heap_bytes.end());
    // The loop runs until the payload reaches megabytes << 20 bytes (1 GiB by default). Body sizes
    // are 20,000 + (i * 7919) % 90,000, which ranges from 20,000 to 109,999; i = 1 gives 27,919.
    for (unsigned i = 0; written < megabytes << 20; ++i) {
      const auto body = Bytes(20000 + (i * 7919) % 90000, i);
      const pst::ndb::Nid nid = db->AllocateNid(pst::ndb::NidType::kNormalMessage);
      // Each node gets the heap page as its data and the body as the stream of a single attachment
      // subnode.
      const pst::ndb::SubnodeEntry attachment{pst::ndb::MakeNid(pst::ndb::NidType::kAttachment, 1),
                                              db->WriteStream(body), 0};
      const std::vector<std::vector<std::byte>> pages{heap};
      db->PutNode({nid, db->WriteBlocks(pages), db->WriteSubnodes({&attachment, 1}), 0x122});
      written += body.size() + heap.size();
      // This commits at i = 0, 10, 20 and so on; the commit after the loop writes whatever is
      // left, before the scope closes the database and the write time is taken.
      if (i % 10 == 0) db->Commit();
    }
    db->Commit();
  }
  const double write_seconds = Seconds(write_start);

  const auto read_start = Clock::now();
  std::uint64_t read = 0;
  {
    const auto db = Database::Open(path);
    // Reads every node's data and each of its subnodes' data; main returns 1 unless the total
    // equals what was written.
    db->ForEachNode([&](const pst::ndb::NodeEntry& node) {
      read += db->ReadData(node.data_bid).ReadAll().size();
      for (const auto& sub : db->ReadSubnodes(node.subnode_bid)) {
        read += db->ReadData(sub.data_bid).ReadAll().size();
      }
    });
  }
  const double read_seconds = Seconds(read_start);
  // cp copies the file just written, in the same run, so both ratios share its disk state.
  const double cp_seconds = TimeCp(path, dir / "cp.pst");

  rusage usage{};
  // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
  getrusage(RUSAGE_SELF, &usage);
  std::cout << "file " << std::filesystem::file_size(path) << " bytes, data " << written
            << " written, " << read << " read\n"
            << "write " << write_seconds << " s, read " << read_seconds << " s, cp " << cp_seconds
            << " s\n"
            << "write ratio to cp " << write_seconds / cp_seconds << "\n"
            << "read ratio to cp " << read_seconds / cp_seconds << "\n"
            << "peak memory " << usage.ru_maxrss / 1024 << " MB\n";
  // Removes the temporary directory, including the copy cp made.
  std::filesystem::remove_all(dir);
  return read == written ? 0 : 1;
}
