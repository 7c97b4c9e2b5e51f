#include "engines/sibling_names.h"

#include <QSet>

namespace engines {

QStringList DistinctSiblingNames(const QStringList& names) {
  // Case-folded, as look-ups by name compare.
  QSet<QString> given;
  QSet<QString> reserved;  // every sibling's own name, gathered once a name repeats
  const auto taken = [&](const QString& candidate) {
    const QString folded = candidate.toCaseFolded();
    return given.contains(folded) || reserved.contains(folded);
  };
  QStringList distinct;
  for (const QString& name : names) {
    QString chosen = name;
    if (given.contains(name.toCaseFolded())) {
      // A numbered name must not take a sibling's own, earlier or later.
      if (reserved.isEmpty())
        for (const QString& sibling : names) reserved.insert(sibling.toCaseFolded());
      int n = 1;
      do chosen = name + QStringLiteral(" (%1)").arg(++n);
      while (taken(chosen));
    }
    given.insert(chosen.toCaseFolded());
    distinct.append(chosen);
  }
  return distinct;
}

}  // namespace engines
