#include "engines/sender_key.h"

namespace engines {

QString SenderKey(const QString& address) { return address.toCaseFolded(); }

}  // namespace engines
