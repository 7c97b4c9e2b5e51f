#pragma once

// Names for the copies of one folder's subfolders in a new file. Other
// writers than Outlook make siblings whose names differ only in letter case
// (Inbox, INBOX, inbox); Outlook, and every look-up by name or path, takes
// such names for one folder, so copied as they are their mail would merge.

#include <QStringList>

namespace engines {

// The names of `names` (siblings, in order) made distinct ignoring letter
// case: a name that an earlier sibling already holds gets " (2)", " (3)" ...,
// the first number that gives a name no sibling holds or was given. Every
// other name stays as it is, the empty name too.
QStringList DistinctSiblingNames(const QStringList& names);

}  // namespace engines
