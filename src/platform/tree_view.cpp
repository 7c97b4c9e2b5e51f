/*
 * Wraps QTreeWidget as a one-column tree addressed by item pointers: inserting, per-item text,
 * bold, data, image index, check state, expanding and walking. Operations do their work through
 * OnUiThread with reference captures, which the calling thread waits for. The style bits chosen at
 * construction decide how each item is made, and so do the check-box and image settings in force
 * when it is inserted; changing those settings later leaves existing items as they were.
 */
#include "platform/tree_view.h"

#include <functional>

#include <QHeaderView>

#include "platform/dialog_template.h"

namespace platform {
namespace {

// The caller's data and the image index live in column 0 under user roles, so they never clash
// with Qt's own roles.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

}  // namespace

TreeView::TreeView(int id, unsigned style, QWidget* parent) : ControlBase(id, parent) {
  setHeaderHidden(true);
  setRootIsDecorated(true);
  setUniformRowHeights(true);
  check_boxes_ = (style & style::kCheckBoxes) != 0;
  info_tips_ = (style & style::kInfoTips) != 0;
  if (style & style::kHorizontalScroll) {
    // The one column takes its widest item instead of the view's width.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  }
  // Qt emits itemChanged for any change to column 0's data, not only the check, so while check
  // boxes are on, checkChanged also follows SetItemBold and SetItemData.
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (column == 0 && check_boxes_) emit checkChanged(item);
  });
}

void TreeView::SetCheckBoxes(bool on) {
  OnUiThread([&] { check_boxes_ = on; });
}

void TreeView::SetImages(const std::vector<QPixmap>& images) {
  OnUiThread([&] { images_ = images; });
}

TreeItem TreeView::InsertItem(const QString& text, int image, int selected_image, TreeItem parent) {
  return OnUiThread([&] {
    auto* item = new QTreeWidgetItem(QStringList{text});
    if (info_tips_) item->setToolTip(0, text);
    // The index is stored even when no image exists for it, so ItemImage returns what was asked
    // for.
    item->setData(0, kImageRole, image);
    if (image >= 0 && image < static_cast<int>(images_.size())) {
      QIcon icon(images_[image]);
      // The selected image is used only when the normal one exists.
      if (selected_image >= 0 && selected_image < static_cast<int>(images_.size()))
        icon.addPixmap(images_[selected_image], QIcon::Selected);
      item->setIcon(0, icon);
    }
    if (check_boxes_) {
      // Auto-tristate makes a parent's check follow its children: all checked gives Checked, and a
      // mix gives PartiallyChecked.
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
      item->setCheckState(0, Qt::Unchecked);
    }
    if (parent == nullptr)
      addTopLevelItem(item);
    else
      parent->addChild(item);
    // The tree owns the item; the returned pointer stays usable while the item remains in the
    // tree.
    return item;
  });
}

int TreeView::Count() const {
  return OnUiThread([&] {
    int count = 0;
    // Counts every item at every depth, collapsed or not; the const_cast is there because the
    // iterator takes a non-const tree.
    for (QTreeWidgetItemIterator it(const_cast<TreeView*>(this)); *it; ++it) ++count;
    return count;
  });
}

QString TreeView::ItemText(TreeItem item) const {
  return OnUiThread([&] { return item->text(0); });
}

void TreeView::SetItemBold(TreeItem item, bool bold) {
  OnUiThread([&] {
    // The tree's own font: an item's unset font is the application's, not the dialog's.
    QFont font = this->font();
    font.setBold(bold);
    item->setFont(0, font);
  });
}

bool TreeView::IsItemBold(TreeItem item) const {
  return OnUiThread([&] { return item->font(0).bold(); });
}

void TreeView::SetItemData(TreeItem item, qintptr data) {
  // Stored as 64 bits so that a qintptr fits on any platform.
  OnUiThread([&] { item->setData(0, kDataRole, QVariant::fromValue<qint64>(data)); });
}

qintptr TreeView::ItemData(TreeItem item) const {
  return OnUiThread([&] { return static_cast<qintptr>(item->data(0, kDataRole).toLongLong()); });
}

int TreeView::ItemImage(TreeItem item) const {
  return OnUiThread([&] { return item->data(0, kImageRole).toInt(); });
}

void TreeView::SetCheck(TreeItem item, bool checked) {
  // A null item is ignored here, in CheckState and in Expand; the other item accessors dereference
  // it.
  if (item == nullptr) return;
  OnUiThread([&] { item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked); });
}

// A partially checked item counts as unchecked.
bool TreeView::IsChecked(TreeItem item) const { return CheckState(item) == Qt::Checked; }

Qt::CheckState TreeView::CheckState(TreeItem item) const {
  if (item == nullptr) return Qt::Unchecked;
  return OnUiThread([&] { return item->checkState(0); });
}

void TreeView::Expand(TreeItem item) {
  if (item == nullptr) return;
  OnUiThread([&] { item->setExpanded(true); });
}

bool TreeView::IsExpanded(TreeItem item) const {
  return OnUiThread([&] { return item->isExpanded(); });
}

TreeItem TreeView::FirstChild(TreeItem parent) const {
  return OnUiThread([&]() -> TreeItem {
    // A null parent stands for the root, so FirstChild(nullptr) followed by NextSibling walks the
    // top level.
    if (parent == nullptr) return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
    return parent->childCount() > 0 ? parent->child(0) : nullptr;
  });
}

TreeItem TreeView::NextSibling(TreeItem item) const {
  return OnUiThread([&]() -> TreeItem {
    QTreeWidgetItem* parent = item->parent();
    if (parent == nullptr) {
      const int next = indexOfTopLevelItem(item) + 1;
      return next < topLevelItemCount() ? topLevelItem(next) : nullptr;
    }
    const int next = parent->indexOfChild(item) + 1;
    return next < parent->childCount() ? parent->child(next) : nullptr;
  });
}

std::vector<TreeItem> TreeView::CheckedItems() const {
  return OnUiThread([&] {
    // Only fully checked items are collected; partially checked parents are left out.
    std::vector<TreeItem> checked;
    // QTreeWidgetItemIterator walks in exactly the pre-order wanted here.
    for (QTreeWidgetItemIterator it(const_cast<TreeView*>(this)); *it; ++it)
      if ((*it)->checkState(0) == Qt::Checked) checked.push_back(*it);
    return checked;
  });
}

}  // namespace platform
