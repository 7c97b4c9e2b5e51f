// The file-per-date-range job on a source written for it, in a time zone with
// daylight saving: central Europe, whose clocks went forward at 01:00 UTC on 29
// March 2026. Messages sit on the edges of local days, some of them on another
// day in UTC, so that only a comparison in local time, at full resolution,
// puts each in the right files.

#include "engines/date_range_split.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "com/registry.h"
#include "component/session_object.h"
#include "component/store_component.h"
#include "contract/store_contract.h"
#include "dated_source.h"
#include "engines/output_options.h"
#include "split_job_fixture.h"
#include "store/pst_store_format.h"
#include "support/pffexport_reading.h"
#include "support/pffinfo_reading.h"
#include "support/readpst_reading.h"
#include "support/scoped_time_zone.h"

namespace {

namespace fs = std::filesystem;
using platform::OleDateTime;
using Subjects = std::map<std::string, std::set<std::string>>;  // by folder

// CET, UTC+1; from the last Sunday of March at 02:00 CEST, UTC+2.
constexpr char kCentralEurope[] = "CET-1CEST,M3.5.0,M10.5.0/3";

QDateTime Utc(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC);
}

// Local times in the comments.
const std::vector<DatedFolder> kSource = {
    {u"Inbox",
     {
         {"Before", Utc(2026, 3, 27, 22, 59, 59)},                // 27 Mar 23:59:59 CET
         {"FirstMidnight", Utc(2026, 3, 27, 23, 0, 0)},           // 28 Mar 00:00:00 CET
         {"ClocksForward", Utc(2026, 3, 29, 1, 30, 0)},           // 29 Mar 03:30:00 CEST
         {"LastSecond", Utc(2026, 3, 29, 21, 59, 59)},            // 29 Mar 23:59:59 CEST
         {"LastMillisecond", Utc(2026, 3, 29, 21, 59, 59, 999)},  // 29 Mar 23:59:59.999
         {"NextMidnight", Utc(2026, 3, 29, 22, 0, 0)},            // 30 Mar 00:00:00 CEST
         {"April", Utc(2026, 4, 2, 10, 0, 0)},                    // 2 Apr 12:00 CEST
     }},
    {u"Archive",
     {
         {"NoDeliveryDate", {}, Utc(2026, 3, 28, 9, 0, 0)},  // submitted 28 Mar 10:00 CET
         {"LongAgo", Utc(2025, 12, 31, 22, 30, 0)},          // 31 Dec 23:30 CET
     }},
};

// Whole local days, as the date-range page makes them.
DateRange Days(int year, int month, int first_day, int last_day) {
  return {OleDateTime(year, month, first_day, 0, 0, 0),
          OleDateTime(year, month, last_day, 23, 59, 59, 999)};
}

// While it lives, the store component's `nth` session from now on (from 1)
// cannot be created, as when the component is missing.
class FailingSessionCreation {
 public:
  explicit FailingSessionCreation(int nth) {
    com::RegisterClass(contract::kSessionProgId, [this, nth]() -> com::DispatchPtr {
      return ++created_ == nth ? com::DispatchPtr() : component::MakeSessionObject();
    });
  }
  ~FailingSessionCreation() { component::RegisterStoreComponent(); }
  FailingSessionCreation(const FailingSessionCreation&) = delete;
  FailingSessionCreation& operator=(const FailingSessionCreation&) = delete;

 private:
  int created_ = 0;
};

class DateRangeSplit : public SplitJobTest {
 protected:
  void SetUp() override {
    SplitJobTest::SetUp();
    const fs::path source = temp_.path() / "dated.pst";
    WriteDatedSource(source, kSource);
    UseSourceFile(source);
  }

  engines::JobOptions BothFolders() const {
    return Options(SourceFolders({"Inbox", "Archive"}), "", PstStoreFormat::Unicode,
                   engines::kEncryptionCompressible);
  }
  QStringList Run(const std::vector<DateRange>& ranges) { return Run(ranges, BothFolders()); }
  QStringList Run(const std::vector<DateRange>& ranges, const engines::JobOptions& options) {
    return RunEngine(
        [&](engines::JobPage& page, const engines::JobOptions& job) {
          return engines::SplitByDateRangeSeparate(page, job, ranges);
        },
        options);
  }

  fs::path File(int index) const {
    return output_dir() / ("DateRangeBased" + std::to_string(index) + ".pst");
  }
  QStringList Files(std::initializer_list<int> indexes) const {
    QStringList paths;
    for (int index : indexes) paths.append(QString::fromStdString(File(index).string()));
    return paths;
  }
  std::vector<std::string> FileStrings(std::initializer_list<int> indexes) const {
    std::vector<std::string> paths;
    for (int index : indexes) paths.push_back(File(index).string());
    return paths;
  }

  // The subjects readpst finds in each folder of a new file.
  static Subjects SubjectsByReadpst(const fs::path& file) {
    Subjects subjects;
    for (const auto& [path, mail] : testing_support::MailPerFolderByReadpst(file))
      for (const testing_support::ExportedMail& one : mail)
        subjects[path.substr(path.rfind('\\') + 1)].insert(one.subject);
    return subjects;
  }

  testing_support::ScopedTimeZone zone_{kCentralEurope};
};

