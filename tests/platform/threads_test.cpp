#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/platform.h"

namespace platform {
namespace {

constexpr int kProgress = 30;
constexpr int kStatus = 31;

const DialogTemplate kJobTemplate{
    903,
    DialogKind::kModal,
    263,
    166,
    "Job",
    false,
    {
        {ControlKind::kProgressBar, kProgress, {10, 10, 200, 10}, ""},
        {ControlKind::kStaticText, kStatus, {10, 30, 200, 8}, ""},
    }};

// The shape of a split job: the UI thread runs a modal loop while a worker moves the
// progress bar, writes a status text and asks a question, each of which must run on the UI
// thread while the worker waits.
TEST(Threads, WorkerDrivingControlsAndAskingWhileTheUiRunsDoesNotDeadlock) {
  MessageResponder responder(kIdYes);
  std::atomic<bool> asked_on_ui_thread = false;
  responder.SetObserver([&](const MessageRequest&) { asked_on_ui_thread = IsUiThread(); });
  Dialog job(kJobTemplate);
  std::thread worker;
  int answer = 0;
  int last_position = 0;
  ModalResponder start_job([&](Dialog& running) {
    worker = StartWorkerThread(&running, [&] {
      auto& bar = running.Control<ProgressBar>(kProgress);
      bar.SetRange(0, 500);
      for (int i = 1; i <= 500; ++i) {
        bar.SetPosition(i);
        running.Control<StaticText>(kStatus).SetText(QStringLiteral("Saving email %1").arg(i));
      }
      last_position = bar.Position();
      answer = ShowMessageBox(&running, "Stop?", "Job", MessageButtons::kYesNo,
                              MessageIcon::kQuestion);
      running.EndDialog(kIdOk);
    });
  });
  EXPECT_EQ(job.DoModal(), kIdOk);
  worker.join();
  EXPECT_EQ(last_position, 500);
  EXPECT_EQ(answer, kIdYes);
  EXPECT_TRUE(asked_on_ui_thread);
}

TEST(Threads, ModalDialogAskedForOnAWorkerRunsOnTheUiThread) {
  Dialog outer(kJobTemplate);
  Dialog results(kJobTemplate);
  std::thread worker;
  int results_answer = 0;
  bool results_ran_on_ui_thread = false;
  ModalResponder drive([&](Dialog& running) {
    if (&running == &outer) {
      worker = std::thread([&] {
        results_answer = results.DoModal();
        outer.EndDialog(kIdOk);
      });
    } else {
      results_ran_on_ui_thread = IsUiThread();
      running.EndDialog(kIdOk);
    }
  });
  EXPECT_EQ(outer.DoModal(), kIdOk);
  worker.join();
  EXPECT_EQ(results_answer, kIdOk);
  EXPECT_TRUE(results_ran_on_ui_thread);
}

TEST(Threads, AnExceptionEscapingAWorkerIsShownNotFatal) {
  MessageResponder responder;
  Dialog dialog(kJobTemplate);
  // The UI thread keeps running until the error has been shown.
  responder.SetObserver([&](const MessageRequest&) { dialog.EndDialog(kIdOk); });
  std::thread worker;
  ModalResponder drive([&](Dialog& running) {
    worker = StartWorkerThread(
        &running, [] { throw std::runtime_error("Cannot create the output folder."); });
  });
  dialog.DoModal();
  worker.join();
  ASSERT_EQ(responder.texts().size(), 1u);
  EXPECT_EQ(responder.texts()[0], QStringLiteral("Cannot create the output folder."));
}

// A page that waits for its worker on the UI thread (Back, its destruction) while the worker
// still sets controls: a plain join would wait for a worker that waits for the UI thread.
TEST(Threads, WaitingForAWorkerOnTheUiThreadServesItsCallsToTheUi) {
  Dialog dialog(kJobTemplate);
  ASSERT_TRUE(dialog.Create(nullptr));
  WorkerThread worker;
  std::atomic<bool> started = false;
  worker.Start(&dialog, [&] {
    started = true;
    for (int i = 1; i <= 200; ++i)
      dialog.Control<StaticText>(kStatus).SetText(QStringLiteral("Message %1").arg(i));
  });
  while (!started) std::this_thread::yield();
  worker.Wait();
  EXPECT_EQ(dialog.Control<StaticText>(kStatus).Text(), QStringLiteral("Message 200"));
  // A second body starts once the first has been waited for; Wait with none running returns.
  worker.Start(&dialog, [&] { dialog.Control<StaticText>(kStatus).SetText("again"); });
  worker.Wait();
  worker.Wait();
  EXPECT_EQ(dialog.Control<StaticText>(kStatus).Text(), QStringLiteral("again"));
}

}  // namespace
}  // namespace platform
