/*
 * Tests the platform services and their test doubles. A named single-instance marker keeps a lock
 * file in the folder named by PSTSPLIT_LOCK_DIR. MessageResponder and FileDialogResponder answer
 * from a queue and record every request. DesktopRecorder captures addresses and files instead of
 * opening them, and WaitCursor nests. While a responder or recorder lives it takes the matching
 * calls, and an inner one hands back to the outer one when it is destroyed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <thread>

#include <QCoreApplication>
#include <QGuiApplication>

#include "platform/platform.h"
#include "support/scoped_environment.h"
#include "support/test_paths.h"

namespace platform {
namespace {

// Adds the process id to the name, so test processes running at the same time do not share a
// marker.
std::u16string UniqueMarkerName() {
  return u"Global\\{pstsplit-test-" + QString::number(getpid()).toStdU16String() + u"}";
}

TEST(SingleInstanceMarker, SecondMarkerOfTheSameNameSeesTheFirstUntilItGoes) {
  testing_support::TempDir folder;
  // Points the lock folder at a temporary directory for the life of this test only.
  testing_support::ScopedEnvironment lock_folder("PSTSPLIT_LOCK_DIR", folder.path().string());
  const std::u16string name = UniqueMarkerName();
  {
    SingleInstanceMarker first(name);
    ASSERT_TRUE(first.holds_mark());
    // The second marker, with the same name, sees that the first exists but does not hold the mark
    // itself.
    SingleInstanceMarker second(name);
    EXPECT_TRUE(second.already_exists());
    EXPECT_FALSE(second.holds_mark());
  }
  {
    // The first marker has gone by now, so the name is free again.
    SingleInstanceMarker after(name);
    EXPECT_FALSE(after.already_exists());
    EXPECT_TRUE(after.holds_mark());
  }
  // rfind(prefix, 0) == 0 tests that the path starts with the prefix, so the lock file lies
  // directly in the temporary folder.
  EXPECT_EQ(SingleInstanceLockPath(name).rfind(folder.path().string() + "/", 0), 0u);
}

TEST(SingleInstanceMarker, NameNeverLeavesTheLockFolder) {
  // The expected file name shows each '.', '/' and '\' replaced by '_': "../../" becomes six
  // underscores, and "/" and "\" become two more.
  const std::string path = SingleInstanceLockPath(u"../../etc/passwd\\x");
  EXPECT_EQ(path.find("/../"), std::string::npos);
  EXPECT_NE(path.find("pstsplit-______etc_passwd_x.lock"), std::string::npos);
}

TEST(MessageResponder, AnswersInOrderAndRecordsEveryBox) {
  // kIdNo is answered once the queue is empty; the queued kIdYes goes to the first box.
  MessageResponder responder(kIdNo);
  responder.QueueAnswer(kIdYes);
  EXPECT_EQ(
      ShowMessageBox(nullptr, "first?", "Caption", MessageButtons::kYesNo, MessageIcon::kQuestion),
      kIdYes);
  EXPECT_EQ(
      ShowMessageBox(nullptr, "second?", "Caption", MessageButtons::kYesNo, MessageIcon::kQuestion),
      kIdNo);
  // This OK-only box gets kIdOk even though the default answer is kIdNo.
  EXPECT_EQ(
      ShowMessageBox(nullptr, "notice", "Caption", MessageButtons::kOk, MessageIcon::kInformation),
      kIdOk);
  // Every box is recorded in call order, including boxes answered by default.
  const std::vector<MessageRequest> requests = responder.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].text, QStringLiteral("notice"));
  EXPECT_EQ(requests[2].caption, QStringLiteral("Caption"));
  EXPECT_EQ(requests[0].icon, MessageIcon::kQuestion);
  // A nullptr owner is recorded as has_owner false.
  EXPECT_FALSE(requests[0].has_owner);
}

TEST(MessageResponder, InnerResponderHandsBackToTheOuterOne) {
  MessageResponder outer;
  {
    MessageResponder inner;
    ShowMessageBox(nullptr, "inner", "Caption", MessageButtons::kOk, MessageIcon::kInformation);
    // While the inner responder lives, the outer one sees nothing.
    EXPECT_EQ(inner.texts(), std::vector<QString>{"inner"});
  }
  ShowMessageBox(nullptr, "outer", "Caption", MessageButtons::kOk, MessageIcon::kInformation);
  EXPECT_EQ(outer.texts(), std::vector<QString>{"outer"});
}

TEST(Desktop, RecorderTakesAddressesAndFilesInsteadOfOpeningThem) {
  DesktopRecorder recorder;
  OpenAddress("mailto:support@localhost");
  ShowFileInFileManager("/tmp/Out/SizeBasedSplit0.pst");
  EXPECT_EQ(recorder.opened_addresses(), QStringList{"mailto:support@localhost"});
  EXPECT_EQ(recorder.shown_files(), QStringList{"/tmp/Out/SizeBasedSplit0.pst"});
}

// Once the queue is empty, dialogs return an empty QString, which stands for cancel.
TEST(FileDialogResponder, AnswersInOrderThenCancels) {
  FileDialogResponder responder;
  responder.QueueAnswer("/data/archive.pst");
  responder.QueueAnswer("/data/out");
  EXPECT_EQ(AskFileToOpen(nullptr, ".PST Files (*pst)"), "/data/archive.pst");
  EXPECT_EQ(AskFolder(nullptr, "Pick a folder"), "/data/out");
  EXPECT_EQ(AskFolder(nullptr, "Pick a folder"), QString()) << "nothing queued: cancelled";
  const std::vector<FileDialogRequest> requests = responder.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].kind, FileDialogKind::kOpenFile);
  EXPECT_EQ(requests[0].filter, ".PST Files (*pst)");
  EXPECT_EQ(requests[1].kind, FileDialogKind::kFolder);
  EXPECT_EQ(requests[1].title, "Pick a folder");
}

TEST(FileDialogResponder, AnswersAWorkerOnTheUiThread) {
  FileDialogResponder responder;
  responder.QueueAnswer("/data/out");
  // Atomic, because the worker writes it while the main thread polls it.
  std::atomic<bool> done = false;
  QString answer;
  std::thread worker([&] {
    answer = AskFolder(nullptr, "Pick a folder");
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Join before reading `answer`; the worker sets `answer` before it sets `done`.
  worker.join();
  EXPECT_EQ(answer, "/data/out");
}

// The cursor stays shown while any WaitCursor lives, and goes only when the outermost one ends.
TEST(WaitCursor, ShowsWhileItLivesAndNests) {
  EXPECT_FALSE(IsWaitCursorShown());
  {
    WaitCursor outer;
    {
      WaitCursor inner;
      EXPECT_TRUE(IsWaitCursorShown());
    }
    EXPECT_TRUE(IsWaitCursorShown());
  }
  EXPECT_FALSE(IsWaitCursorShown());
}

}  // namespace
}  // namespace platform
