/*
 * Keeps a box in the first column's header in step with the rows' boxes. Every check change or row
 * insertion on the attached list reaches UpdateHeaderFromRows, which ticks the header only when no
 * row is unticked. A click on that header sets all rows through SetAllRowsChecked. Bulk changes
 * set m_bSettingRows, so the per-row signals are ignored and the header is set once at the end.
 * Nothing follows the rows until Init has run after Attach.
 */
#include "ui/controls/check_list_ctrl.h"

#include <QAbstractItemModel>

#include "platform/images.h"
#include "platform/list_view.h"
#include "res/resource_ids.h"

namespace {

constexpr QSize kHeaderImageSize{16, 16};
// One strip of three 16-pixel images, indexed by kImageBlank, kImageUnchecked and kImageChecked.
constexpr QSize kHeaderStripSize{48, 16};
const QColor kMaskColor{0xFF, 0x00, 0xFF};

}  // namespace

void CCheckHeadCtrl::SubclassWindow(platform::ListView& list, CCheckListCtrl& owner) {
  m_pOwner = &owner;
  connect(&list, &platform::ListView::headerClicked, this,
          [this](int column) { OnItemClicked(column); });
}

void CCheckHeadCtrl::OnItemClicked(int column) {
  if (column != 0 || m_pOwner == nullptr) return;
  // Only the empty box leads to ticking every row; a ticked or still blank header clears them.
  const bool check_all = m_pOwner->HeaderImage() == CCheckListCtrl::kImageUnchecked;
  m_pOwner->SetHeaderImage(check_all ? CCheckListCtrl::kImageChecked
                                     : CCheckListCtrl::kImageUnchecked);
  m_pOwner->SetAllRowsChecked(check_all);
}

void CCheckListCtrl::Attach(platform::ListView& list) {
  // Drops the connections from the previous list, so it no longer reaches OnItemChanged.
  if (m_list) disconnect(m_list, nullptr, this, nullptr);
  m_list = &list;
  connect(&list, &platform::ListView::checkChanged, this, [this] { OnItemChanged(); });
  // A new row comes with its box empty: a change of its state like any other.
  connect(list.model(), &QAbstractItemModel::rowsInserted, this, [this] { OnItemChanged(); });
}

bool CCheckListCtrl::Init() {
  // With no list attached, m_bInitialized stays false, so a call after Attach still initialises.
  if (m_bInitialized || !m_list) return true;
  m_checkHeader.SubclassWindow(*m_list, *this);
  m_imageList =
      platform::CutImageStrip(platform::ResourceImage(res::kImageHeaderChecks, kHeaderStripSize),
                              kHeaderImageSize, kMaskColor);
  SetHeaderImage(kImageUnchecked);
  m_bInitialized = true;
  return true;
}

void CCheckListCtrl::AddCheckedRows(const std::vector<QStringList>& rows) {
  if (!m_list || rows.empty()) return;
  m_bSettingRows = true;
  for (const QStringList& texts : rows) {
    // value(0) gives an empty first column when a row has no texts.
    const int row = m_list->InsertItem(m_list->ItemCount(), texts.value(0));
    for (int column = 1; column < texts.size(); ++column)
      m_list->SetItemText(row, column, texts[column]);
    m_list->SetChecked(row, true);
  }
  m_bSettingRows = false;
  if (m_bInitialized) UpdateHeaderFromRows();
}

void CCheckListCtrl::SetAllRowsChecked(bool checked) {
  if (!m_list) return;
  const int count = m_list->ItemCount();
  m_bSettingRows = true;
  for (int row = 0; row < count; ++row) m_list->SetChecked(row, checked);
  m_bSettingRows = false;
  // With no row the header keeps the state the click gave it.
  if (count > 0 && m_bInitialized) UpdateHeaderFromRows();
}

void CCheckListCtrl::SetHeaderImage(int image) {
  m_nHeaderImage = image;
  // Before Init the image list is empty, so only m_nHeaderImage changes.
  if (m_list && image >= 0 && image < static_cast<int>(m_imageList.size()))
    m_list->SetHeaderImage(0, m_imageList[image]);
}

void CCheckListCtrl::OnItemChanged() {
  if (!m_bInitialized || m_bSettingRows) return;
  UpdateHeaderFromRows();
}

void CCheckListCtrl::UpdateHeaderFromRows() {
  bool all_checked = true;
  // Stops at the first unticked row; with no rows the header shows ticked.
  for (int row = 0, count = m_list->ItemCount(); row < count && all_checked; ++row)
    all_checked = m_list->IsChecked(row);
  SetHeaderImage(all_checked ? kImageChecked : kImageUnchecked);
}
