#pragma once

// The PST format and encryption numbers a job hands the store component for its
// new files, derived from the choices on a job page.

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

// The encryption an encryption row's text names: "No Encryption" none,
// "Compressed Encryption" and "Compressible Encryption" compressible, "Best
// Encryption" high. No row selected (empty text) gives none. Both job pages
// use this, so one text gives one encryption wherever its row stands.
int EncryptionForRowText(const QString& row_text);

}  // namespace engines
