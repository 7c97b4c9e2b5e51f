#pragma once

#include <vector>

#include <QPixmap>
#include <QTreeWidget>

#include "platform/control_base.h"

namespace platform {

// An item of a TreeView; null stands for the invisible root.
using TreeItem = QTreeWidgetItem*;

// A tree with optional tri-state check boxes. With check boxes, ticking an item ticks its
// whole subtree, and an item with items below it counts as ticked only when every item below
// it is ticked (it shows partly ticked when some are). With style::kHorizontalScroll no item
// is cut short: the tree scrolls sideways to it; with style::kInfoTips an item's text is its
// tooltip.
class TreeView : public ControlBase<QTreeWidget> {
  Q_OBJECT
 public:
  TreeView(int id, unsigned style, QWidget* parent);

  void SetCheckBoxes(bool on);
  // The icons items refer to by index.
  void SetImages(const std::vector<QPixmap>& images);

  // Appends an unticked item as the last child of parent (null: a top-level item).
  TreeItem InsertItem(const QString& text, int image, int selected_image, TreeItem parent);
  int Count() const;

  QString ItemText(TreeItem item) const;
  void SetItemBold(TreeItem item, bool bold);
  bool IsItemBold(TreeItem item) const;
  void SetItemData(TreeItem item, qintptr data);
  qintptr ItemData(TreeItem item) const;
  int ItemImage(TreeItem item) const;

  // Ticks (or clears) the item and everything below it; does nothing for the root.
  void SetCheck(TreeItem item, bool checked);
  // Whether the item counts as ticked (see the class comment).
  bool IsChecked(TreeItem item) const;
  Qt::CheckState CheckState(TreeItem item) const;

  void Expand(TreeItem item);
  bool IsExpanded(TreeItem item) const;

  TreeItem FirstChild(TreeItem parent) const;
  TreeItem NextSibling(TreeItem item) const;
  // The items that count as ticked, in tree order (an item, the items below it, its next
  // sibling), expanded or not.
  std::vector<TreeItem> CheckedItems() const;

 signals:
  // The user ticked or cleared an item.
  void checkChanged(QTreeWidgetItem* item);

 private:
  bool check_boxes_ = false;
  bool info_tips_ = false;
  std::vector<QPixmap> images_;
};

}  // namespace platform
