/*
 * Turns each DatedFolder into a fixture folder and each DatedMail into a fixture message with
 * fixed sender and body, then writes the whole store to `path` in one call. Valid QDateTimes
 * become FILETIME tick counts.
 */
#include "dated_source.h"

#include <QString>

#include "support/fixture_stores.h"

namespace {

// FILETIME counts 100 ns ticks from 1601; the Unix epoch is 11644473600 s later.
constexpr std::int64_t kTicksPerMillisecond = 10'000;
// 11644473600 s × 10,000,000 ticks per second gives this value.
constexpr std::int64_t kUnixEpochTicks = 116'444'736'000'000'000;

pst::FileTime FileTime(const QDateTime& moment) {
  // Worked example: the Unix epoch itself (0 ms) maps to kUnixEpochTicks, and one millisecond
  // later adds 10,000 ticks.
  return moment.toMSecsSinceEpoch() * kTicksPerMillisecond + kUnixEpochTicks;
}

testing_support::FixtureMessage Mail(const DatedMail& mail) {
  testing_support::FixtureMessage message;
  message.subject = QString::fromStdString(mail.subject).toStdU16String();
  message.sender_name = u"Dated Sender";
  message.sender_address = u"dated@example.org";
  message.body = u"Body of " + message.subject;
  // An invalid date leaves the field unset, so the message carries no such time.
  if (mail.delivered.isValid()) message.delivery_time = FileTime(mail.delivered);
  if (mail.submitted.isValid()) message.submit_time = FileTime(mail.submitted);
  return message;
}

}  // namespace

void WriteDatedSource(const std::filesystem::path& path, const std::vector<DatedFolder>& folders) {
  testing_support::FixtureStore store;
  store.display_name = u"Dated";
  for (const DatedFolder& folder : folders) {
    // Folders are written in input order. Each is filled through the reference just appended.
    testing_support::FixtureFolder& written = store.folders.emplace_back();
    written.name = folder.name;
    for (const DatedMail& one : folder.mail) written.messages.push_back(Mail(one));
  }
  testing_support::WriteFixtureStore(path, store);
}
