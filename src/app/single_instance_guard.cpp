/*
 * Records at construction whether the marker already existed, as the code 183; the answer never
 * changes afterwards.
 */
#include "app/single_instance_guard.h"

CSingleInstanceGuard::CSingleInstanceGuard(const std::u16string& name)
    : m_hMutex(std::make_unique<platform::SingleInstanceMarker>(name)) {
  if (m_hMutex->already_exists()) m_dwLastError = kErrorAlreadyExists;
}

bool CSingleInstanceGuard::IsAnotherInstanceRunning() const {
  return m_dwLastError == kErrorAlreadyExists;
}
