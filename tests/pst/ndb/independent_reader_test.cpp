// pffinfo (libpff, package pff-tools) reads the files the NDB layer creates
// and reports their format and encryption as written.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

#include "pst/ndb/ndb.h"
#include "support/test_paths.h"

namespace pst::ndb {
namespace {

struct Row {
  const char* name;
  Format format;
  Encryption encryption;
  const char* file_type;  // as pffinfo prints them
  const char* encryption_type;
};

constexpr Row kRows[] = {
    {"UnicodeNone", Format::kUnicode, Encryption::kNone, "64-bit", "none"},
    {"UnicodeCompressible", Format::kUnicode, Encryption::kCompressible, "64-bit", "compressible"},
    {"UnicodeHigh", Format::kUnicode, Encryption::kHigh, "64-bit", "high"},
    {"AnsiNone", Format::kAnsi, Encryption::kNone, "32-bit", "none"},
    {"AnsiCompressible", Format::kAnsi, Encryption::kCompressible, "32-bit", "compressible"},
    {"AnsiHigh", Format::kAnsi, Encryption::kHigh, "32-bit", "high"},
};

// The path is one of our own temporary folder, so quoting it is enough.
std::string RunPffinfo(const std::filesystem::path& file, int& status) {
  const std::string command = "pffinfo '" + file.string() + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  std::array<char, 4096> buffer;
  while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get()))
    output.append(buffer.data(), n);
  status = pclose(pipe.release());
  return output;
}

TEST(IndependentReader, PffinfoReadsEveryNewEmptyFile) {
  testing_support::TempDir dir;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const auto path = dir.path() / (std::string(row.name) + ".pst");
    Database::Create(path, row.format, row.encryption);
    int status = -1;
    const std::string output = RunPffinfo(path, status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find(std::string("File type:\t\t") + row.file_type), std::string::npos)
        << output;
    EXPECT_NE(output.find(std::string("Encryption type:\t") + row.encryption_type),
              std::string::npos)
        << output;
  }
}

}  // namespace
}  // namespace pst::ndb
