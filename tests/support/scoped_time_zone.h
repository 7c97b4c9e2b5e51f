#pragma once

// Pins the process's local time zone while it lives: message dates are read in
// local time, so a test that places them on the edges of days names its zone.

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace testing_support {

class ScopedTimeZone {
 public:
  // A zone name or a POSIX rule such as "CET-1CEST,M3.5.0,M10.5.0/3".
  explicit ScopedTimeZone(const char* zone) {
    if (const char* before = getenv("TZ")) previous_ = before;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (previous_)
      setenv("TZ", previous_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace testing_support
