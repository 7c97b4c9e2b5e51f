#pragma once

#include <vector>

namespace platform {

// A rectangle in dialog units: a quarter of the dialog font's average character width
// horizontally, an eighth of its height vertically.
struct DialogRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

enum class ControlKind {
  kStaticText,
  kGroupBox,
  kPicture,
  kEdit,
  kPushButton,
  kMenuButton,
  kLinkButton,
  kCheckBox,
  kRadioButton,
  kComboBox,
  kProgressBar,
  kDateTimePicker,
  kTreeView,
  kListView,
};

// Style flags of a control; combine with |.
namespace style {
inline constexpr unsigned kHidden = 1u << 0;        // not shown until Show()
inline constexpr unsigned kDisabled = 1u << 1;      // starts disabled
inline constexpr unsigned kBorder = 1u << 2;        // drawn with a frame
inline constexpr unsigned kPassword = 1u << 3;      // edit: typed text masked
inline constexpr unsigned kNotify = 1u << 4;        // static text: reports clicks (link labels)
inline constexpr unsigned kWordEllipsis = 1u << 5;  // static text: "..." when too long
inline constexpr unsigned kCenter = 1u << 6;        // static text: centred
inline constexpr unsigned kGroupStart = 1u << 7;    // radio button: starts a new group
inline constexpr unsigned kCheckBoxes = 1u << 8;    // tree view, list view: check boxes
inline constexpr unsigned kNumber = 1u << 9;        // edit: takes digits only, typed or pasted
inline constexpr unsigned kHorizontalScroll = 1u << 10;  // tree view: whole items, scrolled to
inline constexpr unsigned kInfoTips = 1u << 11;  // tree view: an item's whole text as its tip
}  // namespace style

// Id of a control that the code never addresses (a label, the banner).
inline constexpr int kNoControlId = -1;

struct ControlTemplate {
  ControlKind kind = ControlKind::kStaticText;
  int id = kNoControlId;
  DialogRect rect;
  const char* text = "";  // UTF-8
  unsigned style = 0;
  int image = 0;  // picture: image resource number
};

enum class DialogKind {
  kPage,   // wizard page: thin border, no title bar, own taskbar entry, dragged by its surface
  kModal,  // modal dialog with title bar and close button
};

// A dialog as data: what the resource compiler's dialog template held.
struct DialogTemplate {
  int id = 0;
  DialogKind kind = DialogKind::kModal;
  int width = 0;   // dialog units
  int height = 0;  // dialog units
  const char* caption = "";
  bool visible = false;  // shown as soon as it is created
  std::vector<ControlTemplate> controls;
};

// A pop-up menu as data: one level of commands.
struct MenuItem {
  int command = 0;
  const char* text = "";
};

struct MenuTemplate {
  int id = 0;
  std::vector<MenuItem> items;
};

}  // namespace platform
