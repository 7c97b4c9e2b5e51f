// The sender enumeration run against PST files the engine writes, reporting to
// a page that records what it was told.

#include "engines/sender_enumeration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "com/registry.h"
#include "component/store_component.h"
#include "support/mail_store.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using engines::SenderRow;
using testing_support::TestMail;

// The exact text the unregistered-component test expects as the only message shown. The page's
// messages are compared against a list holding just this string, so its wording must match what
// the enumeration shows, character for character.
const QString kRegisterMessage = QStringLiteral(
    "Saving process stopped,Please register \"Redemption.dll\" to process the saving process, "
    "Ms Outlook version should be 32 bit.");

// Records every call the enumeration makes on its page so the tests can check them after Run
// returns. EndEnumerationUI clears running and counts itself, so ends tells how many times a run
// was wound up.
class RecordingPage : public engines::SenderListPage {
 public:
  // Read by the enumeration. One test clears the flag before Run to check that a stopped run reads
  // nothing.
  bool IsRunning() const override { return running; }
  void SetItemTotal(int total) override { item_total = total; }
  // Each batch is appended in the order given, so comparing with an expected vector checks the
  // order found as well as the content.
  void AddSenders(const std::vector<SenderRow>& added) override {
    rows.insert(rows.end(), added.begin(), added.end());
  }
  // Only the count is kept; the text is ignored, and the last call wins.
  void ShowProgress(int done, const QString&) override { last_done = done; }
  void ShowMessage(const QString& text) override { messages.append(text); }
  void EndEnumerationUI() override {
    running = false;
    ++ends;
  }

  // Starts true, so a run goes ahead unless a test clears it first.
  std::atomic<bool> running = true;
  // -1 means SetItemTotal was never called, which keeps that case apart from a real total of zero.
  int item_total = -1;
  std::vector<SenderRow> rows;
  int last_done = 0;
  QStringList messages;
  // Every test that checks it expects exactly 1, including a stopped run, an unreadable source and
  // a missing component.
  int ends = 0;
};

// Turns a folder name into the path form that selected_folders takes, using the support helper
// that knows the test store's layout.
QString FolderPath(const std::string& name) {
  return QString::fromStdString(testing_support::TestMailFolderPath(name));
}

class SenderEnumeration : public testing::Test {
 protected:
  // Inbox holds six messages: Ann, Bob, a case variant of Ann's address, a second name for Ann's
  // address, a name with no address, and no sender at all. Sent Items holds two, repeating Bob,
  // and Empty holds none, so 8 messages in all.
  void SetUp() override {
    testing_support::WriteMailStore(
        source_, {{"Inbox",
                   {{"Ann", "ann@example.com", "first"},
                    {"Bob", "bob@example.com", "second"},
                    {"ANN", "ANN@EXAMPLE.COM", "case variant"},
                    {"Annie", "ann@example.com", "other name"},
                    {"Nobody", "", "no address"},
                    {"", "", "no sender at all"}}},
                  {"Sent Items",
                   {{"Carl", "carl@example.com", "third"}, {"Bob", "bob@example.com", "again"}}},
                  {"Empty", {}}});
  }

  // The checks after each Run assume the enumeration has finished reporting to page_ by the time
  // Run returns.
  void Run(const QStringList& folders) {
    engines::JobOptions options;
    options.source_path = QString::fromStdString(source_.string());
    options.selected_folders = folders;
    engines::SenderEnumeration(options, page_).Run();
  }

  testing_support::TempDir temp_;
  // Members are initialised in declaration order, so temp_ must stay above source_, which is built
  // from its path.
  fs::path source_ = temp_.path() / "senders.pst";
  RecordingPage page_;
};

// One row per address whatever its case, under the first name seen with it;
// the messages without an address make one row of their own.
TEST_F(SenderEnumeration, ListsEachAddressOnceUnderTheFirstNameSeen) {
  Run({FolderPath("Inbox"), FolderPath("Sent Items"), FolderPath("Empty")});
  const std::vector<SenderRow> expected = {{"Ann", "ann@example.com"},
                                           {"Bob", "bob@example.com"},
                                           {"Nobody", ""},
                                           {"Carl", "carl@example.com"}};
  EXPECT_EQ(page_.rows, expected);
  // 6 in Inbox + 2 in Sent Items + 0 in Empty = 8, and last_done reaching 8 shows each message was
  // counted.
  EXPECT_EQ(page_.item_total, 8);
  EXPECT_EQ(page_.last_done, 8);
  EXPECT_TRUE(page_.messages.isEmpty());
  EXPECT_EQ(page_.ends, 1);
}

