// date_range_split_bench: splits a PST file into one new file per date range,
// four ranges of whole days that together cover the source's delivery dates,
// through the whole engine (split engine, store wrappers, store component, PST
// engine). It prints the ratio of the split's time to cp of the same file
// measured in the same run, and the split's peak memory. Each item's date is
// read once and an item is opened again only for a range that holds it, so the
// four passes should cost about what one single-file split costs.
//
// Make the source with generate_pst (1 GB by default).

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <QDate>
#include <QDateTime>

#include "engines/date_range_split.h"
#include "source_messages.h"
#include "split_bench.h"
#include "split_job_support.h"

namespace {

constexpr int kRanges = 4;
// FILETIME counts 100 ns ticks from 1601; the Unix epoch is 11644473600 s later.
constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kUnixEpochTicks = 116'444'736'000'000'000;

QDate LocalDay(pst::FileTime time) {
  return QDateTime::fromMSecsSinceEpoch((time - kUnixEpochTicks) / kTicksPerMillisecond).date();
}

// The local days of the first and the last delivery, and the message bytes
// delivered on each day.
struct Deliveries {
  QDate first;
  QDate last;
  std::map<QDate, double> bytes_per_day;
};

Deliveries ReadDeliveries(const std::string& source) {
  Deliveries deliveries;
  bench::ForEachMessage(*pst::Store::Open(source), [&](pst::Nid, const pst::MessageInfo& info) {
    if (!info.delivery_time) return;
    const QDate day = LocalDay(*info.delivery_time);
    if (!deliveries.first.isValid() || day < deliveries.first) deliveries.first = day;
    if (!deliveries.last.isValid() || day > deliveries.last) deliveries.last = day;
    deliveries.bytes_per_day[day] += info.size;
  });
  return deliveries;
}

// Days per range: kRanges ranges of whole days, one after the other from the
// first delivery, cover the last.
qint64 DaysPerRange(const QDate& first, const QDate& last) {
  return (first.daysTo(last) + kRanges) / kRanges;
}

std::vector<DateRange> ConsecutiveRanges(const QDate& first, const QDate& last) {
  const qint64 per_range = DaysPerRange(first, last);
  std::vector<DateRange> ranges;
  for (int k = 0; k < kRanges; ++k) {
    const QDate from = first.addDays(k * per_range);
    const QDate to = from.addDays(per_range - 1);
    ranges.push_back({platform::OleDateTime(from.year(), from.month(), from.day(), 0, 0, 0),
                      platform::OleDateTime(to.year(), to.month(), to.day(), 23, 59, 59, 999)});
  }
  return ranges;
}

// The share of the delivered message bytes the fullest range holds.
double LargestRangeShare(const Deliveries& deliveries) {
  const qint64 per_range = DaysPerRange(deliveries.first, deliveries.last);
  std::vector<double> bytes(kRanges);
  double total = 0;
  for (const auto& [day, day_bytes] : deliveries.bytes_per_day) {
    bytes[deliveries.first.daysTo(day) / per_range] += day_bytes;
    total += day_bytes;
  }
  return total > 0 ? *std::max_element(bytes.begin(), bytes.end()) / total : 0;
}

// The child's own arguments: the first and the last day delivered.
int Split(int argc, char** argv, const bench::SplitChild& child) {
  if (child.more.size() != 2) return bench::kSplitStopped;
  const QDate first = QDate::fromString(QString::fromStdString(child.more[0]), Qt::ISODate);
  const QDate last = QDate::fromString(QString::fromStdString(child.more[1]), Qt::ISODate);
  return bench::RunSplitJob(
      argc, argv, child, [&](engines::JobPage& page, const engines::JobOptions& options) {
        return engines::SplitByDateRangeSeparate(page, options, ConsecutiveRanges(first, last));
      });
}

}  // namespace

int main(int argc, char** argv) {
  const bench::SplitBenchOptions options = bench::StartSplitBench(
      argc, argv,
      bench::SplitBenchUsage(
          "date_range_split_bench", "",
          "Times a split of SOURCE into one file per date range (four ranges covering its\n"
          "delivery dates) through the split engine against cp of the same file.\n"),
      Split);
  const Deliveries deliveries = ReadDeliveries(options.source);
  if (!deliveries.first.isValid()) {
    std::cerr << "date_range_split_bench: the source holds no delivered message\n";
    return 1;
  }
  if (bench::OverAnsiLimit(options.source, options.new_files, LargestRangeShare(deliveries),
                           "the fullest range's file"))
    return 0;
  const std::string first = deliveries.first.toString(Qt::ISODate).toStdString();
  const std::string last = deliveries.last.toString(Qt::ISODate).toStdString();
  std::cout << "delivered " << first << " to " << last << ", " << kRanges << " ranges\n";
  return bench::MeasureSplit(options, "file-per-range split", {first, last});
}
