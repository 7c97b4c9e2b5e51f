/*
 * Wraps a QTreeWidget as a flat, single-selection report list whose rows are top-level items
 * addressed by index. Each public method runs its work through OnUiThread, and a row index with no
 * item is ignored or read as empty, unchecked or -1. Check boxes sit in column 0; check_boxes_ is
 * read when a row is inserted and again when its data changes, so turning it on gives check boxes
 * only to later rows, while turning it off stops checkChanged for all rows.
 */
#include "platform/list_view.h"

#include <QHeaderView>

#include "platform/dialog_template.h"

namespace platform {

ListView::ListView(int id, unsigned style, QWidget* parent) : ControlBase(id, parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAllColumnsShowFocus(false);
  setColumnCount(0);
  header()->setSectionsClickable(true);
  header()->setSectionsMovable(false);
  header()->setStretchLastSection(false);
  check_boxes_ = (style & style::kCheckBoxes) != 0;
  connect(header(), &QHeaderView::sectionClicked, this, &ListView::headerClicked);
  // A text change is no tick: only changes of the check state are reported.
  connect(model(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
            // Only column 0 carries check boxes; a check change spanning rows 2 to 4 emits
            // checkChanged three times, once per row.
            if (!check_boxes_ || first.column() != 0 || !roles.contains(Qt::CheckStateRole)) return;
            for (int row = first.row(); row <= last.row(); ++row) emit checkChanged(row);
          });
}

int ListView::InsertColumn(int column, const QString& heading, int width_pixels,
                           Qt::Alignment alignment) {
  return OnUiThread([&] {
    QTreeWidgetItem* head = headerItem();
    // A single column with an empty, iconless heading is treated as no columns, so the first real
    // heading replaces it instead of landing beside it.
    const int count = columnCount() == 1 && head->text(0).isEmpty() && head->icon(0).isNull()
                          ? 0
                          : columnCount();
    // The position is clamped into 0..count: with two columns, -1 inserts at 0 and 7 appends at 2;
    // the clamped index is what the method returns.
    const int at = std::min(std::max(column, 0), count);
    QStringList headings;
    for (int i = 0; i < count; ++i) headings << head->text(i);
    headings.insert(at, heading);
    setColumnCount(static_cast<int>(headings.size()));
    setHeaderLabels(headings);
    headerItem()->setTextAlignment(at, alignment | Qt::AlignVCenter);
    setColumnWidth(at, width_pixels);
    return at;
  });
}

void ListView::SetCheckBoxes(bool on) {
  OnUiThread([&] { check_boxes_ = on; });
}

void ListView::SetGridLines(bool on) {
  OnUiThread([&] {
    // A styled item no longer gets the view's selection colours: they are named again.
    setStyleSheet(on ? QStringLiteral("QTreeView::item { border-right: 1px solid palette(mid);"
                                      " border-bottom: 1px solid palette(mid); }"
                                      "QTreeView::item:selected { background: palette(highlight);"
                                      " color: palette(highlighted-text); }")
                     : QString());
  });
}

void ListView::SetFullRowSelect(bool on) {
  OnUiThread([&] { setSelectionBehavior(on ? SelectRows : SelectItems); });
}

void ListView::SetHeaderImage(int column, const QPixmap& image) {
  OnUiThread([&] { headerItem()->setIcon(column, QIcon(image)); });
}

void ListView::SetSmallImages(const std::vector<QPixmap>& images) {
  OnUiThread([&] {
    small_images_ = images;
    // The icon size follows the first image, an empty list keeps the current size, and the rows
    // already present are updated as well.
    if (!images.empty()) setIconSize(images.front().size());
    for (int row = 0; row < topLevelItemCount(); ++row) ShowRowImage(topLevelItem(row));
  });
}

void ListView::ShowRowImage(QTreeWidgetItem* item) const {
  item->setIcon(0, small_images_.empty() ? QIcon() : QIcon(small_images_.front()));
}

int ListView::InsertItem(int row, const QString& text) {
  return OnUiThread([&] {
    auto* item = new QTreeWidgetItem(QStringList{text});
    if (check_boxes_) {
      // A row is checkable only if check boxes were on when it was inserted.
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(0, Qt::Unchecked);
    }
    ShowRowImage(item);
    // A negative or past-the-end index appends: with 3 rows, InsertItem(5, ...) lands at 3 and
    // returns 3.
    const int at = (row < 0 || row > topLevelItemCount()) ? topLevelItemCount() : row;
    insertTopLevelItem(at, item);
    return at;
  });
}

void ListView::SetItemText(int row, int column, const QString& text) {
  OnUiThread([&] {
    if (QTreeWidgetItem* item = topLevelItem(row)) item->setText(column, text);
  });
}

QString ListView::ItemText(int row, int column) const {
  return OnUiThread([&] {
    QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
  });
}

int ListView::ItemCount() const {
  return OnUiThread([&] { return topLevelItemCount(); });
}

void ListView::DeleteItem(int row) {
  OnUiThread([&] {
    QTreeWidgetItem* item = topLevelItem(row);
    if (item == nullptr) return;
    // The selection goes with its row: it does not pass to a row the user never picked.
    const bool was_selected = item->isSelected();
    delete takeTopLevelItem(row);
    if (was_selected) clearSelection();
  });
}

void ListView::DeleteAllItems() {
  // clear() removes all rows and the selection; the columns and headings stay.
  OnUiThread([&] { clear(); });
}

bool ListView::IsChecked(int row) const {
  return OnUiThread([&] {
    QTreeWidgetItem* item = topLevelItem(row);
    // A partially checked row reads as unchecked.
    return item != nullptr && item->checkState(0) == Qt::Checked;
  });
}

void ListView::SetChecked(int row, bool checked) {
  OnUiThread([&] {
    // The change goes through the model's dataChanged, so it reaches checkChanged just as a user's
    // tick does while check boxes are on.
    if (QTreeWidgetItem* item = topLevelItem(row))
      item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  });
}

int ListView::SelectedRow() const {
  return OnUiThread([&] {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    // -1 when nothing is selected; otherwise the row of the first selected item.
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
  });
}

void ListView::EnsureVisible(int row) {
  OnUiThread([&] {
    if (QTreeWidgetItem* item = topLevelItem(row)) scrollToItem(item);
  });
}

}  // namespace platform
