// The single-output-file engines run against the mailbox fixture store
// (support/fixture_catalog.h): Inbox 6 and Sent Items 5 messages, Contacts and
// Calendar one item each, every one sent by saqib.razzaq@xp.local and
// delivered on 21 June 2011 between 23:46:39 and 23:54:43 UTC.

#include "engines/single_file_split.h"

#include <filesystem>
#include <map>
#include <string>

#include "engines/output_options.h"
#include "made_store.h"
#include "split_job_fixture.h"
#include "store/pst_store_format.h"
#include "support/fixture_catalog.h"
#include "support/pffexport_reading.h"
#include "support/pffinfo_reading.h"
#include "support/readpst_reading.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FolderItemCounts;

// Each test runs the base SetUp first, which writes the profile and creates the output folder, and
// only then picks the mailbox fixture as source. SourceFolders and Options both read that source,
// so they work only after this SetUp.
class SingleOutputEngines : public SplitJobTest {
 protected:
  void SetUp() override {
    SplitJobTest::SetUp();
    UseFixture(testing_support::kMailbox);
  }
};

// Three of the four fixture folders go into one ANSI file with high encryption and a password. The
// file is then read by three separate tools, so a fault in counts, folders or header shows up in
// whichever reader catches it.
TEST_F(SingleOutputEngines, SinglePstHoldsExactlyTheSelectedFolders) {
  const QStringList listed = RunEngine(
      engines::SplitToSinglePst, Options(SourceFolders({"Inbox", "Sent Items", "Contacts"}), "pw",
                                         PstStoreFormat::Ansi, engines::kEncryptionHigh));

  // The output folder starts empty in every test, so the first run takes the bare name with no
  // number.
  const fs::path file = output_dir() / "SingleFldSplit.pst";
  EXPECT_EQ(listed, QStringList{QString::fromStdString(file.string())});
  // Calendar is absent because it was not selected. The counts are the fixture's own per-folder
  // totals.
  const FolderItemCounts expected{{"Contacts", 1}, {"Inbox", 6}, {"Sent Items", 5}};
  // Every folder pffexport sees holds items: no empty folder was left.
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file), expected);
  EXPECT_EQ(testing_support::FoldersWithItemsByReadpst(file),
            (std::set<std::string>{"Contacts", "Inbox", "Sent Items"}));
  const testing_support::PffInfo info = testing_support::ReadPffInfo(file);
  // The ANSI store format is reported as the 32-bit file type. The Unicode runs below report
  // 64-bit.
  EXPECT_EQ(info.file_type, "32-bit");
  EXPECT_EQ(info.encryption, "high");
  EXPECT_EQ(info.password_checksum, "0xe15e9d69");  // zlib: crc32(b"pw", ~0) ^ ~0
  // The engine attaches its output to the profile written in SetUp, and the source is not among
  // the profile's stores.
  EXPECT_EQ(ProfileStores(), std::vector<std::string>{file.string()});
  EXPECT_TRUE(SourceUnchanged());
}

// The same job runs three times into one output folder. Earlier files stay there, so each run must
// take the next free name: bare first, then numbered from 0. The store's display name follows the
// stem it chose.
TEST_F(SingleOutputEngines, SinglePstTakesTheFirstFreeName) {
  const engines::JobOptions options =
      Options(SourceFolders({"Contacts"}), "", PstStoreFormat::Unicode, engines::kEncryptionNone);
  // The lambda reuses one options object, so the only thing that changes between runs is what
  // already lies in the output folder.
  const auto run = [&] { return RunEngine(engines::SplitToSinglePst, options); };
  const std::pair<const char*, const char*> kNames[] = {
      {"SingleFldSplit.pst", "TARVIX_SINGLEFLDSPLIT"},
      {"SingleFldSplit0.pst", "TARVIX_SINGLEFLDSPLIT0"},
      {"SingleFldSplit1.pst", "TARVIX_SINGLEFLDSPLIT1"}};
  for (const auto& [expected, display_name] : kNames) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(run(), QStringList{QString::fromStdString((output_dir() / expected).string())});
    EXPECT_EQ(testing_support::StoreNameByReadpst(output_dir() / expected), display_name);
    const testing_support::PffInfo info = testing_support::ReadPffInfo(output_dir() / expected);
    // Unicode is reported as 64-bit. With no password given, pffinfo reports no checksum.
    EXPECT_EQ(info.file_type, "64-bit");
    EXPECT_EQ(info.encryption, "none");
    EXPECT_EQ(info.password_checksum, "");
  }
}

