// The wizard's pages on a real X display with a window manager, as a user's keys and mouse
// reach them: Enter and Esc, presses on a page's surface, and the path links.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QColor>
#include <QImage>

#include "res/templates/file_info_template.h"
#include "res/templates/main_template.h"
#include "res/templates/results_template.h"
#include "res/templates/size_template.h"
#include "res/templates/split_option_template.h"
#include "x11/program_under_user.h"

namespace {

namespace fs = std::filesystem;
using x11_test::CentreOf;
using x11_test::RectOf;
using x11_test::WaitUntil;
using x11_test::XWindow;

const QString kNoValidFile = "Please enter valid PST file to continue the process.";
const QString kCloseQuestion = "Are you sure to close the application?";

// The style's light blue of links, not the grey of plain text or of the surface.
bool IsLinkColour(const QColor& colour) { return colour.blue() > 200 && colour.red() < 180; }

// Message boxes are answered and logged: what the keys did is read from the log once the
// program has ended.
class KeysUnderUser : public x11_test::ProgramUnderUser {
 protected:
  KeysUnderUser() { log_messages_ = true; }
};

TEST_F(KeysUnderUser, EnterAndEscDoNothingOnThePages) {
  const fs::path source = MakeSource("small.pst", "200000");
  ClickControl(res::main_page::Template(), res::main_page::kPathEdit);
  x_.Type("/nowhere/missing.pst");
  x_.Key("Return");  // would press Next: a refusal
  x_.Key("Escape");  // would press Close: the close question, answered Yes
  ClickControl(res::main_page::Template(), res::main_page::kNext);
  ASSERT_TRUE(WaitUntil([&] { return MessageLog().size() == 1; }));

  ClickControl(res::main_page::Template(), res::main_page::kPathEdit);
  x_.Key("ctrl+a");
  x_.Type(QString::fromStdString(source.string()));
  Next(res::main_page::Template(), res::main_page::kNext);
  Next(res::file_info::Template(), res::file_info::kNext);
  Next(res::split_option::Template(), res::split_option::kNext);  // by size
  ClickControl(res::size::Template(), res::size::kSize);
  x_.Type("5");
  x_.Key("Return");  // would press Split: a refusal, there is no destination
  x_.Key("Escape");
  ClickControl(res::size::Template(), res::size::kClose);  // Yes: the program ends
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(MessageLog().join(" | ").toStdString(),
            (kNoValidFile + " | " + kCloseQuestion).toStdString());
}

class MouseUnderUser : public x11_test::ProgramUnderUser {
 protected:
  // Clicks Close of the main page where it was before `moved`, and waits for its question.
  void ExpectCloseQuestionAt(const XWindow& page, QPoint moved) {
    // A loaded machine may be still moving the page: aim once it stands where the drag left
    // it (a page that follows the pointer never does, and the click below shows it).
    WaitUntil([&] { return Page().x == page.x + moved.x() && Page().y == page.y + moved.y(); }, 5);
    const QPoint close = CentreOf(res::main_page::Template(), res::main_page::kClose);
    x_.MoveMouse(page.x + moved.x() + close.x(), page.y + moved.y() + close.y());
    x_.Pointer({"click", "1"});
    ASSERT_TRUE(WaitUntil([&] { return BoxShown(); }))
        << "the click did not reach Close: the page still follows the pointer";
    EXPECT_EQ(Page().x, page.x + moved.x());
    EXPECT_EQ(Page().y, page.y + moved.y());
    PressInBox("n");
    ASSERT_TRUE(WaitUntil([&] { return !BoxShown(); }));
  }
};

// A press on a page's surface moves the page only while the button is held, however quickly
// it is released.
TEST_F(MouseUnderUser, DraggingBySurfaceEndsWhenTheButtonIsReleased) {
  struct Case {
    const char* name;
    std::vector<std::string> pointer;  // xdotool's commands, from a point of the surface
    QPoint moved;
  };
  const Case cases[] = {
      {"QuickClick", {"click", "1"}, {0, 0}},
      {"QuickDrag",
       {"mousedown", "1", "mousemove_relative", "--", "40", "30", "mouseup", "1"},
       {40, 30}},
  };
  const QPoint surface(300, 350);  // below the path field, above the buttons
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const XWindow page = Page();
    x_.MoveMouse(page.x + surface.x(), page.y + surface.y());
    x_.Pointer(row.pointer);
    x_.Pointer({"mousemove_relative", "--", "120", "-70"});  // no button held
    ExpectCloseQuestionAt(page, row.moved);
  }
}

// A click on a path link shows its file in the file manager, once for a double click too.
TEST_F(MouseUnderUser, APathLinkShowsItsFileOncePerClickOrDoubleClick) {
  const fs::path source = MakeSource("small.pst", "200000");
  OpenSource(source);
  const QRect link = RectOf(res::file_info::Template(), res::file_info::kPathLink);
  x_.DoubleClick(Page(), link.left() + 20, link.top() + 8);
  ClickControl(res::file_info::Template(), res::file_info::kClose);
  ASSERT_TRUE(WaitUntil([&] { return BoxShown(); }));
  PressInBox("y");  // the home page opens, after everything before it
  ASSERT_TRUE(WaitForExit());
  const QStringList requests = DesktopLog();
  ASSERT_EQ(requests.size(), 2) << requests.join(" | ").toStdString();
  EXPECT_EQ(requests[0], "show " + QString::fromStdString(source.string()));
  EXPECT_TRUE(requests[1].startsWith("open ")) << requests[1].toStdString();
}

// The results' folder link is drawn as a link and shows the output folder in the file manager.
TEST_F(MouseUnderUser, TheResultsFolderLinkShowsTheOutputFolder) {
  const fs::path source = MakeSource("small.pst", "200000");
  OpenSource(source);
  SplitIntoOneFile(false);
  ASSERT_TRUE(WaitUntil([&] { return BoxShown(); }, 120)) << "no results";
  const XWindow results = *Box();
  const auto [client_x, client_y] = x_.ClientOrigin(results);
  const QRect link = RectOf(res::results::Template(), res::results::kFolderLink);
  const fs::path screen = temp_.path() / "results.png";
  // Pixels of the link colour on the link's first line, once the dialog is drawn.
  const auto link_coloured = [&] {
    if (!x_.Screenshot(screen)) return 0;
    const QImage shown(QString::fromStdString(screen.string()));
    int count = 0;
    for (int x = link.left(); x < link.right(); ++x)
      for (int y = link.top(); y < link.top() + 16; ++y)
        count += IsLinkColour(shown.pixelColor(client_x + x, client_y + y));
    return count;
  };
  EXPECT_TRUE(WaitUntil([&] { return link_coloured() > 50; }))
      << "the folder is not drawn in the link colour";
  Shot("results.png");

  x_.Click(results, link.left() + 20, link.top() + 8);
  ASSERT_TRUE(WaitUntil([&] { return !DesktopLog().isEmpty(); })) << "the click did nothing";
  const QStringList shown_requests = DesktopLog();
  ASSERT_EQ(shown_requests.size(), 1);
  EXPECT_TRUE(shown_requests[0].startsWith("show " + QString::fromStdString(destination_.string()) +
                                           "/SingleFldBased_"))
      << shown_requests[0].toStdString();
  EXPECT_TRUE(BoxShown()) << "the results stay open";
}

}  // namespace
