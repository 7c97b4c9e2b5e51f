#pragma once

// Whether a copied message keeps the columns of its recipient and attachment
// tables: a reader listing them from the tables must see in the copy every
// column it saw in the source.

#include "pst/messaging/messaging.h"

namespace pst {

// Copies the message into the target's top folder and checks its table
// columns. Returns whether the source message has an attachment table.
bool ExpectCopyKeepsTableColumns(const Store& source, Nid message, Store& target);

}  // namespace pst
