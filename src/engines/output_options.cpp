/*
 * Turns a job page's choices into the format and encryption numbers the store component takes.
 */
#include "engines/output_options.h"

#include <cstdint>

#include "store/pst_store_format.h"

namespace engines {

int StoreFormatFor(bool ansi_chosen, const QString& source_size_text) {
  // 3 << 30 is 3221225472 bytes, which is 3 GiB.
  constexpr std::int64_t kLargeSource = std::int64_t{3} << 30;
  if (!ansi_chosen) return PstStoreFormat::Unicode;
  const std::int64_t size = source_size_text.toLongLong();  // empty or bad text gives 0
  return size >= kLargeSource ? PstStoreFormat::Unicode : PstStoreFormat::Ansi;
}

int EncryptionOfRow(std::span<const EncryptionRow> rows, int row) {
  // A row of -1, as for no selection, or a row past the table's end gives no encryption.
  if (row < 0 || row >= static_cast<int>(rows.size())) return kEncryptionNone;
  return rows[static_cast<std::size_t>(row)].encryption;
}

}  // namespace engines
