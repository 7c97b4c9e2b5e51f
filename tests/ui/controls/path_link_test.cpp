#include "ui/controls/path_link.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QLabel>
#include <QTest>

#include "platform/desktop.h"
#include "ui/controls/label.h"
#include "ui/page_look.h"

namespace {

const QString kPath = "/data/mail/archive.pst";

// A dialog's path link set up as the wizard's dialogs set theirs up.
class PathLink : public testing::Test {
 protected:
  PathLink() {
    dialog_.resize(320, 80);
    control_->setGeometry(10, 10, 300, 30);
    control_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A template's plain static lets presses through until the link takes them.
    control_->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetUpPathLink(link_, *control_, kPath);
    OnLinkLabelClicked(&dialog_, [this] { ShowPathLinkTarget(link_); });
    dialog_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
  }

  QPoint OnText() const { return control_->mapTo(&dialog_, QPoint(20, 6)); }

  QWidget dialog_;
  QLabel* control_ = new QLabel(&dialog_);
  CLabel link_;
  platform::DesktopRecorder desktop_;
};

// Drawn in the link colour and underlined, with the hand over the link and only there.
TEST_F(PathLink, LooksLikeALink) {
  EXPECT_EQ(control_->text(), kPath);
  const QImage drawn = control_->grab().toImage();
  const QColor link = control_->palette().color(QPalette::Link);
  EXPECT_GT(page_look::PixelsOfColour(drawn, link), 20);
  int longest_line = 0;  // the underline: one row of link colour under the whole text
  for (int y = 0; y < drawn.height(); ++y)
    longest_line =
        std::max(longest_line, page_look::PixelsOfColour(drawn.copy(0, y, drawn.width(), 1), link));
  EXPECT_GE(longest_line, control_->fontMetrics().horizontalAdvance(kPath) * 3 / 4);
  EXPECT_EQ(control_->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(dialog_.cursor().shape(), Qt::ArrowCursor);
}

// Each click shows the file in the file manager once; a double click is one click.
TEST_F(PathLink, ShowsTheFileOncePerClick) {
  const auto shown = [this] { return desktop_.shown_files().join(" | ").toStdString(); };
  QTest::mouseClick(dialog_.windowHandle(), Qt::LeftButton, Qt::NoModifier, OnText());
  EXPECT_EQ(shown(), kPath.toStdString());
  QTest::mouseDClick(dialog_.windowHandle(), Qt::LeftButton, Qt::NoModifier, OnText());
  EXPECT_EQ(shown(), (kPath + " | " + kPath).toStdString());
}

}  // namespace
