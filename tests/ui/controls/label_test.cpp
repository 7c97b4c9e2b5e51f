/*
 * Checks how CLabel paints and behaves once it takes over a QLabel: gradient bands, solid
 * backgrounds, flashing text, raised and sunken text, rotation, frames, fonts, system colours,
 * transparency and link clicks. Each test builds a top-left aligned QLabel, attaches a CLabel,
 * configures it through chained setters, then grabs the widget into a QImage and probes its
 * pixels. Attach comes before any setter, and the CLabel is destroyed before the QLabel it paints.
 * The table-driven suites turn each row's name into its test name.
 */
#include "ui/controls/label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

// The probes read row 0 and row kLabelHeight - 1, so a passing probe means its band fills the
// label's whole height.
constexpr int kLabelHeight = 12;

// grab() runs the widget's own painting into a pixmap, so the image holds what the CLabel drew
// without the widget being shown.
QImage Paint(QWidget& widget) { return widget.grab().toImage(); }

// A static text control as a dialog template makes it: text from the top-left corner.
QLabel* MakeStatic(QWidget* parent = nullptr) {
  auto* control = new QLabel(parent);
  control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return control;
}

// Compares whole QColor values, alpha included, and stops at the first match; an empty image gives
// false.
bool HasPixelOf(const QImage& image, QColor color) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == color) return true;
  return false;
}

// Keeps the event loop turning until `done` holds or two seconds pass.
template <typename Predicate>
bool WaitFor(Predicate done) {
  // The clock caps the wait at two seconds, and each processEvents call runs for at most 50 ms,
  // which lets the label's timers fire between checks.
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  // Checks once more, so a condition met just at the deadline still counts.
  return done();
}

struct Probe {
  int x;
  QRgb rgb;
};

// One gradient run: the label width fixes the band widths, and each probe gives a column and its
// expected colour.
struct GradientCase {
  const char* name;
  int width;
  QColor start;
  QColor end;
  std::vector<Probe> probes;
};

// Expected colours work the 8.8 fixed-point steps by hand: black to white over 100 bands steps
// by 255*256/100 = 652, so band 1 is 652/256 = 2 and band 99 is 99*652/256 = 252.
const std::vector<GradientCase> kGradientCases = {
    {"Over300Pixels",
     300,
     Qt::black,
     Qt::white,
     {{0, qRgb(0, 0, 0)},
      {2, qRgb(0, 0, 0)},
      {3, qRgb(2, 2, 2)},
      {5, qRgb(2, 2, 2)},
      {6, qRgb(5, 5, 5)},
      {296, qRgb(249, 249, 249)},
      {297, qRgb(252, 252, 252)},
      {299, qRgb(252, 252, 252)}}},
    {"Over250PixelsLastBandTakesTheRest",
     250,
     Qt::black,
     Qt::white,
     {{0, qRgb(0, 0, 0)},
      {1, qRgb(0, 0, 0)},
      {2, qRgb(2, 2, 2)},
      {196, qRgb(249, 249, 249)},
      {197, qRgb(249, 249, 249)},
      {198, qRgb(252, 252, 252)},
      {249, qRgb(252, 252, 252)}}},
    // 50 bands of one pixel step by 255*256/50 = 1305.
    {"Over50PixelsOneBandPerPixel",
     50,
     Qt::black,
     Qt::white,
     {{0, qRgb(0, 0, 0)}, {1, qRgb(5, 5, 5)}, {2, qRgb(10, 10, 10)}, {49, qRgb(249, 249, 249)}}},
    // Falling steps truncate toward zero: -255*256/100 = -652.
    {"WhiteToBlackFalls",
     100,
     Qt::white,
     Qt::black,
     {{0, qRgb(255, 255, 255)}, {1, qRgb(252, 252, 252)}, {99, qRgb(2, 2, 2)}}},
    // Channels step on their own: red +256, green 0, blue -76 per band.
    {"ChannelsStepApart",
     100,
     QColor(10, 20, 30),
     QColor(110, 20, 0),
     {{0, qRgb(10, 20, 30)}, {50, qRgb(60, 20, 15)}, {99, qRgb(109, 20, 0)}}},
};

