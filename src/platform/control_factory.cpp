#include "platform/control_factory.h"

#include <QString>

#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/date_time_picker.h"
#include "platform/dialog_units.h"
#include "platform/edit.h"
#include "platform/group_box.h"
#include "platform/images.h"
#include "platform/link_button.h"
#include "platform/list_view.h"
#include "platform/menu_button.h"
#include "platform/picture.h"
#include "platform/progress_bar.h"
#include "platform/radio_button.h"
#include "platform/static_text.h"
#include "platform/tree_view.h"

namespace platform {
namespace {

// A drop-down list's template height includes its open list; the closed box is one line.
constexpr int kComboClosedHeight = 14;

template <class Control>
Control* WithText(Control* control, const char* text) {
  control->setText(QString::fromUtf8(text));
  return control;
}

QWidget* MakeWidget(const ControlTemplate& line, QWidget* parent) {
  const int id = line.id;
  switch (line.kind) {
    case ControlKind::kStaticText: return WithText(new StaticText(id, line.style, parent), line.text);
    case ControlKind::kGroupBox: {
      auto* control = new GroupBox(id, parent);
      control->setTitle(QString::fromUtf8(line.text));
      return control;
    }
    case ControlKind::kPicture: {
      auto* control = new Picture(id, parent);
      if (line.image != 0) control->SetImage(ResourceImage(line.image));
      return control;
    }
    case ControlKind::kEdit: return new Edit(id, line.style, parent);
    case ControlKind::kPushButton: return WithText(new PushButton(id, parent), line.text);
    case ControlKind::kMenuButton: return WithText(new MenuButton(id, parent), line.text);
    case ControlKind::kLinkButton: return WithText(new LinkButton(id, parent), line.text);
    case ControlKind::kCheckBox: return WithText(new CheckBox(id, parent), line.text);
    case ControlKind::kRadioButton: return WithText(new RadioButton(id, parent), line.text);
    case ControlKind::kComboBox: return new ComboBox(id, parent);
    case ControlKind::kProgressBar: return new ProgressBar(id, parent);
    case ControlKind::kDateTimePicker: return new DateTimePicker(id, parent);
    case ControlKind::kTreeView: return new TreeView(id, line.style, parent);
    case ControlKind::kListView: return new ListView(id, line.style, parent);
  }
  return nullptr;
}

}  // namespace

QWidget* CreateControl(const ControlTemplate& line, QWidget* parent) {
  QWidget* widget = MakeWidget(line, parent);
  DialogRect rect = line.rect;
  if (line.kind == ControlKind::kComboBox) rect.height = kComboClosedHeight;
  widget->setGeometry(DialogUnitsToPixels(rect));
  // Set, not inherited: a control's own style sheet (grid lines) resets an inherited font to
  // the application's, and parts whose class has a font of its own (a list's header) ignore it.
  const QFont font = parent->font();
  widget->setFont(font);
  for (QWidget* part : widget->findChildren<QWidget*>()) part->setFont(font);
  // A picture takes its image's own size, as a bitmap static does.
  if (auto* picture = dynamic_cast<Picture*>(widget); picture && !picture->Image().isNull())
    picture->resize(picture->Image().size());
  widget->setEnabled((line.style & style::kDisabled) == 0);
  widget->setVisible((line.style & style::kHidden) == 0);
  return widget;
}

}  // namespace platform
