/*
 * Tests the main page by starting the whole program through theApp.InitInstance and serving each
 * modal dialog it opens from drivers_, a map of handlers keyed by dialog template id. RunProgram
 * installs the main page's handler, which runs the test's actions and then ends the page with
 * Cancel, unless the test expects the program to end the loop itself. A ten-second single-shot
 * timer fails a run that never ends and closes the page. Message boxes and opened addresses are
 * recorded by messages_ and desktop_, so each test checks them after RunProgram returns.
 */
#include "ui/pages/main_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <QApplication>
#include <QTimer>

#include "app/help_addresses.h"
#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/about_template.h"
#include "res/templates/main_template.h"
#include "ui/ui_driver.h"

namespace {

using namespace res::main_page;

// The expected text of the main page and the About box, and the caption of the close question.
const QString kTitle = QStringLiteral("Tarvix PST Split x86 v17.0");

// Runs the program's start-up as InitInstance does, and drives each modal dialog as it
// opens with the handler given for its template; the main page's handler runs first.
class MainPage : public testing::Test {
 protected:
  using Driver = std::function<void(platform::Dialog&)>;

  // Returns once the main page's modal loop has ended: by the program, or by the test
  // ending it after `drive` returned.
  void RunProgram(Driver drive_main_page) {
    // The page pointer is kept so the guard timer can end the loop. When program_must_end_ is set,
    // the test's own action (Yes to close) ends the loop, and the handler does not end it a second
    // time.
    drivers_[res::kTemplateMainPage] = [this, drive_main_page](platform::Dialog& page) {
      main_page_ = &page;
      drive_main_page(page);
      if (!program_must_end_) page.EndDialog(platform::kIdCancel);
    };
    // Called for every modal dialog that opens. A template id with no handler fails the test, and
    // that dialog is not driven.
    platform::ModalResponder responder([this](platform::Dialog& dialog) {
      auto driver = drivers_.find(dialog.dialog_template().id);
      ASSERT_NE(driver, drivers_.end()) << "unexpected dialog " << dialog.dialog_template().id;
      driver->second(dialog);
    });
    // A program that fails to end would hang the test run; this ends it and fails.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [this] {
      ADD_FAILURE() << "the main page's loop did not end";
      if (main_page_ != nullptr) main_page_->EndDialog(platform::kIdCancel);
    });
    // 10000 ms, after which the guard ends the main page's loop.
    guard.start(10000);
    // In every test here, InitInstance returns false once the main page's loop has ended.
    EXPECT_FALSE(theApp.InitInstance());
    // The page is gone once its loop has ended, so the pointer is cleared.
    main_page_ = nullptr;
  }

  template <class T>
  static T& Get(platform::Dialog& dialog, int id) {
    return dialog.Control<T>(id);
  }

  // kIdNo is the answer given to a message box when no other answer has been queued.
  // CloseAnsweredNoKeepsThePage depends on this, because it queues nothing.
  platform::MessageResponder messages_{platform::kIdNo};
  platform::DesktopRecorder desktop_;
  std::map<int, Driver> drivers_;
  platform::Dialog* main_page_ = nullptr;
  bool program_must_end_ = false;
};

TEST_F(MainPage, OpensAsAFramelessDarkWindowWithTitleIconAndFrameButtons) {
  RunProgram([](platform::Dialog& page) {
    QWidget* window = page.window();
    EXPECT_TRUE(page.IsVisible());
    EXPECT_EQ(page.WindowText(), kTitle);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_FALSE(Get<platform::StaticText>(page, kWaitText).IsShown());
    for (int id : {kHelpMenu, kNext, kClose}) {
      SCOPED_TRACE(id);
      EXPECT_TRUE(Get<platform::PushButton>(page, id).HasImages());
    }
    EXPECT_EQ(Get<platform::PushButton>(page, kNext).ToolTip(),
              QStringLiteral("Click next to continue the PST split process"));
    EXPECT_EQ(Get<platform::PushButton>(page, kBrowse).ToolTip(),
              QStringLiteral("Click select file button to select PST file to split."));
    const QImage look = window->grab().toImage();
    // Qt lightness runs from 0 to 255, so a value under 100 at (20, 150) means a dark surface.
    EXPECT_LT(look.pixelColor(20, 150).lightness(), 100) << "the surface is dark";
    // A pixel in the middle of the top row that is not pure black shows that the banner was
    // painted.
    EXPECT_GT(look.pixelColor(window->width() / 2, 2).lightness(), 0) << "the banner is drawn";
    // Screenshots are saved only when this variable names a folder.
    const QString shots = qEnvironmentVariable("PSTSPLIT_SCREENSHOT_DIR");
    if (!shots.isEmpty()) window->grab().save(shots + "/main_page.png");
  });
}

