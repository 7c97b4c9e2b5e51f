/*
 * Stores the status and description, then fixes the what() text once: the description when one is
 * given, otherwise a sentence that quotes com::StatusText of the status.
 */
#include "store/rdo_dispatch_exception.h"

#include <utility>

#include "com/dispatch_error.h"

RdoDispatchException::RdoDispatchException(com::Status status, QString description)
    : m_scError(status), m_strDescription(std::move(description)) {
  what_ = m_strDescription.isEmpty()
              ? "The store component failed with status " + com::StatusText(status) + "."
              : m_strDescription.toStdString();
}