// An empty fixture that gives TEST_P a type carrying one GradientCase.
class LabelGradient : public testing::TestWithParam<GradientCase> {};

// Each band's colour is start*256 plus band*step, shifted right by 8. For 300 pixels the bands are
// 3 wide, so x = 6 is band 2: 2*652 = 1304, and 1304/256 = 5. For 250 pixels the bands are 2 wide,
// so bands 0 to 98 end at x = 197 and band 99 runs from 198 to 249. In ChannelsStepApart, blue at
// band 50 is (30*256 - 50*76)/256 = 3880/256 = 15.
TEST_P(LabelGradient, PaintsBandsOfTheFixedPointSteps) {
  const GradientCase& row = GetParam();
  // The control has no parent, so the unique_ptr owns it. Because label is declared later, it is
  // destroyed first.
  std::unique_ptr<QLabel> control(MakeStatic());
  CLabel label;
  label.Attach(control.get());
  control->resize(row.width, kLabelHeight);
  // A last argument of 1 selects the gradient from start to end; the other tests pass 0 and get
  // one solid colour.
  label.SetBkColor(row.start, row.end, 1);
  const QImage image = Paint(*control);
  for (const Probe& probe : row.probes) {
    SCOPED_TRACE("x = " + std::to_string(probe.x));
    EXPECT_EQ(image.pixel(probe.x, 0), probe.rgb);
    EXPECT_EQ(image.pixel(probe.x, kLabelHeight - 1), probe.rgb);
  }
}

