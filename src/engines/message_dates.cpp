/*
 * Caches each item's date per folder in a vector filled with NaN. A later walk over the same
 * folder calls read only for the items not yet read.
 */
#include "engines/message_dates.h"

#include <cmath>
#include <limits>

namespace engines {

platform::OleDateTime MessageDates::DateOf(const QString& folder_path, int index, int count,
                                           const std::function<platform::OleDateTime()>& read) {
  constexpr double kNotRead = std::numeric_limits<double>::quiet_NaN();
  std::vector<double>& folder = dates_[folder_path];
  if (folder.size() != static_cast<std::size_t>(count)) folder.assign(count, kNotRead);
  // An index outside 1..count is read every time and never stored.
  if (index < 1 || index > count) return read();
  double& known = folder[index - 1];
  if (std::isnan(known)) known = read().value();
  return platform::OleDateTime(known);
}

}  // namespace engines
