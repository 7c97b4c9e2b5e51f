#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/single_instance_marker.h"

// Marks a running instance machine-wide under a fixed name; built before the application
// object, it only tells whether another instance held the mark first.
class CSingleInstanceGuard {
 public:
  explicit CSingleInstanceGuard(const std::u16string& name);

  bool IsAnotherInstanceRunning() const;

  static constexpr std::uint32_t kErrorAlreadyExists = 183;

 private:
  std::uint32_t m_dwLastError = 0;
  std::unique_ptr<platform::SingleInstanceMarker> m_hMutex;  // closed with the guard
};