INSTANTIATE_TEST_SUITE_P(Label, LabelGradient, testing::ValuesIn(kGradientCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls the static fill directly on a painter with a rectangle of zero width.
TEST(LabelGradientFill, EmptyRectanglePaintsNothing) {
  QImage image(10, 10, QImage::Format_RGB32);
  // A green ground shows any black or white pixel the fill leaks.
  image.fill(Qt::green);
  QPainter painter(&image);
  CLabel::DrawGradientFill(painter, QRect(3, 0, 0, 10), Qt::black, Qt::white, 100);
  // Ends painting before the pixels are read.
  painter.end();
  EXPECT_FALSE(HasPixelOf(image, Qt::black));
  EXPECT_FALSE(HasPixelOf(image, Qt::white));
}

// A label with big text in a colour of its own, so painted text is easy to find.
class LabelPaint : public testing::Test {
 protected:
  // Attaching first lets the resize and every setter reach the control. SetText returns the label,
  // so the calls chain.
  LabelPaint() {
    label_.Attach(control_.get());
    control_->resize(120, 40);
    label_.SetText("MMMM").SetFontSize(20);
    label_.SetTextColor(kText);
  }

  QImage Paint() { return ::Paint(*control_); }

  // Pure blue differs from every background these tests use (red, white, black, yellow), so
  // HasPixelOf(kText) finds only text.
  static inline const QColor kText{0, 0, 255};
  // Declared before label_, so label_ is destroyed while its control still exists.
  std::unique_ptr<QLabel> control_{MakeStatic()};
  CLabel label_;
};

TEST_F(LabelPaint, SolidBackgroundFillsTheLabel) {
  label_.SetBkColor(Qt::red, {}, 0);
  const QImage image = Paint();
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
  // The opposite corners of the 120x40 control.
  EXPECT_EQ(image.pixelColor(119, 39), QColor(Qt::red));
  EXPECT_TRUE(HasPixelOf(image, kText));
}

// Straight after FlashText(true) the text is hidden; the timer shows it, then hides it again.
// FlashText(false) leaves it showing.
TEST_F(LabelPaint, FlashingTextHidesInTheSolidColourThenShows) {
  label_.SetBkColor(Qt::red, {}, 0);
  label_.FlashText(true);
  EXPECT_FALSE(HasPixelOf(Paint(), kText)) << "the first phase hides the text";
  EXPECT_TRUE(WaitFor([&] { return HasPixelOf(Paint(), kText); }));
  EXPECT_TRUE(WaitFor([&] { return !HasPixelOf(Paint(), kText); })) << "and hides it again";
  label_.FlashText(false);
  EXPECT_TRUE(HasPixelOf(Paint(), kText));
}

// After a solid red background, setting a gradient leaves no red anywhere, and flashing text
// hidden in this phase paints black rather than red.
TEST_F(LabelPaint, GradientAfterSolidDropsTheBrushSoFlashHidesInBlack) {
  label_.SetBkColor(Qt::red, {}, 0);
  label_.SetBkColor(Qt::white, Qt::white, 1);
  label_.FlashText(true);
  const QImage image = Paint();
  EXPECT_FALSE(HasPixelOf(image, Qt::red));
  EXPECT_FALSE(HasPixelOf(image, kText));
  EXPECT_TRUE(HasPixelOf(image, Qt::black));
}

// The smallest rectangle holding every pixel not of the background colour.
QRect InkBounds(const QImage& image, QColor background) {
  // A default QRect is null. Each differing pixel is united into it, so an all-background image
  // stays empty.
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != background) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

struct Text3DCase {
  const char* name;
  // Passed as the style argument of SetFont3D.
  int kind;
  QPoint shift;  // where the highlight copy lies against the text
};

constexpr Text3DCase kText3DCases[] = {
    {"RaisedUpAndLeft", 0, {-1, -1}},
    {"SunkenDownAndRight", 1, {1, 1}},
    {"AnyOtherKindSunken", 7, {1, 1}},
};

// The flat text's ink is measured once before any 3D style is set. Each row then expects the union
// of the flat ink and a copy shifted by the row's offset, with green highlight pixels in it. The
// rows reuse one label, and each SetFont3D call replaces the previous style.
TEST_F(LabelPaint, HighlightCopyOfThreeDTextLiesOnePixelOff) {
  label_.SetBkColor(Qt::white, {}, 0);
  const QRect flat = InkBounds(Paint(), Qt::white);
  ASSERT_FALSE(flat.isEmpty());
  for (const Text3DCase& row : kText3DCases) {
    SCOPED_TRACE(row.name);
    label_.SetFont3D(true, row.kind).SetText3DHiliteColor(Qt::green);
    EXPECT_EQ(InkBounds(Paint(), Qt::white), flat | flat.translated(row.shift));
    EXPECT_TRUE(HasPixelOf(Paint(), Qt::green));
  }
}

TEST_F(LabelPaint, RotatedTextRunsUpFromTheCentre) {
  control_->resize(100, 100);
  label_.SetBkColor(Qt::white, {}, 0);
  label_.SetRotationAngle(90, true);
  // The angle is stored in tenths of a degree, so 90 reads back as 900 in both fields.
  EXPECT_EQ(label_.log_font().escapement, 900);
  EXPECT_EQ(label_.log_font().orientation, 900);
  const QImage image = Paint();
  int text_pixels = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == QColor(Qt::white)) continue;
      ++text_pixels;
      // Turned a quarter to the left, the glyphs stand left of the centre and rise above it.
      EXPECT_LE(x, 52) << "at " << x << "," << y;
      // The bound of 52 leaves two pixels of slack past the centre of the 100x100 control.
      EXPECT_LE(y, 52) << "at " << x << "," << y;
    }
  }
  EXPECT_GT(text_pixels, 0);
}

