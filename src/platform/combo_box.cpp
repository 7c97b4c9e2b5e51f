/*
 * A drop-down list that cannot be edited. Each operation runs on the UI thread through OnUiThread,
 * and the value is handed back to the calling thread.
 */
#include "platform/combo_box.h"

namespace platform {

ComboBox::ComboBox(int id, QWidget* parent) : ControlBase(id, parent) { setEditable(false); }

int ComboBox::AddString(const QString& text) { return InsertString(-1, text); }

int ComboBox::InsertString(int index, const QString& text) {
  return OnUiThread([&] {
    // An index of -1, or one past the end, appends. Example: index 5 on 3 rows inserts at 3 and
    // returns 3.
    const int at = (index < 0 || index > count()) ? count() : index;
    insertItem(at, text);
    // A new list has no selection until the page makes one.
    if (count() == 1) setCurrentIndex(-1);
    return at;
  });
}

int ComboBox::Count() const {
  return OnUiThread([&] { return count(); });
}

QString ComboBox::RowText(int index) const {
  return OnUiThread([&] { return itemText(index); });
}

int ComboBox::CurrentSelection() const {
  return OnUiThread([&] { return currentIndex(); });
}

void ComboBox::SetCurrentSelection(int index) {
  OnUiThread([&] { setCurrentIndex(index); });
}

QString ComboBox::CurrentText() const {
  return OnUiThread([&] { return currentText(); });
}

}  // namespace platform