TEST_F(MainPage, HelpMenuShowsTheAboutBoxModallyAndOkClosesIt) {
  int about_shown = 0;
  drivers_[res::kTemplateAbout] = [&](platform::Dialog& about) {
    ++about_shown;
    EXPECT_TRUE(about.window()->isModal());
    EXPECT_EQ(about.WindowText(), kTitle);
    EXPECT_EQ(Get<platform::StaticText>(about, res::about::kProduct).Text(),
              QStringLiteral("Tarvix PST Split"));
    auto& site = Get<platform::LinkButton>(about, res::about::kWebSite);
    EXPECT_EQ(site.ToolTip(), QStringLiteral("Company website"));
    EXPECT_EQ(site.Target(), HomePageAddress());
    EXPECT_TRUE(Get<platform::LinkButton>(about, res::about::kSupportMail)
                    .Target()
                    .startsWith(QStringLiteral("mailto:")));
    const QString shots = qEnvironmentVariable("PSTSPLIT_SCREENSHOT_DIR");
    if (!shots.isEmpty()) about.window()->grab().save(shots + "/about.png");
    ui_driver::Click(&Get<platform::PushButton>(about, res::about::kOk));
    EXPECT_FALSE(about.IsVisible()) << "OK closes the About box";
  };
  RunProgram([&](platform::Dialog& page) {
    // The About box is modal, so its handler runs and closes it inside this call. That is why
    // about_shown is already 1 here.
    ui_driver::ChooseMenuItem(Get<platform::MenuButton>(page, kHelpMenu), "About");
    EXPECT_EQ(about_shown, 1);
    EXPECT_TRUE(page.IsVisible());
  });
  // Opening and closing the About box asks no question.
  EXPECT_TRUE(messages_.requests().empty());
}

TEST_F(MainPage, HelpMenuOpensTheHelpPageAndTheHomePage) {
  RunProgram([&](platform::Dialog& page) {
    auto& help = Get<platform::MenuButton>(page, kHelpMenu);
    ui_driver::ChooseMenuItem(help, "Help");
    ui_driver::ChooseMenuItem(help, "Software Homepage");
    // An empty item name opens nothing: the expected list holds just the two addresses, in the
    // order they were chosen.
    ui_driver::ChooseMenuItem(help, "");
  });
  EXPECT_EQ(desktop_.opened_addresses(), (QStringList{HelpPageAddress(), HomePageAddress()}));
}

TEST_F(MainPage, CloseAnsweredNoKeepsThePage) {
  RunProgram([&](platform::Dialog& page) {
    ui_driver::Click(&Get<platform::PushButton>(page, kClose));
    // Lets any queued close handling run before the page's visibility is checked.
    ui_driver::ProcessEvents();
    EXPECT_TRUE(page.IsVisible());
  });
  const std::vector<platform::MessageRequest> asked = messages_.requests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, QStringLiteral("Are you sure to close the application?"));
  EXPECT_EQ(asked[0].caption, kTitle);
  EXPECT_EQ(asked[0].buttons, platform::MessageButtons::kYesNo);
  EXPECT_EQ(asked[0].icon, platform::MessageIcon::kQuestion);
  EXPECT_TRUE(asked[0].has_owner);
  EXPECT_TRUE(desktop_.opened_addresses().isEmpty());
}

TEST_F(MainPage, CloseAnsweredYesOpensTheHomePageAndEndsTheProgram) {
  // Yes closes the program, so its own loop ends and the handler must not end it too.
  messages_.QueueAnswer(platform::kIdYes);
  program_must_end_ = true;
  RunProgram([&](platform::Dialog& page) {
    ui_driver::Click(&Get<platform::PushButton>(page, kClose));
  });
  EXPECT_EQ(desktop_.opened_addresses(), QStringList{HomePageAddress()});
}

TEST_F(MainPage, SystemCloseAsksTheCloseQuestionToo) {
  RunProgram([&](platform::Dialog& page) {
    // A window close goes through the same question. It is answered No by default, so the page
    // stays.
    page.window()->close();
    EXPECT_TRUE(page.IsVisible());
  });
  ASSERT_EQ(messages_.texts().size(), 1u);
  EXPECT_EQ(messages_.texts()[0], QStringLiteral("Are you sure to close the application?"));
}

TEST_F(MainPage, WhileBusyCloseNextAndBrowseOnlyAskToWait) {
  RunProgram([&](platform::Dialog& page) {
    // theApp is shared by every test. Any nonzero busy state makes these buttons only ask the user
    // to wait.
    theApp.SetBusy(1);  // the page starts idle; a load would set this
    for (int id : {kClose, kNext, kBrowse}) ui_driver::Click(&Get<platform::PushButton>(page, id));
  });
  // Put back to idle, so later tests do not start busy.
  theApp.SetBusy(0);
  // The close message ends with one period, while the Next and Browse messages end with four.
  EXPECT_EQ(messages_.texts(), (std::vector<QString>{"Please wait for the running process.",
                                                     "Please wait for the running process....",
                                                     "Please wait for the running process...."}));
}

TEST_F(MainPage, DraggingTheSurfaceOrTheBannerMovesThePage) {
  RunProgram([&](platform::Dialog& page) {
    QWidget* window = page.window();
    window->move(50, 40);
    // A drag on the surface by (25, 15) moves the window from (50, 40) to (75, 55).
    ui_driver::Drag(window, QPoint(300, 350), QPoint(25, 15));
    EXPECT_EQ(window->pos(), QPoint(75, 55));
    // A drag near the top, on the banner, by (-5, 10) moves it from (75, 55) to (70, 65).
    ui_driver::Drag(window, QPoint(200, 30), QPoint(-5, 10));
    EXPECT_EQ(window->pos(), QPoint(70, 65));
  });
}

}  // namespace