// The percentage's base is what the selected folders hold; a path the store
// does not know adds nothing and is no failure.
TEST_F(SenderEnumeration, ReadsOnlyTheSelectedFolders) {
  Run({FolderPath("Sent Items"), FolderPath("No Such Folder")});
  // Carl comes before Bob because Sent Items holds Carl's message first.
  const std::vector<SenderRow> expected = {{"Carl", "carl@example.com"},
                                           {"Bob", "bob@example.com"}};
  EXPECT_EQ(page_.rows, expected);
  EXPECT_EQ(page_.item_total, 2);
  EXPECT_EQ(page_.last_done, 2);
  EXPECT_TRUE(page_.messages.isEmpty());
  EXPECT_EQ(page_.ends, 1);
}

// Many new senders at once all reach the page, each once, in the order found.
TEST_F(SenderEnumeration, ListsManySendersInTheOrderFound) {
  // 4500 distinct addresses, all under the name "S", so only the address tells the rows apart and
  // each one must become a new row.
  constexpr int kSenders = 4500;
  std::vector<TestMail> mails;
  std::vector<SenderRow> expected;
  for (int i = 0; i < kSenders; ++i) {
    const std::string address = "s" + std::to_string(i) + "@example.com";
    mails.push_back({"S", address, std::to_string(i)});
    expected.push_back({"S", QString::fromStdString(address)});
  }
  std::filesystem::remove(source_);  // a new store never replaces a file
  testing_support::WriteMailStore(source_, {{"Inbox", mails}});
  Run({FolderPath("Inbox")});
  // EXPECT_TRUE keeps a failure from printing all 4500 rows; the size check beside it still
  // reports a readable count.
  EXPECT_TRUE(page_.rows == expected);
  EXPECT_EQ(page_.rows.size(), expected.size());
  EXPECT_EQ(page_.last_done, kSenders);
}

TEST_F(SenderEnumeration, StoppedBeforeItStartsReadsNothing) {
  // Cleared before Run: the run must read no message and report no progress, yet still end its UI
  // once.
  page_.running = false;
  Run({FolderPath("Inbox")});
  EXPECT_TRUE(page_.rows.empty());
  EXPECT_EQ(page_.last_done, 0);
  EXPECT_EQ(page_.ends, 1);
}

TEST_F(SenderEnumeration, SourceThatCannotBeOpenedEndsQuietly) {
  // Overwrites the store written in SetUp with plain text. The run must then end with no rows and
  // no message.
  std::ofstream(source_, std::ios::trunc) << "not a PST file";
  Run({FolderPath("Inbox")});
  EXPECT_TRUE(page_.rows.empty());
  EXPECT_TRUE(page_.messages.isEmpty());
  EXPECT_EQ(page_.ends, 1);
}

TEST_F(SenderEnumeration, UnregisteredComponentIsToldOnce) {
  // Registers a factory that returns an empty dispatch pointer under that class name, so creating
  // the component yields nothing.
  com::RegisterClass(u"Redemption.RDOSession", [] { return com::DispatchPtr(); });
  Run({FolderPath("Inbox")});
  // Puts the real component back straight after Run, before any check, so later tests see the
  // normal registration.
  component::RegisterStoreComponent();
  EXPECT_EQ(page_.messages, QStringList{kRegisterMessage});
  EXPECT_TRUE(page_.rows.empty());
  EXPECT_EQ(page_.ends, 1);
}

TEST(PercentText, GivesTwoDecimalsAndZeroForAnEmptyBase) {
  struct Row {
    int done;
    int total;
    const char* text;
  };
  // 1/3 gives 33.33% and 2/3 rounds up to 66.67%. A zero total gives 0.00% even when done is 7.
  constexpr Row kRows[] = {{1, 3, "33.33%"}, {2, 3, "66.67%"}, {3, 3, "100.00%"},
                           {0, 5, "0.00%"},  {0, 0, "0.00%"},  {7, 0, "0.00%"}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(engines::PercentText(row.done, row.total), QString::fromUtf8(row.text));
  }
}

}  // namespace
