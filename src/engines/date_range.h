#pragma once

#include "platform/ole_date_time.h"

// One date range, both ends inclusive.
struct DateRange {
  platform::OleDateTime dtStart;
  platform::OleDateTime dtEnd;
};