TEST_F(DateRangeSplit, PutsEachMessageInTheFileOfEveryRangeHoldingIt) {
  const QStringList listed = Run({Days(2026, 3, 28, 29),  // spans the change of clocks
                                  Days(2026, 3, 29, 30),  // overlaps the first
                                  Days(2026, 4, 1, 5),
                                  {OleDateTime(2020, 1, 1, 0, 0, 0),  // holds nothing
                                   OleDateTime(2020, 1, 2, 23, 59, 59, 999)}});

  const std::vector<Subjects> expected = {
      {{"Inbox", {"FirstMidnight", "ClocksForward", "LastSecond", "LastMillisecond"}},
       {"Archive", {"NoDeliveryDate"}}},
      {{"Inbox", {"ClocksForward", "LastSecond", "LastMillisecond", "NextMidnight"}}},
      {{"Inbox", {"April"}}},
      {},
  };
  EXPECT_EQ(listed, Files({0, 1, 2, 3}));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SubjectsByReadpst(File(i)), expected[i]);
    testing_support::FolderItemCounts counts;
    for (const auto& [folder, subjects] : expected[i])
      counts[folder] = static_cast<int>(subjects.size());
    // Every folder pffexport lists holds items: the empty ones were removed.
    EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(File(i)), counts);
    EXPECT_EQ(testing_support::ReadPffInfo(File(i)).encryption, "compressible");
    EXPECT_EQ(testing_support::StoreNameByReadpst(File(i)),
              "DATERANGEBASED" + std::to_string(i) + ".PST");
  }
  EXPECT_EQ(ProfileStores(), FileStrings({0, 1, 2, 3}));
  EXPECT_EQ(page_.shown, QStringList{RecordingJobPage::kResultsShown});
  EXPECT_TRUE(SourceUnchanged());
}

TEST_F(DateRangeSplit, NoRangeMakesNoFile) {
  const QStringList listed = Run({});
  EXPECT_TRUE(listed.isEmpty());
  EXPECT_EQ(page_.shown, QStringList{RecordingJobPage::kResultsShown});
  EXPECT_TRUE(fs::is_empty(output_dir()));
  EXPECT_TRUE(ProfileStores().empty());
}

TEST_F(DateRangeSplit, StopDuringTheSecondRangeKeepsTheFilesMadeSoFar) {
  // The first range holds five items: the sixth is the second range's first.
  int items = 0;
  page_.on_status = [&](engines::ProgressLine line, const QString&) {
    if (line == engines::ProgressLine::kItem && ++items == 6) page_.running = false;
  };
  const QStringList listed =
      Run({Days(2026, 3, 28, 29), Days(2026, 3, 29, 30), Days(2026, 4, 1, 5)});
  EXPECT_EQ(listed, Files({0, 1}));
  EXPECT_FALSE(fs::exists(File(2)));
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(File(0)),
            (testing_support::FolderItemCounts{{"Archive", 1}, {"Inbox", 4}}));
  // The message under way when Stop came is finished; the next is not copied.
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(File(1)),
            (testing_support::FolderItemCounts{{"Inbox", 1}}));
  EXPECT_EQ(ProfileStores(), FileStrings({0, 1}));
}

TEST_F(DateRangeSplit, ARangeWhoseFileCannotBeMadeEndsTheJobWithTheFilesBefore) {
  fs::create_directory(File(1));  // in the way of the second range's file
  const QStringList listed =
      Run({Days(2026, 3, 28, 29), Days(2026, 3, 29, 30), Days(2026, 4, 1, 5)});
  const QString message =
      QStringLiteral(
          "The new PST file %1 could not be created, so the split stopped before this date "
          "range. Make sure the destination folder can be written to and has free space, then "
          "split again. The files made before it are kept.")
          .arg(QString::fromStdString(File(1).string()));
  EXPECT_EQ(page_.shown, (QStringList{message, RecordingJobPage::kResultsShown}));
  EXPECT_EQ(listed, Files({0}));
  EXPECT_FALSE(fs::exists(File(2)));
  EXPECT_EQ(ProfileStores(), FileStrings({0}));
}

TEST_F(DateRangeSplit, ARangeWhoseSessionCannotBeMadeEndsTheJobWithTheFilesBefore) {
  // Sessions in order: the source's, the first range's (which the job starts
  // with), the read-back of its file, then the second range's.
  const engines::JobOptions options = BothFolders();
  FailingSessionCreation fail_fourth(4);
  const QStringList listed =
      Run({Days(2026, 3, 28, 29), Days(2026, 3, 29, 30), Days(2026, 4, 1, 5)}, options);
  EXPECT_EQ(page_.shown,
            (QStringList{"Saving process stopped,Please register \"Redemption.dll\" to process "
                         "the saving process, Ms Outlook version should be 32 bit.",
                         RecordingJobPage::kResultsShown}));
  EXPECT_EQ(listed, Files({0}));
  EXPECT_FALSE(fs::exists(File(1)));
  EXPECT_EQ(ProfileStores(), FileStrings({0}));
}

TEST(DateRangeFileName, NumbersTheFilesByRangeFromZero) {
  const engines::NewPstName first = engines::DateRangeFileName("/out/", 0);
  EXPECT_EQ(first.path, "/out/DateRangeBased0.pst");
  EXPECT_EQ(first.display_name, "DATERANGEBASED0.PST");
  EXPECT_EQ(engines::DateRangeFileName("/out/", 12).path, "/out/DateRangeBased12.pst");
}

}  // namespace
