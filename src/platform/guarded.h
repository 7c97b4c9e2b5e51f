#pragma once

#include <exception>

#include <QString>

namespace platform {

class Dialog;

// Shows an error in an information box owned by `owner`, captioned with the application's
// display name. Any thread.
void ReportError(const Dialog* owner, const QString& text);

// Runs `body`; an exception it throws is shown to the user instead of escaping an event
// handler or a worker, so the wizard stays usable.
template <class Body>
void Guarded(const Dialog* owner, Body&& body) {
  try {
    body();
  } catch (const std::exception& error) {
    ReportError(owner, QString::fromUtf8(error.what()));
  }
}

}  // namespace platform
