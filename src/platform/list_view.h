#pragma once

#include <vector>

#include <QPixmap>
#include <QTreeWidget>

#include "platform/control_base.h"

namespace platform {

// A list in report view: columns with headings, rows of texts, single selection, and
// optionally a check box at the start of every row.
class ListView : public ControlBase<QTreeWidget> {
  Q_OBJECT
 public:
  ListView(int id, unsigned style, QWidget* parent);

  int InsertColumn(int column, const QString& heading, int width_pixels,
                   Qt::Alignment alignment = Qt::AlignLeft);
  void SetCheckBoxes(bool on);
  void SetGridLines(bool on);
  void SetFullRowSelect(bool on);
  void SetHeaderImage(int column, const QPixmap& image);
  // The rows' small images. Rows give no image of their own, so each shows the first, as a
  // report view does.
  void SetSmallImages(const std::vector<QPixmap>& images);

  // Inserts a row at index (past the end appends) and returns the index it got.
  int InsertItem(int row, const QString& text);
  void SetItemText(int row, int column, const QString& text);
  QString ItemText(int row, int column) const;
  int ItemCount() const;
  // Deletes a row; when it was selected, no row is selected afterwards.
  void DeleteItem(int row);
  void DeleteAllItems();

  bool IsChecked(int row) const;
  void SetChecked(int row, bool checked);
  // The selected row, -1 for none.
  int SelectedRow() const;
  // Scrolls the list so that the whole row shows.
  void EnsureVisible(int row);

 signals:
  void headerClicked(int column);
  // A row's check box was ticked or cleared, by the user or by SetChecked.
  void checkChanged(int row);

 private:
  void ShowRowImage(QTreeWidgetItem* item) const;

  bool check_boxes_ = false;
  std::vector<QPixmap> small_images_;
};

}  // namespace platform
