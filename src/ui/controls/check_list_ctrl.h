#pragma once

#include <vector>

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

namespace platform {
class ListView;
}  // namespace platform

class CCheckListCtrl;

// The header of a CCheckListCtrl: a click on the first column's box ticks or clears every
// row. User-interface thread only.
class CCheckHeadCtrl : public QObject {
 public:
  // From now on the clicks on `list`'s header reach OnItemClicked.
  void SubclassWindow(platform::ListView& list, CCheckListCtrl& owner);

  void OnItemClicked(int column);

 private:
  CCheckListCtrl* m_pOwner = nullptr;
};

// A list in report view whose rows carry check boxes and whose first column's header shows a
// box of its own: ticked exactly when no row is left unticked (a tick, a clear and a new
// row's empty box set it again; a text change does not), and a click on it ticks or clears
// every row. It attaches to the dialog's list view, which the owner uses directly for
// columns and rows. User-interface thread only.
class CCheckListCtrl : public QObject {
 public:
  // Header images: blank, empty box, ticked box.
  static constexpr int kImageBlank = 0;
  static constexpr int kImageUnchecked = 1;
  static constexpr int kImageChecked = 2;

  CCheckListCtrl() = default;

  // Takes over `list`; it lets go when the list is destroyed.
  void Attach(platform::ListView& list);

  // Once, after the owner has made the columns and switched the check boxes on: the header
  // shows the empty box and follows the rows from now on. A later call does nothing.
  bool Init();

  // Appends rows, each given by its column texts, ticked; the header box is set once for
  // all of them.
  void AddCheckedRows(const std::vector<QStringList>& rows);
  // Ticks or clears every row, then sets the header box once.
  void SetAllRowsChecked(bool checked);

  int HeaderImage() const { return m_nHeaderImage; }
  void SetHeaderImage(int image);

 private:
  void OnItemChanged();
  // Header box ticked exactly when no row is unticked.
  void UpdateHeaderFromRows();

  bool m_bInitialized = false;
  std::vector<QPixmap> m_imageList;
  CCheckHeadCtrl m_checkHeader;
  QPointer<platform::ListView> m_list;
  int m_nHeaderImage = kImageBlank;
  // Set while this control changes many rows: they set the header box once, at the end.
  bool m_bSettingRows = false;
};
