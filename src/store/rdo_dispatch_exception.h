#pragma once

#include <exception>
#include <string>

#include <QString>

#include "com/status.h"

// How RdoSession::OpenPstStore reports that both of its tries failed: the
// component's status code and its description of the failure (empty when it
// gave none), whatever kind of failure the call raised.
class RdoDispatchException : public std::exception {
 public:
  RdoDispatchException(com::Status status, QString description);

  // The description, or the status code when there is no description.
  const char* what() const noexcept override { return what_.c_str(); }

  com::Status m_scError;
  QString m_strDescription;

 private:
  std::string what_;
};
