/*
 * Lists each distinct sender of the selected folders for the sender page. Run opens the source in
 * a session of its own and calls Enumerate, which totals the items of every folder and then takes
 * up each message in turn. TakeUp adds each address whose case-folded key is new to seen_ and
 * unreported_. Report hands the page those rows and the progress once the report period has
 * passed, and one last time at the end.
 */
#include "engines/sender_enumeration.h"

#include <algorithm>

#include "com/apartment.h"
#include "engines/job_sessions.h"
#include "engines/sender_key.h"
#include "engines/store_session.h"
#include "store/failure_log.h"
#include "store/rdo_folder.h"
#include "store/rdo_message.h"
#include "store/rdo_session.h"

namespace engines {
namespace {

// A few reports a second keep the page current without making the worker wait
// for the user-interface thread at every message.
constexpr auto kReportPeriod = std::chrono::milliseconds(250);
// Rows handed over in one call: the page adds them while the user waits, and
// some thousands take a few milliseconds.
constexpr std::size_t kRowsPerCall = 2000;

}  // namespace

QString PercentText(int done, int total) {
  // Done 1 of a total of 3 gives "33.33%"; a zero total gives 0 rather than dividing by zero.
  const float share = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f;
  return QString::asprintf("%.2f%%", static_cast<double>(share * 100.0f));
}

SenderEnumeration::SenderEnumeration(JobOptions options, SenderListPage& page)
    : options_(std::move(options)), page_(page) {}

void SenderEnumeration::Run() {
  com::Initialize();
  {
    StoreSession session;
    if (!session.Create()) {
      page_.ShowMessage(RegisterMessage());
    } else {
      try {
        OpenSource(session, options_);
        Enumerate(*session.get());
      } catch (const std::exception& error) {
        qCWarning(lcFailures) << "Sender enumeration of" << options_.source_path
                              << "ended early:" << error.what();
      }
      Report();  // the senders found so far stay listed
    }
  }
  com::Uninitialize();
  page_.EndEnumerationUI();
}

void SenderEnumeration::Enumerate(const RdoSession& session) {
  const std::vector<FolderItems> folders = OpenSelectedFolders(session);
  int total = 0;
  for (const FolderItems& folder : folders) total += folder.count;
  page_.SetItemTotal(total);
  // The first report comes one period after the total is set, not at the first message.
  next_report_ = Clock::now() + kReportPeriod;
  for (const FolderItems& folder : folders) {
    if (!page_.IsRunning()) return;
    // Items are numbered here from 1 to count.
    for (int index = 1; index <= folder.count && page_.IsRunning(); ++index)
      TakeUp(folder.items, index);
  }
}

std::vector<SenderEnumeration::FolderItems> SenderEnumeration::OpenSelectedFolders(
    const RdoSession& session) const {
  std::vector<FolderItems> folders;
  for (const QString& path : options_.selected_folders) {
    if (!page_.IsRunning()) break;
    // A path the store does not know gives no items.
    const RdoItems items(RdoFolder(session.GetFolderByPath(path)).GetItems());
    folders.push_back({items, items.GetCount()});
  }
  return folders;
}

void SenderEnumeration::TakeUp(const RdoItems& items, int index) {
  ++done_;
  const RdoMessage message(items.GetItem(com::Variant::UI4(static_cast<std::uint32_t>(index))));
  const QString address = message.GetSenderEmailAddress();
  if (IsNewSender(address)) {
    seen_.insert(SenderKey(address));
    unreported_.push_back({message.GetSenderName(), address});
  }
  if (Clock::now() < next_report_) return;
  // The subject is read only when a report is due, not for every message.
  subject_ = message.GetSubject();
  Report();
}

bool SenderEnumeration::IsNewSender(const QString& address) const {
  return !seen_.contains(SenderKey(address));
}

void SenderEnumeration::Report() {
  // 4500 rows go to the page in calls of 2000, 2000 and 500.
  for (std::size_t first = 0; first < unreported_.size(); first += kRowsPerCall) {
    const auto begin = unreported_.begin() + static_cast<std::ptrdiff_t>(first);
    page_.AddSenders({begin, begin + static_cast<std::ptrdiff_t>(
                                         std::min(kRowsPerCall, unreported_.size() - first))});
  }
  unreported_.clear();
  page_.ShowProgress(done_, subject_);
  next_report_ = Clock::now() + kReportPeriod;
}

}  // namespace engines
