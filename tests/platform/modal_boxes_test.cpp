// Modal loops that run over a page while a job ends or the page goes: each kind of box (a
// message box, a folder dialog, a modal dialog owned by the page) really shown on the
// offscreen platform, closed by a person or left open.

#include "platform/modal_boxes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include "platform/platform.h"

namespace platform {
namespace {

const DialogTemplate kPage{910, DialogKind::kPage, 460, 283, "", false, {}};
const DialogTemplate kModal{911, DialogKind::kModal, 252, 89, "Modal", false, {}};

enum class BoxKind { kMessageBox, kFolderDialog, kModalDialog };

struct Case {
  const char* name;
  BoxKind kind;
  int answer_when_closed;  // what the box's caller gets when the box is ended for it
};

constexpr Case kCases[] = {
    {"MessageBox", BoxKind::kMessageBox, kIdNo},
    {"FolderDialog", BoxKind::kFolderDialog, 0},
    {"ModalDialog", BoxKind::kModalDialog, kIdCancel},
};

// Serves the UI until `done` or five seconds have passed.
bool ServeUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

void ServeFor(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

class ModalBoxOverPage : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    page_ = std::make_unique<Dialog>(kPage);
    page_->Create(nullptr);
    page_->Show();
  }

  // Opens the box of this case over the page and returns what its caller got; `while_open`
  // runs (once) as soon as the box shows.
  int RunBox(const std::function<void()>& while_open) {
    QTimer::singleShot(0, [&] {
      ASSERT_TRUE(ServeUntil([] { return ShownBox() != nullptr; }));
      while_open();
    });
    switch (GetParam().kind) {
      case BoxKind::kMessageBox:
        return ShowMessageBox(page_.get(), "Are you sure to stop?", "Job", MessageButtons::kYesNo,
                              MessageIcon::kInformation);
      case BoxKind::kFolderDialog:
        return AskFolder(page_.get(), "Pick").isEmpty() ? 0 : 1;
      case BoxKind::kModalDialog:
        return Dialog(kModal, page_.get()).DoModal();
    }
    return -1;
  }

  // The box the user sees: the innermost modal window.
  static QWidget* ShownBox() { return QApplication::activeModalWidget(); }

  // Closes the shown box as the user would; the message box with Yes.
  static void AnswerShownBox() {
    QWidget* box = ShownBox();
    if (auto* message = qobject_cast<QMessageBox*>(box))
      message->button(QMessageBox::Yes)->click();
    else
      box->close();  // the title bar's close button
  }

  std::unique_ptr<Dialog> page_;
};

INSTANTIATE_TEST_SUITE_P(Kinds, ModalBoxOverPage, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A job ending while the user answers a box over its page: the page stays until the box is
// answered, and the job's own box (its results) opens only after it, never on top of it.
TEST_P(ModalBoxOverPage, JobEndWaitsForTheBoxThenShowsItsOwn) {
  std::atomic<bool> page_left = false;
  std::atomic<bool> results_asked = false;
  std::vector<QString> order;
  std::thread worker;
  RunBox([&] {
    worker = std::thread([&] {
      page_->EndDialog(kIdOk);  // the job's return to the main page
      page_left = true;
      results_asked = true;
      ShowMessageBox(nullptr, "Results", "Job", MessageButtons::kOk, MessageIcon::kInformation);
    });
    ServeFor(300);
    EXPECT_FALSE(page_left) << "the page must not go while its box is open";
    EXPECT_TRUE(page_->IsVisible());
    order.push_back("answered");
    AnswerShownBox();
  });
  // The results box runs its own loop inside this wait; it is read and closed from there.
  std::function<void()> close_results = [&] {
    auto* results = qobject_cast<QMessageBox*>(ShownBox());
    if (results == nullptr || results->text() != "Results") {
      QTimer::singleShot(10, close_results);
      return;
    }
    order.push_back("results");
    EXPECT_FALSE(page_->IsVisible());
    results->button(QMessageBox::Ok)->click();
  };
  QTimer::singleShot(0, close_results);
  ASSERT_TRUE(ServeUntil([&] { return order.size() == 2; }));
  worker.join();
  EXPECT_EQ(order, (std::vector<QString>{"answered", "results"}));
}

// The page is destroyed while its box runs (its owner went): the box ends as answered No and
// nothing is freed under it.
TEST_P(ModalBoxOverPage, PageDestroyedUnderItsBoxEndsTheBoxAsNo) {
  const int got = RunBox([&] { page_.reset(); });
  EXPECT_EQ(got, GetParam().answer_when_closed);
  ServeFor(50);
  EXPECT_EQ(ShownBox(), nullptr);
}

// A page that is closing (its job is being waited for) answers a worker's box at once.
TEST(ModalBoxes, ClosingPageAnswersAWorkersBoxWithoutShowingIt) {
  Dialog page(kPage);
  page.Create(nullptr);
  page.StartClosing();
  int answer = 0;
  std::thread worker([&] {
    answer = ShowMessageBox(&page, "Stop?", "Job", MessageButtons::kYesNo, MessageIcon::kQuestion);
  });
  ASSERT_TRUE(ServeUntil([&] { return answer != 0; }));
  worker.join();
  EXPECT_EQ(answer, kIdNo);
}

}  // namespace
}  // namespace platform