TEST_F(LabelPaint, BorderAndSunkenEdgeFrameTheBackground) {
  // Empty text leaves only the frame and the background to paint.
  label_.SetText("").SetBkColor(Qt::white, {}, 0);
  // Both setters take a single bool, so their member pointers share one type and can sit in one
  // list.
  for (auto set_frame : {&CLabel::SetBorder, &CLabel::SetSunken}) {
    SCOPED_TRACE(set_frame == &CLabel::SetBorder ? "border" : "sunken");
    (label_.*set_frame)(true);
    const QImage framed = Paint();
    // A frame shows at the corner while the middle stays white; switching it off makes the corner
    // white again.
    EXPECT_NE(framed.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(framed.pixelColor(60, 20), QColor(Qt::white));
    (label_.*set_frame)(false);
    EXPECT_EQ(Paint().pixelColor(0, 0), QColor(Qt::white));
  }
}

struct FontCase {
  const char* name;
  // Captureless lambdas in the table convert to these plain function pointers.
  void (*set)(CLabel&);
  bool (*holds)(const LabelLogFont&);
};

const FontCase kFontCases[] = {
    {"Bold", [](CLabel& l) { l.SetFontBold(true); },
     [](const LabelLogFont& f) { return f.font.weight() == QFont::Bold; }},
    {"Italic", [](CLabel& l) { l.SetFontItalic(true); },
     [](const LabelLogFont& f) { return f.font.italic(); }},
    {"Underline", [](CLabel& l) { l.SetFontUnderline(true); },
     [](const LabelLogFont& f) { return f.font.underline(); }},
    {"Size", [](CLabel& l) { l.SetFontSize(28); },
     [](const LabelLogFont& f) { return f.font.pointSize() == 28; }},
    {"Name", [](CLabel& l) { l.SetFontName("DejaVu Serif"); },
     [](const LabelLogFont& f) { return f.font.family() == "DejaVu Serif"; }},
    {"WholeFont",
     [](CLabel& l) {
       QFont font("DejaVu Sans Mono");
       font.setPointSize(14);
       // Replaces the whole font description in one call, with zero in its two numeric fields.
       l.SetFont({font, 0, 0});
     },
     [](const LabelLogFont& f) { return f.font.family() == "DejaVu Sans Mono"; }},
};

// Each row changes one property, checks it on log_font() and in the image, then
// SetFont(plain_font) must give back an identical image. That restore keeps the rows independent
// of each other.
TEST_F(LabelPaint, FontSettersChangeTheFontAndThePaintedText) {
  label_.SetBkColor(Qt::white, {}, 0);
  const QImage plain = Paint();
  const LabelLogFont plain_font = label_.log_font();
  for (const FontCase& row : kFontCases) {
    SCOPED_TRACE(row.name);
    row.set(label_);
    EXPECT_TRUE(row.holds(label_.log_font()));
    EXPECT_NE(Paint(), plain);
    label_.SetFont(plain_font);
    EXPECT_EQ(Paint(), plain) << "a whole font description puts the plain text back";
  }
}

TEST_F(LabelPaint, FaceColourFollowsTheSystemColours) {
  const QPalette system = QApplication::palette();
  QPalette changed = system;
  changed.setColor(QPalette::Window, QColor(10, 200, 30));
  // processEvents delivers the palette change before the grab.
  QApplication::setPalette(changed);
  QApplication::processEvents();
  const QColor painted = Paint().pixelColor(0, 0);
  // The palette is restored before any expectation can fail, so later tests paint with the normal
  // colours.
  QApplication::setPalette(system);
  QApplication::processEvents();
  EXPECT_EQ(painted, QColor(10, 200, 30)) << "a label without its own colour paints the face";
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), system.color(QPalette::Window));
  EXPECT_EQ(Paint().pixelColor(0, 0), system.color(QPalette::Window));
}

// A label outlives the windows of its dialog: it paints the control of each new window it is
// attached to, and once that control is destroyed its setters reach nothing.
TEST(LabelAttachment, FollowsItsDialogFromControlToControl) {
  // One CLabel serves two controls in turn; each Attach moves it to the new control.
  CLabel label;
  for (int window = 0; window < 2; ++window) {
    SCOPED_TRACE(window);
    std::unique_ptr<QLabel> control{MakeStatic()};
    control->resize(120, 40);
    label.Attach(control.get());
    label.SetText("MMMM").SetFontSize(20).SetTextColor(Qt::red);
    EXPECT_EQ(label.text(), "MMMM");
    EXPECT_TRUE(HasPixelOf(Paint(*control), Qt::red));
  }
  // Every control has been destroyed by now. The chained setters still return the label, and
  // text() reads empty.
  label.SetText("gone").SetTextColor(Qt::blue).SetLink(true, false).FlashText(true);
  label.FlashText(false);
  EXPECT_EQ(label.text(), "");
}

