// pffinfo (libpff, package pff-tools) reads the files the NDB layer creates
// and reports their format and encryption as written.

#include <gtest/gtest.h>

#include "pst/ndb/ndb.h"
#include "support/pffinfo_reading.h"
#include "support/test_paths.h"

namespace pst::ndb {
namespace {

// One file is created per row, from the format and encryption passed to Database::Create, and each
// row gives the text expected after each label in pffinfo's report.
struct Row {
  const char* name;
  Format format;
  Encryption encryption;
  const char* file_type;  // as pffinfo prints them
  const char* encryption_type;
};

// Every format paired with every encryption, six rows; Unicode files are expected to be reported
// as 64-bit and ANSI ones as 32-bit.
constexpr Row kRows[] = {
    {"UnicodeNone", Format::kUnicode, Encryption::kNone, "64-bit", "none"},
    {"UnicodeCompressible", Format::kUnicode, Encryption::kCompressible, "64-bit", "compressible"},
    {"UnicodeHigh", Format::kUnicode, Encryption::kHigh, "64-bit", "high"},
    {"AnsiNone", Format::kAnsi, Encryption::kNone, "32-bit", "none"},
    {"AnsiCompressible", Format::kAnsi, Encryption::kCompressible, "32-bit", "compressible"},
    {"AnsiHigh", Format::kAnsi, Encryption::kHigh, "32-bit", "high"},
};

TEST(IndependentReader, PffinfoReadsEveryNewEmptyFile) {
  testing_support::TempDir dir;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // Each row gets its own file in the one directory, named after the row.
    const auto path = dir.path() / (std::string(row.name) + ".pst");
    Database::Create(path, row.format, row.encryption);
    const testing_support::ProgramResult pffinfo = testing_support::RunPffinfo(path);
    // Both streams are searched together, so a label matches whichever one pffinfo printed it on,
    // and a failure shows everything it printed.
    const std::string output = pffinfo.out + pffinfo.err;
    EXPECT_EQ(pffinfo.exit_code, 0) << output;
    EXPECT_NE(output.find(std::string("File type:\t\t") + row.file_type), std::string::npos)
        << output;
    EXPECT_NE(output.find(std::string("Encryption type:\t") + row.encryption_type),
              std::string::npos)
        << output;
  }
}

}  // namespace
}  // namespace pst::ndb
