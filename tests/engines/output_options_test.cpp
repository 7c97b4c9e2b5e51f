#include "engines/output_options.h"

#include <gtest/gtest.h>

#include "store/pst_store_format.h"

namespace engines {
namespace {

TEST(StoreFormatFor, AnsiOnlyBelowThreeGibibytes) {
  struct Row {
    const char* name;
    bool ansi;
    const char* size;
    int expected;
  };
  const Row rows[] = {
      {"unicode small", false, "1000", PstStoreFormat::Unicode},
      {"unicode large", false, "9999999999", PstStoreFormat::Unicode},
      {"ansi small", true, "271360", PstStoreFormat::Ansi},
      {"ansi 2.5 GiB", true, "2684354560", PstStoreFormat::Ansi},
      {"ansi one byte below 3 GiB", true, "3221225471", PstStoreFormat::Ansi},
      {"ansi 3 GiB", true, "3221225472", PstStoreFormat::Unicode},
      {"ansi unknown size", true, "", PstStoreFormat::Ansi},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(StoreFormatFor(row.ansi, row.size), row.expected);
  }
}

TEST(EncryptionForRowText, EachRowSelectsTheEncryptionItNames) {
  struct Row {
    const char* text;
    int expected;
  };
  const Row rows[] = {
      {"No Encryption", kEncryptionNone},
      {"Compressed Encryption", kEncryptionCompressible},
      {"Compressible Encryption", kEncryptionCompressible},
      {"Best Encryption", kEncryptionHigh},
      {"", kEncryptionNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(EncryptionForRowText(row.text), row.expected);
  }
}

}  // namespace
}  // namespace engines
