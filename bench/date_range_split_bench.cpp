// date_range_split_bench: splits a PST file into one new file per date range,
// four ranges of whole days that together cover the source's delivery dates,
// through the whole engine (split engine, store wrappers, store component, PST
// engine). It prints the ratio of the split's time to cp of the same file
// measured in the same run, and the split's peak memory. Each item's date is
// read once and an item is opened again only for a range that holds it, so the
// four passes should cost about what one single-file split costs.
//
//   date_range_split_bench SOURCE [--keep DIR]
//
// --keep DIR leaves the new files of the last run in DIR. Make the source with
// generate_pst (1 GB by default).

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>

#include "component/store_component.h"
#include "engines/date_range_split.h"
#include "pst/messaging/messaging.h"
#include "split_job_support.h"
#include "timed_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRanges = 4;
// FILETIME counts 100 ns ticks from 1601; the Unix epoch is 11644473600 s later.
constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kUnixEpochTicks = 116'444'736'000'000'000;

QDate LocalDay(pst::FileTime time) {
  return QDateTime::fromMSecsSinceEpoch((time - kUnixEpochTicks) / kTicksPerMillisecond).date();
}

// The local days of the first and the last delivery below `folder`, widened into `span`.
void WidenToDeliveries(const pst::Store& store, pst::Nid folder, std::pair<QDate, QDate>& span) {
  for (pst::Nid message : store.Messages(folder)) {
    const std::optional<pst::FileTime> delivered = store.ReadMessageInfo(message).delivery_time;
    if (!delivered) continue;
    const QDate day = LocalDay(*delivered);
    if (!span.first.isValid() || day < span.first) span.first = day;
    if (!span.second.isValid() || day > span.second) span.second = day;
  }
  for (pst::Nid subfolder : store.Subfolders(folder)) WidenToDeliveries(store, subfolder, span);
}

std::pair<QDate, QDate> DeliveryDays(const std::string& source) {
  const auto store = pst::Store::Open(source);
  std::pair<QDate, QDate> span;
  WidenToDeliveries(*store, store->root_folder(), span);
  return span;
}

// kRanges ranges of whole days, one after the other from `first`, covering `last`.
std::vector<DateRange> ConsecutiveRanges(const QDate& first, const QDate& last) {
  const qint64 per_range = (first.daysTo(last) + kRanges) / kRanges;
  std::vector<DateRange> ranges;
  for (int k = 0; k < kRanges; ++k) {
    const QDate from = first.addDays(k * per_range);
    const QDate to = from.addDays(per_range - 1);
    ranges.push_back({platform::OleDateTime(from.year(), from.month(), from.day(), 0, 0, 0),
                      platform::OleDateTime(to.year(), to.month(), to.day(), 23, 59, 59, 999)});
  }
  return ranges;
}

// The measured part, run in a child process of its own so its peak memory is its own.
int Split(int argc, char** argv, const QString& source, const QString& output_dir,
          const QDate& first, const QDate& last) {
  QCoreApplication application(argc, argv);
  component::RegisterStoreComponent();
  bench::SilentPage page;
  const int result = engines::SplitByDateRangeSeparate(
      page, bench::WholeSourceJob(source, output_dir), ConsecutiveRanges(first, last));
  return result == 1 ? 0 : 1;
}

int Usage() {
  std::cerr << "usage: date_range_split_bench SOURCE [--keep DIR]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "--split")
    return Split(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                 QDate::fromString(argv[4], Qt::ISODate), QDate::fromString(argv[5], Qt::ISODate));
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--keep")) return Usage();
  const std::string self = fs::canonical("/proc/self/exe").string();
  const std::string source = argv[1];
  const fs::path work =
      fs::temp_directory_path() / ("date_range_split_bench_" + std::to_string(getpid()));
  const fs::path output = argc == 4 ? fs::path(argv[3]) : work / "split";
  fs::create_directories(work);
  fs::create_directories(output);

  const auto [first, last] = DeliveryDays(source);
  if (!first.isValid()) {
    std::cerr << "date_range_split_bench: the source holds no delivered message\n";
    return 1;
  }
  // The first cp brings the source into the page cache, so both measured runs
  // start from the same cache state.
  bench::TimedRun({"cp", source, (work / "cp.pst").string()});
  fs::remove(work / "cp.pst");
  const bench::Timed cp = bench::FastestRun({"cp", source, (work / "cp.pst").string()},
                                            [&] { fs::remove(work / "cp.pst"); });
  // An existing file is opened as it is, so each run starts from an empty folder.
  const bench::Timed split = bench::Fastest([&] {
    for (const fs::directory_entry& file : fs::directory_iterator(output)) fs::remove(file);
    return bench::TimedRun({self, "--split", source, output.string() + "/",
                            first.toString(Qt::ISODate).toStdString(),
                            last.toString(Qt::ISODate).toStdString()});
  });
  std::uintmax_t written = 0;
  for (const fs::directory_entry& file : fs::directory_iterator(output))
    written += file.file_size();
  fs::remove_all(work);
  if (split.exit_code != 0) {
    std::cerr << "date_range_split_bench: the split failed with exit code " << split.exit_code
              << "\n";
    return 1;
  }
  std::cout << "source " << fs::file_size(source) << " bytes, delivered "
            << first.toString(Qt::ISODate).toStdString() << " to "
            << last.toString(Qt::ISODate).toStdString() << ", " << kRanges << " ranges\n"
            << "one file per range: " << written << " bytes written\n"
            << "file-per-range split " << split.seconds << " s, cp " << cp.seconds << " s\n"
            << "ratio to cp " << split.seconds / cp.seconds << "\n"
            << "peak memory " << split.peak_megabytes << " MB\n";
  if (argc == 4) std::cout << "new files kept in " << output.string() << "\n";
  return 0;
}
