#pragma once

// The dates the date filter tests, remembered per folder. A job that walks the
// same folders once per date range reads each item's date on its first walk;
// after that an item is opened only for a range that holds it.

#include <functional>
#include <map>
#include <vector>

#include <QString>

#include "platform/ole_date_time.h"

namespace engines {

class MessageDates {
 public:
  // The date of item `index` (from 1) of the `count` items of `folder_path`;
  // `read` reads it the first time it is asked for. A folder whose count
  // differs from the one it was first walked with is read afresh.
  platform::OleDateTime DateOf(const QString& folder_path, int index, int count,
                               const std::function<platform::OleDateTime()>& read);

 private:
  // OLE values per folder, NaN where an item has not been read yet. A date is
  // rebuilt whole from its value, as the component's dates are made.
  std::map<QString, std::vector<double>> dates_;
};

}  // namespace engines
