#pragma once

// The PST format and encryption numbers a job hands the store component for its
// new files, derived from the choices on a job page.

#include <span>

#include <QString>

#include "contract/store_contract.h"

namespace engines {

// PstEncryption numbers of the store component.
using contract::kEncryptionCompressible;
using contract::kEncryptionHigh;
using contract::kEncryptionNone;

// The PstStoreFormat of the new files. A source of 3 GiB or more gets Unicode files even when ANSI
// was chosen. source_size_text is the decimal size the main page stored; empty counts as 0.
int StoreFormatFor(bool ansi_chosen, const QString& source_size_text);

// One row of a page's encryption list: its text and the encryption it selects.
// A page fills its list from its table and reads the choice back by position,
// so a row always gives the encryption its text names.
struct EncryptionRow {
  const char* text;
  int encryption;
};

// The encryption of the row at `row` of `rows`; none when no row is selected.
int EncryptionOfRow(std::span<const EncryptionRow> rows, int row);

}  // namespace engines
