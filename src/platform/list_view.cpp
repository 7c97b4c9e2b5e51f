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
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (column == 0 && check_boxes_) emit checkChanged(indexOfTopLevelItem(item));
  });
}

int ListView::InsertColumn(int column, const QString& heading, int width_pixels,
                           Qt::Alignment alignment) {
  return OnUiThread([&] {
    QTreeWidgetItem* head = headerItem();
    const int count = columnCount() == 1 && head->text(0).isEmpty() && head->icon(0).isNull()
                          ? 0
                          : columnCount();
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
    setStyleSheet(on ? QStringLiteral("QTreeView::item { border-right: 1px solid palette(mid);"
                                      " border-bottom: 1px solid palette(mid); }")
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
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(0, Qt::Unchecked);
    }
    ShowRowImage(item);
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
  OnUiThread([&] { delete takeTopLevelItem(row); });
}

void ListView::DeleteAllItems() {
  OnUiThread([&] { clear(); });
}

bool ListView::IsChecked(int row) const {
  return OnUiThread([&] {
    QTreeWidgetItem* item = topLevelItem(row);
    return item != nullptr && item->checkState(0) == Qt::Checked;
  });
}

void ListView::SetChecked(int row, bool checked) {
  OnUiThread([&] {
    if (QTreeWidgetItem* item = topLevelItem(row))
      item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  });
}

int ListView::SelectedRow() const {
  return OnUiThread([&] {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
  });
}

}  // namespace platform
