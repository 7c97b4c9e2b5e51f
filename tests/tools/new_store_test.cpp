// A new empty store of each format and encryption, and one with a password,
// as pffinfo sees it.

#include <gtest/gtest.h>

#include "pst/messaging/messaging.h"
#include "support/pffinfo_reading.h"
#include "support/test_paths.h"

namespace tools_test {
namespace {

struct NewStoreCase {
  const char* name;
  pst::Format format;
  pst::Encryption encryption;
  const char16_t* password;
  const char* file_type;        // as pffinfo prints it
  const char* encryption_type;  // as pffinfo prints it
  const char* password_crc;     // pffinfo's "Password checksum", empty for none
};

// Names the row in test output instead of dumping its bytes.
inline void PrintTo(const NewStoreCase& row, std::ostream* out) { *out << row.name; }

// The CRC of "pass12345" is the one pffinfo shows for pst2john_97_outlook_pass12345.pst.
constexpr NewStoreCase kCases[] = {
    {"UnicodeNone", pst::Format::kUnicode, pst::Encryption::kNone, u"", "64-bit", "none", ""},
    {"UnicodeCompressible", pst::Format::kUnicode, pst::Encryption::kCompressible, u"", "64-bit",
     "compressible", ""},
    {"UnicodeHigh", pst::Format::kUnicode, pst::Encryption::kHigh, u"", "64-bit", "high", ""},
    {"AnsiNone", pst::Format::kAnsi, pst::Encryption::kNone, u"", "32-bit", "none", ""},
    {"AnsiCompressible", pst::Format::kAnsi, pst::Encryption::kCompressible, u"", "32-bit",
     "compressible", ""},
    {"AnsiHigh", pst::Format::kAnsi, pst::Encryption::kHigh, u"", "32-bit", "high", ""},
    {"UnicodeWithPassword", pst::Format::kUnicode, pst::Encryption::kCompressible, u"pass12345",
     "64-bit", "compressible", "0xb1031b28"},
};

class NewStore : public testing::TestWithParam<NewStoreCase> {};

TEST_P(NewStore, ReadsInPffinfoWithItsFormatEncryptionAndPassword) {
  const auto& row = GetParam();
  testing_support::TempDir work;
  const auto file = work.path() / "new.pst";
  pst::Store::Create(file, {row.format, row.encryption, u"New store", row.password});

  const auto info = testing_support::RunPffinfo(file);
  ASSERT_EQ(info.exit_code, 0) << info.err;
  EXPECT_NE(info.out.find(std::string("File type:\t\t") + row.file_type), std::string::npos)
      << info.out;
  EXPECT_NE(info.out.find(std::string("Encryption type:\t") + row.encryption_type),
            std::string::npos)
      << info.out;
  if (*row.password_crc) {
    EXPECT_NE(info.out.find(std::string("Password checksum:\t") + row.password_crc),
              std::string::npos)
        << info.out;
  }
  for (const auto& problem : pst::CheckFile(file)) ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(Stores, NewStore, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tools_test
