#pragma once

// One sender is one e-mail address, whatever the letter case: the sender list
// shows an address once, and the sender split copies the messages of every
// spelling of a ticked address.

#include <QString>

namespace engines {

// The address in a form that compares equal for every spelling that differs
// only in letter case.
QString SenderKey(const QString& address);

}  // namespace engines
