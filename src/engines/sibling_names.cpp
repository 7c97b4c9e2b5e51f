#include "engines/sibling_names.h"

#include <QSet>

namespace engines {

QStringList DistinctSiblingNames(const QStringList& names) {
  // Case-folded, as look-ups by name compare. Every sibling's own name is
  // reserved, so that a numbered name never takes a later sibling's.
  QSet<QString> reserved;
  for (const QString& name : names) reserved.insert(name.toCaseFolded());
  QSet<QString> given;
  const auto free = [&](const QString& candidate) {
    const QString folded = candidate.toCaseFolded();
    return !given.contains(folded) && !reserved.contains(folded);
  };
  QStringList distinct;
  for (const QString& name : names) {
    QString chosen = name;
    if (given.contains(name.toCaseFolded())) {
      int n = 1;
      do chosen = name + QStringLiteral(" (%1)").arg(++n);
      while (!free(chosen));
    }
    given.insert(chosen.toCaseFolded());
    distinct.append(chosen);
  }
  return distinct;
}

}  // namespace engines
