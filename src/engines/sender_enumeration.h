#pragma once

// The sender enumeration that fills the sender page's list before a split by
// sender: it reads the sender of every message of the selected folders, in a
// store session of its own on the calling thread (the page's worker), and hands
// the page each address once, with the first display name seen for it.

#include <chrono>
#include <vector>

#include <QSet>
#include <QString>

#include "engines/job_options.h"
#include "engines/sender_list_page.h"
#include "store/rdo_items.h"

class RdoSession;

namespace engines {

// The share of `done` in `total` as the page shows it, "33.33%"; "0.00%" when
// total is 0.
QString PercentText(int done, int total);

class SenderEnumeration {
 public:
  // Uses the source path and password and the selected folders of `options`.
  // `page` outlives the enumeration.
  SenderEnumeration(JobOptions options, SenderListPage& page);

  // The whole enumeration. Every way out ends with page.EndEnumerationUI().
  void Run();

 private:
  using Clock = std::chrono::steady_clock;
  struct FolderItems {
    RdoItems items;
    int count = 0;
  };

  void Enumerate(const RdoSession& session);
  std::vector<FolderItems> OpenSelectedFolders(const RdoSession& session) const;
  void TakeUp(const RdoItems& items, int index);
  // True when no row found so far holds the address, in any letter case.
  bool IsNewSender(const QString& address) const;
  // Hands the page the senders found since the last report and the progress.
  void Report();

  JobOptions options_;
  SenderListPage& page_;
  QSet<QString> seen_;  // SenderKey of every address found
  std::vector<SenderRow> unreported_;
  int done_ = 0;
  QString subject_;  // of the message in hand when progress was last due
  Clock::time_point next_report_;
};

}  // namespace engines