// The sender and date-range engines name their files and stores after their
// own stems.
TEST_F(SingleOutputEngines, SenderAndDateFilesCarryTheirStemsDisplayName) {
  struct Row {
    const char* name;
    Engine engine;
    const char* file;
    const char* display_name;
  };
  // The sender row names the fixture's one sender, and the date row passes no range, which copies
  // everything. Both engines therefore have an item to write, and the rows differ only in engine,
  // file stem and display name.
  const Row kRows[] = {
      {"sender",
       [](engines::JobPage& page, const engines::JobOptions& options) {
         return engines::SplitBySender(page, options, {"saqib.razzaq@xp.local"});
       },
       "SenderEmailIDBased.pst", "TARVIX_SENDEREMAILIDBASED"},
      {"date range",
       [](engines::JobPage& page, const engines::JobOptions& options) {
         return engines::SplitByDateRangeSingle(page, options, {});
       },
       "DateRangeBased.pst", "TARVIX_DATERANGEBASED"},
  };
  const engines::JobOptions options =
      Options(SourceFolders({"Contacts"}), "", PstStoreFormat::Unicode, engines::kEncryptionNone);
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // The second run finds the first file still present, so it must take the stem with 0 appended.
    for (const char* suffix : {"", "0"}) {
      // The suffix goes in before the last four characters, the ".pst" extension:
      // "DateRangeBased.pst" with "0" becomes "DateRangeBased0.pst".
      const fs::path file =
          output_dir() / (std::string(row.file).insert(std::string(row.file).size() - 4, suffix));
      EXPECT_EQ(RunEngine(row.engine, options), QStringList{QString::fromStdString(file.string())});
      EXPECT_EQ(testing_support::StoreNameByReadpst(file), std::string(row.display_name) + suffix);
    }
  }
}

// A selected path in which the source's root path does not occur (here: other
// letter case) is looked up unchanged in the new file. Where it names the new
// file's own root, the items arrive; where it names no folder there, nothing
// arrives, yet every item is gone through with its status.
TEST_F(SingleOutputEngines, FolderPathWithoutTheRootPathIsLookedUpUnchanged) {
  // made is the folder map expected when the new file is read back. An empty map means no folder
  // holds anything.
  struct Row {
    const char* name;
    const char16_t* source_name;
    QString selected;
    std::map<std::string, engines_test::FolderFacts> made;
  };
  // Each selected path differs from its source root only in letter case, so it never contains the
  // source root path literally. The first names the new file's root; the second names a root that
  // does not exist there.
  const Row kRows[] = {
      {"names the new root",
       u"TARVIX_SINGLEFLDSPLIT",
       "\\\\tarvix_singlefldsplit\\Inbox",
       {{"Inbox", {u"IPF.Note", 3}}}},
      {"names nothing there", u"Other", "\\\\OTHER\\Inbox", {}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // Each row writes its own source file, named after the row, with three note items in Inbox.
    // The rows therefore share nothing but the output folder.
    const fs::path source = temp_.path() / (std::string(row.name) + ".pst");
    engines_test::MakeStore(source, row.source_name, {{"Inbox", u"IPF.Note", 3}});
    UseSourceFile(source);
    int statuses = 0;
    // The counter is local to the row and the handler is replaced each time, so the second row's
    // count starts again at zero.
    page_.on_status = [&](engines::ProgressLine line, const QString&) {
      if (line == engines::ProgressLine::kItem) ++statuses;
    };
    const QStringList listed =
        RunEngine(engines::SplitToSinglePst,
                  Options({row.selected}, "", PstStoreFormat::Unicode, engines::kEncryptionNone));
    // ASSERT ends the test here if the file is not listed, so listed[0] is never read out of
    // range.
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(engines_test::ReadFolders(listed[0].toStdString()), row.made);
    // Three item statuses arrive in both rows, including the one where no folder matched and
    // nothing was copied.
    EXPECT_EQ(statuses, 3);
  }
}

// All four fixture folders with their counts. This is the result when every folder is selected and
// every item passes the filter.
const FolderItemCounts kEveryItem{
    {"Calendar", 1}, {"Contacts", 1}, {"Inbox", 6}, {"Sent Items", 5}};

// With nothing selected, the engine still creates, lists and names the default file; the file just
// holds no items.
TEST_F(SingleOutputEngines, NoSelectedFolderStillEndsWithAnEmptyListedFile) {
  const QStringList listed =
      RunEngine(engines::SplitToSinglePst,
                Options({}, "", PstStoreFormat::Unicode, engines::kEncryptionNone));
  const fs::path file = output_dir() / "SingleFldSplit.pst";
  EXPECT_EQ(listed, QStringList{QString::fromStdString(file.string())});
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file), FolderItemCounts{});
}

