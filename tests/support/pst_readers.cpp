/*
 * Runs independent PST readers and parses what they print. ReadPffInfo runs pffinfo in a fresh
 * temporary directory and takes the file type, encryption and password checksum from its labelled
 * lines.
 */
#include "support/pst_readers.h"

#include <fstream>
#include <regex>
#include <stdexcept>
#include <vector>

#include "support/run_program.h"
#include "support/test_paths.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Runs a reader in work_dir; throws with what it printed when it rejects the file.
std::string RunReader(const std::vector<std::string>& argv, const fs::path& work_dir) {
  // A nonzero exit throws with the program name, argv[0], and everything it printed to either
  // stream.
  const ProgramResult result = RunProgram(argv, work_dir);
  if (result.exit_code != 0)
    throw std::runtime_error(argv[0] + " rejected the file:\n" + result.out + result.err);
  return result.out;
}

}  // namespace

PffInfo ReadPffInfo(const fs::path& pst) {
  TempDir work;
  // pffinfo runs with a new TempDir as its working directory.
  const std::string out = RunReader({"pffinfo", pst.string()}, work.path());
  const auto field = [&](const char* label) {
    std::smatch match;
    const std::regex line(std::string(label) + ":\\s*([^\\n]*)");
    // An absent label yields an empty field rather than an error.
    return std::regex_search(out, match, line) ? match[1].str() : std::string();
  };
  std::string checksum = field("Password checksum");
  // "N/A" means the store has no checksum, and it is held as empty.
  if (checksum == "N/A") checksum.clear();
  return {field("File type"), field("Encryption type"), checksum};
}

}  // namespace testing_support
