/*
 * Drives CCheckListCtrl on a real list view inside a dialog and checks its header box. The first
 * column's header image should show ticked only while no row is unticked, and a click on that
 * header should tick every row or clear them all. SetUp builds the list and attaches the control
 * but leaves Init to each test, so behaviour before Init can be checked too. Rows are toggled with
 * Space and headers are clicked with the mouse through ui_driver. ShownHeaderImage reads the
 * header's icon back by comparing it with each piece of the header image strip.
 */
#include "ui/controls/check_list_ctrl.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

#include "platform/platform.h"
#include "res/resource_ids.h"
#include "ui/ui_driver.h"

namespace {

constexpr int kList = 30;

const platform::DialogTemplate kTemplate{
    905,
    platform::DialogKind::kPage,
    460,
    283,
    "",
    false,
    {{platform::ControlKind::kListView, kList, {8, 56, 444, 163}, "", platform::style::kBorder}}};

// A list set up as the sender page sets up its own: two columns, check boxes, then Init.
class CheckList : public testing::Test {
 protected:
  // Columns and check boxes come before Attach, the same order the page uses. A failed Create
  // stops the test here.
  void SetUp() override {
    ASSERT_TRUE(dialog_.Create(nullptr));
    dialog_.Show();
    list().InsertColumn(0, "Sender Name", 250);
    list().InsertColumn(1, "Sender Email Address", 400);
    list().SetCheckBoxes(true);
    check_list_.Attach(list());
  }

  platform::ListView& list() { return dialog_.Control<platform::ListView>(kList); }

  void AddRows(int count) {
    for (int i = 0; i < count; ++i)
      check_list_.AddCheckedRows(
          {{QStringLiteral("Sender %1").arg(i), QStringLiteral("s%1@example.com").arg(i)}});
  }

  // Clicks the middle of a column's header, as a person does.
  void ClickHeader(int column) {
    // Aims at the section's middle in viewport coordinates. With column 0 at x 0 and 250 wide,
    // that is x 125, at half the header's height.
    QHeaderView* header = list().header();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(dialog_.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      ui_driver::InWindow(header->viewport(), at));
  }

  // Space on a row ticks or clears it.
  void ToggleRow(int row) {
    list().setCurrentItem(list().topLevelItem(row));
    ui_driver::PressKey(&list(), Qt::Key_Space);
  }

  // Which of the header strip's images the first column's header shows; -1 for none of them.
  int ShownHeaderImage() {
    // The 48 by 16 strip is cut into three 16 by 16 images, indexes 0 to 2, with magenta passed as
    // the key colour.
    const std::vector<QPixmap> strip =
        platform::CutImageStrip(platform::ResourceImage(res::kImageHeaderChecks, {48, 16}),
                                {16, 16}, QColor(0xFF, 0x00, 0xFF));
    // Both sides are converted to ARGB32, so QImage equality compares pixels in the same format.
    const QImage shown = list().headerItem()->icon(0).pixmap(16, 16).toImage().convertToFormat(
        QImage::Format_ARGB32);
    for (int image = 0; image < static_cast<int>(strip.size()); ++image)
      if (strip[image].toImage().convertToFormat(QImage::Format_ARGB32) == shown) return image;
    return -1;
  }

  int TickedRows() {
    int ticked = 0;
    for (int row = 0; row < list().ItemCount(); ++row) ticked += list().IsChecked(row);
    return ticked;
  }

  // Declared before check_list_, so the dialog and its list are destroyed after the control that
  // is attached to them.
  platform::Dialog dialog_{kTemplate};
  CCheckListCtrl check_list_;
};

TEST_F(CheckList, HeaderBoxShowsTickedExactlyWhenNoRowIsUnticked) {
  ASSERT_TRUE(check_list_.Init());
  EXPECT_EQ(ShownHeaderImage(), CCheckListCtrl::kImageUnchecked) << "the empty box at first";
  for (int i = 0; i < 10; ++i) {
    AddRows(1);
    EXPECT_EQ(ShownHeaderImage(), CCheckListCtrl::kImageChecked) << "after row " << i;
  }
  ToggleRow(5);
  EXPECT_FALSE(list().IsChecked(5));
  EXPECT_EQ(ShownHeaderImage(), CCheckListCtrl::kImageUnchecked);
  ToggleRow(5);
  EXPECT_EQ(ShownHeaderImage(), CCheckListCtrl::kImageChecked);
}

TEST_F(CheckList, HeaderClickTicksThenClearsEveryRow) {
  check_list_.Init();
  AddRows(4);
  ToggleRow(1);
  ToggleRow(2);
  ASSERT_EQ(TickedRows(), 2);
  ASSERT_EQ(ShownHeaderImage(), CCheckListCtrl::kImageUnchecked);

  ClickHeader(0);
  EXPECT_EQ(TickedRows(), 4);
  EXPECT_EQ(ShownHeaderImage(), CCheckListCtrl::kImageChecked);
  ClickHeader(0);
  EXPECT_EQ(TickedRows(), 0);
  EXPECT_EQ(ShownHeaderImage(), CCheckListCtrl::kImageUnchecked);
}

TEST_F(CheckList, SecondColumnHeaderChangesNothing) {
  check_list_.Init();
  AddRows(3);
  ToggleRow(0);
  ClickHeader(1);
  EXPECT_EQ(TickedRows(), 2);
  EXPECT_EQ(ShownHeaderImage(), CCheckListCtrl::kImageUnchecked);
}

// With no rows, the box still flips on each click and no row appears.
TEST_F(CheckList, HeaderBoxOfAnEmptyListFlipsAtEachClick) {
  check_list_.Init();
  ClickHeader(0);
  EXPECT_EQ(ShownHeaderImage(), CCheckListCtrl::kImageChecked);
  ClickHeader(0);
  EXPECT_EQ(ShownHeaderImage(), CCheckListCtrl::kImageUnchecked);
  EXPECT_EQ(list().ItemCount(), 0);
}

// A row put in with its box empty is a row left unticked: the header box clears, and shows
// ticked again once that row is ticked; a changed text leaves it as it is.
TEST_F(CheckList, ANewUntickedRowClearsTheHeaderBox) {
  check_list_.Init();
  AddRows(2);
  ASSERT_EQ(ShownHeaderImage(), CCheckListCtrl::kImageChecked);
  const int row = list().InsertItem(0, "Ann");
  EXPECT_EQ(ShownHeaderImage(), CCheckListCtrl::kImageUnchecked);
  ToggleRow(row);
  ASSERT_EQ(ShownHeaderImage(), CCheckListCtrl::kImageChecked);
  list().SetItemText(row, 0, "Anne");
  list().SetItemText(row, 1, "anne@example.com");
  EXPECT_EQ(ShownHeaderImage(), CCheckListCtrl::kImageChecked);
}

// Before Init, a header click changes no row and no strip image shows. After Init, a click leaves
// both rows and the box ticked. A second Init still returns true and keeps that image.
TEST_F(CheckList, BeforeInitTheListIsAPlainList) {
  AddRows(2);
  ClickHeader(0);
  EXPECT_EQ(TickedRows(), 2);
  EXPECT_EQ(ShownHeaderImage(), -1) << "no header box yet";
  EXPECT_TRUE(check_list_.Init());
  ClickHeader(0);
  EXPECT_EQ(TickedRows(), 2) << "the empty box ticks every row";
  EXPECT_TRUE(check_list_.Init()) << "a second Init does nothing";
  EXPECT_EQ(ShownHeaderImage(), CCheckListCtrl::kImageChecked);
}

}  // namespace