// name becomes the test's name suffix through the lambda in INSTANTIATE_TEST_SUITE_P. It must
// therefore stay a valid gtest name: letters, digits and underscores only.
struct SenderCase {
  const char* name;
  QStringList senders;
  FolderItemCounts expected;
};

class SenderEngine : public SingleOutputEngines, public testing::WithParamInterface<SenderCase> {};

// All four folders are selected. The file is created and listed under the same name even when the
// filter matches nothing, as the two rows expecting empty counts show.
TEST_P(SenderEngine, CopiesExactlyTheMessagesOfTheChosenSenders) {
  const QStringList listed = RunEngine(
      [&](engines::JobPage& page, const engines::JobOptions& options) {
        return engines::SplitBySender(page, options, GetParam().senders);
      },
      Options(SourceFolders({"Inbox", "Sent Items", "Contacts", "Calendar"}), "",
              PstStoreFormat::Unicode, engines::kEncryptionCompressible));
  const fs::path file = output_dir() / "SenderEmailIDBased.pst";
  EXPECT_EQ(listed, QStringList{QString::fromStdString(file.string())});
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file), GetParam().expected);
  EXPECT_TRUE(SourceUnchanged());
}

// Sender matching ignores letter case but not spaces. An empty sender list copies nothing, unlike
// an empty range list in the date engine, which copies everything.
const SenderCase kSenderCases[] = {
    {"TheSender", {"saqib.razzaq@xp.local"}, kEveryItem},
    {"AmongOthers", {"nobody@example.org", "saqib.razzaq@xp.local"}, kEveryItem},
    {"OtherCaseIsTheSameSender", {"Saqib.Razzaq@XP.local"}, kEveryItem},
    {"TrailingSpaceIsAnotherSender", {"saqib.razzaq@xp.local "}, {}},
    {"NoSender", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Engines, SenderEngine, testing::ValuesIn(kSenderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A range within 21 June 2011, as hour, minute, second of its two ends.
struct Span {
  int start[3];
  int end[3];
};

struct DateCase {
  const char* name;
  std::vector<Span> spans;
  FolderItemCounts expected;
};

// The array reference requires exactly three numbers (hour, minute, second), all on the fixture's
// delivery day.
platform::OleDateTime At(const int (&time)[3]) {
  return platform::OleDateTime(2011, 6, 21, time[0], time[1], time[2]);
}

class DateRangeEngine : public SingleOutputEngines, public testing::WithParamInterface<DateCase> {};

// Calendar is not selected, so it is missing even from the row with no range.
TEST_P(DateRangeEngine, CopiesExactlyTheMessagesInTheRanges) {
  std::vector<DateRange> ranges;
  // ranges is captured by reference. It outlives the lambda because RunEngine calls the lambda
  // before returning.
  for (const Span& span : GetParam().spans) ranges.push_back({At(span.start), At(span.end)});
  const QStringList listed = RunEngine(
      [&](engines::JobPage& page, const engines::JobOptions& options) {
        return engines::SplitByDateRangeSingle(page, options, ranges);
      },
      Options(SourceFolders({"Inbox", "Sent Items", "Contacts"}), "", PstStoreFormat::Unicode,
              engines::kEncryptionCompressible));
  const fs::path file = output_dir() / "DateRangeBased.pst";
  EXPECT_EQ(listed, QStringList{QString::fromStdString(file.string())});
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file), GetParam().expected);
}

// Moving each end of the EndsIncluded range in by one second drops the two Inbox messages that lay
// on the ends, leaving Inbox 1 and Sent Items 1. NothingInRange still yields the listed file,
// holding no items.
const DateCase kDateCases[] = {
    {"NoRangeCopiesEverything", {}, {{"Contacts", 1}, {"Inbox", 6}, {"Sent Items", 5}}},
    // Inbox 23:47:01, 23:47:23, 23:48:10 and Sent Items 23:48:00; both ends belong.
    {"EndsIncluded", {{{23, 47, 1}, {23, 48, 10}}}, {{"Inbox", 3}, {"Sent Items", 1}}},
    {"OneSecondInside", {{{23, 47, 2}, {23, 48, 9}}}, {{"Inbox", 1}, {"Sent Items", 1}}},
    // Sent Items' 23:47:00 lies in both ranges and arrives once.
    {"OverlappingRanges",
     {{{23, 46, 0}, {23, 47, 0}}, {{23, 47, 0}, {23, 47, 1}}},
     {{"Inbox", 2}, {"Sent Items", 2}}},
    {"NothingInRange", {{{12, 0, 0}, {13, 0, 0}}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Engines, DateRangeEngine, testing::ValuesIn(kDateCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// What the results are told: a job that ran to its end is not stopped and
// copied every selected item; a stopped one says how many of them it copied.
TEST_F(SingleOutputEngines, ResultsTellAStoppedJobAndHowManyItemsItCopied) {
  // A stop_at_item of 0 can never match, because seen is incremented before the comparison and so
  // is at least 1.
  struct Case {
    const char* name;
    int stop_at_item;  // 0: never
    bool stopped;
    int copied;
  };
  // 11 is Inbox's 6 plus Sent Items' 5. Stopping during the third item still copies that item, so
  // 3 are copied.
  constexpr Case kCases[] = {{"RunToItsEnd", 0, false, 11}, {"StoppedAtTheThirdItem", 3, true, 3}};
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    page_.running = true;
    int seen = 0;
    // Stop is pressed while the item is being saved: that item still arrives.
    page_.on_status = [&](engines::ProgressLine line, const QString&) {
      // The && makes seen count item lines only. Clearing running is how the page tells the engine
      // that Stop was pressed.
      if (line == engines::ProgressLine::kItem && ++seen == row.stop_at_item) page_.running = false;
    };
    const QStringList listed = RunEngine(
        engines::SplitToSinglePst, Options(SourceFolders({"Inbox", "Sent Items"}), "",
                                           PstStoreFormat::Unicode, engines::kEncryptionNone));
    EXPECT_EQ(page_.outcome.stopped, row.stopped);
    EXPECT_EQ(page_.outcome.copied, row.copied);
    // selected stays 11 when stopped, because it counts what was selected, not what was reached.
    EXPECT_EQ(page_.outcome.selected, 11);
    int in_file = 0;
    // listed.value(0) yields an empty string rather than failing if nothing was listed. The loop
    // adds up the file's items over all its folders.
    for (const auto& [folder, count] :
         testing_support::ItemsPerFolderByPffExport(listed.value(0).toStdString()))
      in_file += count;
    EXPECT_EQ(in_file, row.copied) << "the count told is the count in the file";
  }
}
