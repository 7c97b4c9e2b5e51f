/*
 * Tests two option helpers. StoreFormatFor keeps ANSI only while the size given as text is below 3
 * GiB. EncryptionOfRow maps a list row to an encryption by its position in a table.
 */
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
  // 3 GiB is 3 × 1024³ = 3221225472 bytes, so 3221225471 stays ANSI and 3221225472 becomes
  // Unicode. An empty size keeps ANSI, and Unicode stays Unicode at any size.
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

// The row's position picks the encryption: a row whose wording no text match
// would know still gives the encryption of its place in the table.
TEST(EncryptionOfRow, TheRowsPlaceInTheTablePicksItsEncryption) {
  constexpr EncryptionRow kRows[] = {{"Keine Verschl\u00fcsselung", kEncryptionNone},
                                     {"Compressable Encryption", kEncryptionCompressible},
                                     {"Best Encryption (recommended)", kEncryptionHigh}};
  struct Row {
    int row;
    int expected;
  };
  // Rows -1 and 3 fall outside the three-entry table and give kEncryptionNone.
  const Row rows[] = {{0, kEncryptionNone},
                      {1, kEncryptionCompressible},
                      {2, kEncryptionHigh},
                      {-1, kEncryptionNone},
                      {3, kEncryptionNone}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.row);
    EXPECT_EQ(EncryptionOfRow(kRows, row.row), row.expected);
  }
}

}  // namespace
}  // namespace engines
