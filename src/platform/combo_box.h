#pragma once

#include <QComboBox>

#include "platform/control_base.h"

namespace platform {

// A drop-down list: the user picks one of its rows and types nothing. Rows keep the order
// they were inserted in.
class ComboBox : public ControlBase<QComboBox> {
 public:
  ComboBox(int id, QWidget* parent);

  // Appends a row and returns its index.
  int AddString(const QString& text);
  // Inserts a row at index (-1 appends) and returns the index it got.
  int InsertString(int index, const QString& text);
  int Count() const;
  QString RowText(int index) const;
  // The selected row, -1 for none.
  int CurrentSelection() const;
  void SetCurrentSelection(int index);
  QString CurrentText() const;
};

}  // namespace platform
