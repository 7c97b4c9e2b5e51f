/*
 * Runs libpff's pffinfo on a PST file and reads its answers out of the printed report.
 * PffinfoOpens looks only at the exit code, while ReadPffInfo runs pffinfo once and picks each
 * labelled line out with a regex.
 */
#include "support/pffinfo_reading.h"

#include <regex>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

ProgramResult RunPffinfo(const fs::path& pst) { return RunProgram({"pffinfo", pst.string()}); }

bool PffinfoOpens(const fs::path& pst) { return RunPffinfo(pst).exit_code == 0; }

PffInfo ReadPffInfo(const fs::path& pst) {
  const ProgramResult result = RunPffinfo(pst);
  if (result.exit_code != 0)
    throw std::runtime_error("pffinfo rejected the file:\n" + result.out + result.err);
  // Takes what follows "label:" and any spaces, up to the end of that line. A label missing from
  // the output gives an empty string rather than an error.
  const auto field = [&](const char* label) {
    std::smatch match;
    const std::regex line(std::string(label) + ":\\s*([^\\n]*)");
    return std::regex_search(result.out, match, line) ? match[1].str() : std::string();
  };
  std::string checksum = field("Password checksum");
  // pffinfo prints "N/A" for a store without a password, and the struct holds that as empty.
  if (checksum == "N/A") checksum.clear();
  return {field("File type"), field("Encryption type"), checksum};
}

}  // namespace testing_support
