/*
 * Builds every dialog of the program from its template inside the styled QApplication and checks
 * that each non-empty text on a control that shows text fits the room left for it in the dialog
 * font. kCases pairs a dialog's name and header file with the function that returns its template.
 * The parameterized test matches the window's direct children to template lines by position;
 * TextRoom subtracts what the style draws beside the text, and ExpectFits measures either wrapped
 * or on one line. EveryTemplateFileIsChecked ties kCases to the headers in res/templates, so a new
 * template without a row fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/about_template.h"
#include "res/templates/date_range_template.h"
#include "res/templates/file_info_template.h"
#include "res/templates/main_template.h"
#include "res/templates/output_option_template.h"
#include "res/templates/password_template.h"
#include "res/templates/results_template.h"
#include "res/templates/sender_template.h"
#include "res/templates/size_template.h"
#include "res/templates/split_option_template.h"
#include "support/test_paths.h"

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// Every dialog template of the program, named after its file in src/res/templates.
struct Case {
  const char* name;
  const char* file;
  // Called only in the test body, after the application, resources and style are set up.
  std::function<const DialogTemplate&()> dialog;
};

const Case kCases[] = {
    {"About", "about_template.h", res::about::Template},
    {"MainPage", "main_template.h", res::main_page::Template},
    {"Password", "password_template.h", res::password::Template},
    {"FileInfo", "file_info_template.h", res::file_info::Template},
    {"SplitOption", "split_option_template.h", res::split_option::Template},
    {"OutputOption", "output_option_template.h", res::output_option::Template},
    {"Results", "results_template.h", res::results::Template},
    {"DateRangePage", "date_range_template.h", res::date_range::Template},
    {"SenderPage", "sender_template.h", res::sender::Template},
    {"SizePage", "size_template.h", res::size::Template},
};

// Lets gtest print a Case by its name instead of dumping its bytes.
void PrintTo(const Case& row, std::ostream* out) { *out << row.name; }

// Pixels a control leaves for its text: its width less what the style draws beside the
// text (a tick box, a round button, a button's frame and padding).
int TextRoom(const QWidget& control, ControlKind kind) {
  const QStyle& style = *control.style();
  switch (kind) {
    case ControlKind::kCheckBox:
      return control.width() - style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &control) -
             style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &control);
    case ControlKind::kRadioButton:
      return control.width() -
             style.pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &control) -
             style.pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &control);
    case ControlKind::kPushButton:
    case ControlKind::kMenuButton:
    case ControlKind::kLinkButton: {
      // The size the style gives an empty button is its frame and padding: for example, a
      // 100-pixel button whose empty size is 24 wide leaves 76.
      QStyleOptionButton empty;
      empty.initFrom(&control);
      return control.width() -
             style.sizeFromContents(QStyle::CT_PushButton, &empty, QSize(), &control).width();
    }
    default:
      // For other kinds, the widget's width less its contents margins.
      return control.contentsRect().width();
  }
}

// Only these six kinds have their template text measured; the text of any other kind is never
// checked.
bool HasText(ControlKind kind) {
  switch (kind) {
    case ControlKind::kStaticText:
    case ControlKind::kPushButton:
    case ControlKind::kMenuButton:
    case ControlKind::kLinkButton:
    case ControlKind::kCheckBox:
    case ControlKind::kRadioButton:
      return true;
    default:
      return false;
  }
}

// A static text as tall as two lines or more wraps at word breaks; anything else shows
// one line.
void ExpectFits(const ControlTemplate& line, const QWidget& control) {
  const QString text = QString::fromUtf8(line.text);
  const QFontMetrics metrics(control.font());
  const int room = TextRoom(control, line.kind);
  SCOPED_TRACE(line.text);
  // If a line is 13 pixels high, a static text 26 or more pixels tall is measured wrapped; the 1
  // << 20 height keeps the box from cutting the wrap short.
  if (line.kind == ControlKind::kStaticText && control.height() >= 2 * metrics.height()) {
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, room, 1 << 20), Qt::TextWordWrap, text);
    EXPECT_LE(wrapped.width(), room);
    EXPECT_LE(wrapped.height(), control.height());
    return;
  }
  // A single line must fit both across and in the control's height.
  EXPECT_LE(metrics.horizontalAdvance(text), room);
  EXPECT_LE(metrics.height(), control.height());
}

class TemplateTexts : public testing::TestWithParam<Case> {};

TEST_P(TemplateTexts, FitTheirControlsInTheDialogFont) {
  const DialogTemplate& dialog_template = GetParam().dialog();
  platform::Dialog dialog(dialog_template);
  ASSERT_TRUE(dialog.Create(nullptr));
  // The window's own children, made in template order.
  const QList<QWidget*> controls =
      dialog.window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // Controls are matched to template lines by index, so the counts must agree before indexing.
  ASSERT_EQ(controls.size(), static_cast<qsizetype>(dialog_template.controls.size()));
  for (std::size_t i = 0; i < dialog_template.controls.size(); ++i) {
    const ControlTemplate& line = dialog_template.controls[i];
    // line.text must not be null; an empty text is skipped instead of being measured as zero
    // width.
    if (HasText(line.kind) && *line.text != '\0') ExpectFits(line, *controls[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Res, TemplateTexts, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TemplateTexts, EveryTemplateFileIsChecked) {
  std::set<std::string> checked;
  for (const Case& row : kCases) checked.insert(row.file);
  for (const auto& entry :
       std::filesystem::directory_iterator(testing_support::SourcePath("res/templates"))) {
    const std::string file = entry.path().filename().string();
    // Only .h files count; a header with no row fails, naming the file, and other files in the
    // directory are ignored.
    if (entry.path().extension() == ".h")
      EXPECT_TRUE(checked.contains(file)) << file << " needs a row in kCases";
  }
}

}  // namespace