TEST(LabelTransparent, ShowsItsParentBackground) {
  QWidget parent;
  parent.resize(200, 100);
  QPalette palette = parent.palette();
  palette.setColor(QPalette::Window, Qt::yellow);
  parent.setPalette(palette);
  parent.setAutoFillBackground(true);
  QLabel* control = MakeStatic(&parent);
  control->setGeometry(10, 10, 120, 40);
  CLabel label;
  label.Attach(control);
  label.SetText("MMMM").SetFontSize(20);
  label.SetTextColor(Qt::blue).SetBkColor(Qt::red, {}, 0);
  label.SetTransparent(true);
  const QImage image = parent.grab().toImage();
  // (11,11) lies just inside the label, so yellow there means the parent's fill shows through in
  // place of the red background.
  EXPECT_EQ(image.pixelColor(11, 11), QColor(Qt::yellow));
  EXPECT_FALSE(HasPixelOf(image, Qt::red));
  EXPECT_TRUE(HasPixelOf(image, Qt::blue));
}

// Presses a mouse button over `point` of a shown window, routed by Qt as a real press is.
void PressAt(QWidget& window, QPoint point, Qt::MouseButton button) {
  const QPointF local(point);
  const QPointF global(window.mapToGlobal(point));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
  // Sending to the QWindow rather than the widget makes Qt pick the widget under the point, as it
  // does for a real press.
  QApplication::sendEvent(window.windowHandle(), &press);
  // The release reports no buttons still held, as a real release does.
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(window.windowHandle(), &release);
}

struct ClickCase {
  const char* name;
  void (*make_link)(CLabel&);
  Qt::MouseButton button;
  int expected_clicks;
};

const ClickCase kClickCases[] = {
    {"PlainLabelStaysSilent", [](CLabel&) {}, Qt::LeftButton, 0},
    {"HyperlinkReportsLeftPress", [](CLabel& l) { l.SetLink(true, false); }, Qt::LeftButton, 1},
    {"MailLinkReportsLeftPress", [](CLabel& l) { l.SetMailLink(true, false); }, Qt::LeftButton, 1},
    {"LinkIgnoresRightPress", [](CLabel& l) { l.SetLink(true, false); }, Qt::RightButton, 0},
    {"LinkSwitchedOffStaysSilent",
     [](CLabel& l) { l.SetMailLink(true, false).SetMailLink(false, false); }, Qt::LeftButton, 0},
};

class LabelClick : public testing::TestWithParam<ClickCase> {};

// The dialog's callback counts clicks. The control starts transparent to the mouse, as a plain
// static is, so only a link label takes the press at (20,15), which lies inside the control's
// 10,10 100x20 rectangle.
TEST_P(LabelClick, ReportsToItsParentOnlyAsALink) {
  QWidget dialog;
  dialog.resize(200, 100);
  int clicks = 0;
  OnLinkLabelClicked(&dialog, [&] { ++clicks; });
  QLabel* control = MakeStatic(&dialog);
  control->setGeometry(10, 10, 100, 20);
  control->setAttribute(Qt::WA_TransparentForMouseEvents);  // as a template's plain static
  CLabel label;
  label.Attach(control);
  GetParam().make_link(label);
  // Showing creates the window handle that PressAt sends to.
  dialog.show();
  PressAt(dialog, QPoint(20, 15), GetParam().button);
  EXPECT_EQ(clicks, GetParam().expected_clicks);
}

INSTANTIATE_TEST_SUITE_P(Label, LabelClick, testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
