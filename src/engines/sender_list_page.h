#pragma once

// What the sender enumeration needs from the page whose list it fills. The
// enumeration calls these on its worker thread; the page runs each on the
// user-interface thread. Rows and progress come a few times a second, not per
// message, so the page stays responsive.

#include <vector>

#include <QString>

namespace engines {

// One row of the list: the first display name seen with an address, and the address.
struct SenderRow {
  QString name;
  QString address;
  bool operator==(const SenderRow&) const = default;
};

class SenderListPage {
 public:
  virtual ~SenderListPage() = default;

  // Cleared by Stop; polled before each folder and each message.
  virtual bool IsRunning() const = 0;
  // The items of the selected folders: the progress bar's end and the
  // percentage's base.
  virtual void SetItemTotal(int total) = 0;
  // Appends senders not listed before, ticked.
  virtual void AddSenders(const std::vector<SenderRow>& rows) = 0;
  // `done` messages taken up so far; `subject` is the one in hand.
  virtual void ShowProgress(int done, const QString& subject) = 0;
  // An information box owned by the page; returns when the user closed it.
  virtual void ShowMessage(const QString& text) = 0;
  // The enumeration has ended: the page leaves its running state.
  virtual void EndEnumerationUI() = 0;
};

}  // namespace engines
