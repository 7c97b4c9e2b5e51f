/*
 * Starts a split job in this order: COM on the calling thread, the source session created and the
 * source opened, then the output session created. A failed create shows the register message on
 * the page; a source that cannot be opened is only logged. Either case returns false.
 */
#include "engines/job_sessions.h"

#include "com/apartment.h"
#include "engines/job_page.h"
#include "engines/store_session.h"
#include "store/failure_log.h"
#include "store/pst_store_format.h"
#include "store/rdo_dispatch_exception.h"

namespace engines {

bool StartSessions(JobPage& page, const JobOptions& options, StoreSession& source,
                   StoreSession& output) {
  com::Initialize();
  if (!source.Create()) {
    ShowRegisterMessage(page);
    return false;
  }
  try {
    OpenSource(source, options);
  } catch (const RdoDispatchException& error) {
    // No message: the pages before this one opened the source already.
    qCWarning(lcFailures) << "the source" << options.source_path
                          << "could not be opened:" << error.what();
    return false;
  }
  // The output session is made only after the source opened, so a source that cannot be read stops
  // the job before it exists.
  if (output.Create()) return true;
  ShowRegisterMessage(page);
  return false;
}

void OpenSource(StoreSession& source, const JobOptions& options) {
  source.OpenPstStore(options.source_path, com::Variant::I4(PstStoreFormat::KeepSource),
                      com::Variant::Missing(), TextOrMissing(options.source_password),
                      com::Variant::Missing());
}

QString RegisterMessage() {
  return QStringLiteral(
      "Saving process stopped,Please register \"Redemption.dll\" to process the saving "
      "process, Ms Outlook version should be 32 bit.");
}

void ShowRegisterMessage(JobPage& page) { page.ShowMessage(RegisterMessage()); }

}  // namespace engines
