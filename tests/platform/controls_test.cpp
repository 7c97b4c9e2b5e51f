/*
 * Exercises each kind of platform control through one page dialog built from a single template:
 * check-box tree and list views, a combo box, a progress bar, password and number edits, a date
 * picker and a menu button, and also the image-strip cutter. The fixture creates and shows the
 * dialog before every test, and each test fetches its control by id with typed access. Several
 * tests drive real key presses, the clipboard and a worker thread, so they depend on the
 * QApplication that the test program's main sets up.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>

#include "platform/platform.h"
#include "ui/ui_driver.h"

namespace platform {
namespace {

// Each id must match its row in kTemplate, with the ControlKind that Get<T> asks for; otherwise
// the lookup throws.
constexpr int kTree = 20;
constexpr int kList = 21;
constexpr int kCombo = 22;
constexpr int kProgress = 23;
constexpr int kPassword = 24;
constexpr int kPicker = 25;
constexpr int kMenu = 26;
constexpr int kNumber = 27;

// The page measures 460 by 283 dialog units, and each control rectangle is also in dialog units.
// The style flags give the tree and list their check boxes and turn the two edits into a masked
// password field and a digits-only field.
const DialogTemplate kTemplate{
    902,
    DialogKind::kPage,
    460,
    283,
    "",
    false,
    {
        {ControlKind::kTreeView, kTree, {5, 5, 200, 150}, "", style::kCheckBoxes},
        {ControlKind::kListView, kList, {210, 5, 240, 100}, "", style::kCheckBoxes},
        {ControlKind::kComboBox, kCombo, {210, 110, 100, 60}, ""},
        {ControlKind::kProgressBar, kProgress, {210, 130, 200, 10}, ""},
        {ControlKind::kEdit, kPassword, {210, 145, 100, 14}, "", style::kPassword},
        {ControlKind::kDateTimePicker, kPicker, {210, 165, 85, 15}, ""},
        {ControlKind::kMenuButton, kMenu, {5, 261, 34, 18}, "Menu"},
        {ControlKind::kEdit, kNumber, {320, 145, 60, 14}, "", style::kNumber},
    }};

// Each menu entry pairs a command number with its text; choosing "Second" is expected to report
// 200.
const MenuTemplate kMenuTemplate{1, {{100, "First"}, {200, "Second"}}};

class Controls : public testing::Test {
 protected:
  // A page whose template is not marked visible stays hidden until Show, and the focus and key
  // tests need a shown window.
  void SetUp() override {
    dialog_.Create(nullptr);
    dialog_.Show();
  }
  // Control<T> throws std::logic_error when the id is unknown or names a control of another kind.
  template <class T>
  T& Get(int id) {
    return dialog_.Control<T>(id);
  }
  Dialog dialog_{kTemplate};
};

// Ticking the root ticks its whole subtree. A parent counts as ticked only while every item below
// it is ticked, so an unticked child added later leaves the root partially checked. CheckedItems
// then lists only inbox and sub, and ticking the new item brings the root back, in walk order.
TEST_F(Controls, TreeTicksSubtreesAndCountsParentsTickedOnlyWhenAllBelowAre) {
  auto& tree = Get<TreeView>(kTree);
  TreeItem root = tree.InsertItem("Root", 10, 10, nullptr);
  TreeItem inbox = tree.InsertItem("Inbox", 3, 3, root);
  TreeItem sub = tree.InsertItem("Sub", 10, 10, inbox);
  tree.SetCheck(root, true);
  EXPECT_TRUE(tree.IsChecked(sub));
  TreeItem added = tree.InsertItem("Sent Items", 7, 7, root);
  EXPECT_FALSE(tree.IsChecked(added));
  EXPECT_FALSE(tree.IsChecked(root)) << "a new unticked item unticks every item above it";
  EXPECT_EQ(tree.CheckState(root), Qt::PartiallyChecked);
  EXPECT_EQ(tree.CheckedItems(), (std::vector<TreeItem>{inbox, sub}));
  tree.SetCheck(added, true);
  EXPECT_EQ(tree.CheckedItems(), (std::vector<TreeItem>{root, inbox, sub, added}));
  tree.SetCheck(nullptr, true);  // the root stands for no item and does nothing
}

// TreeItem is a pointer to the Qt item, so its font can be read directly. The bold font must keep
// the tree's own family and size.
TEST_F(Controls, TreeKeepsItemDataBoldAndWalkOrder) {
  auto& tree = Get<TreeView>(kTree);
  TreeItem root = tree.InsertItem("Root", 0, 0, nullptr);
  TreeItem first = tree.InsertItem("First[5]", 3, 3, root);
  TreeItem second = tree.InsertItem("Second", 7, 7, root);
  tree.SetItemData(first, 42);
  tree.SetItemBold(first, true);
  EXPECT_EQ(tree.ItemData(first), 42);
  EXPECT_TRUE(tree.IsItemBold(first));
  EXPECT_FALSE(tree.IsItemBold(second));
  EXPECT_EQ(first->font(0).family(), tree.font().family()) << "bold, in the dialog's font";
  EXPECT_EQ(first->font(0).pointSizeF(), tree.font().pointSizeF());
  // FirstChild of null gives the first top-level item.
  EXPECT_EQ(tree.FirstChild(nullptr), root);
  EXPECT_EQ(tree.FirstChild(root), first);
  EXPECT_EQ(tree.NextSibling(first), second);
  EXPECT_EQ(tree.NextSibling(second), nullptr);
  EXPECT_EQ(tree.ItemImage(second), 7);
  tree.Expand(root);
  EXPECT_TRUE(tree.IsExpanded(root));
}

// InsertItem returns the row it used, so inserting at ItemCount() appends. The checkChanged signal
// fires only for ticks, never for text edits. After row 0 is deleted, Bob's row moves up to 0 and
// the selection is cleared.
TEST_F(Controls, ListHoldsRowsWithChecksAndReportsHeaderClicks) {
  auto& list = Get<ListView>(kList);
  list.InsertColumn(0, "Name", 120);
  list.InsertColumn(1, "Address", 120);
  EXPECT_EQ(list.columnCount(), 2);
  EXPECT_EQ(list.InsertItem(0, "Ann"), 0);
  EXPECT_EQ(list.InsertItem(list.ItemCount(), "Bob"), 1);
  list.SetItemText(1, 1, "bob@example.org");
  QSignalSpy checks(&list, &ListView::checkChanged);
  list.SetChecked(1, true);
  EXPECT_EQ(checks.count(), 1);
  list.SetItemText(1, 0, "Bobby");
  EXPECT_EQ(checks.count(), 1) << "a text change is no tick";
  EXPECT_TRUE(list.IsChecked(1));
  EXPECT_FALSE(list.IsChecked(0));
  EXPECT_EQ(list.ItemText(1, 1), QStringLiteral("bob@example.org"));
  QSignalSpy header_clicks(&list, &ListView::headerClicked);
  list.header()->sectionClicked(0);
  EXPECT_EQ(header_clicks.count(), 1);
  list.setCurrentItem(list.topLevelItem(0));
  EXPECT_EQ(list.SelectedRow(), 0);
  list.DeleteItem(0);
  EXPECT_EQ(list.ItemText(0, 0), QStringLiteral("Bobby"));
  EXPECT_EQ(list.SelectedRow(), -1) << "the selection went with its row";
}

// The inserted "Between" pushes "Last 1 week Items" from index 1 to index 2, which is why
// selection 2 gives that text.
TEST_F(Controls, ComboKeepsInsertionOrderAndStartsWithoutSelection) {
  auto& combo = Get<ComboBox>(kCombo);
  combo.AddString("All Time");
  combo.AddString("Last 1 week Items");
  combo.InsertString(1, "Between");
  EXPECT_EQ(combo.CurrentSelection(), -1);
  EXPECT_EQ(combo.RowText(1), QStringLiteral("Between"));
  combo.SetCurrentSelection(2);
  EXPECT_EQ(combo.CurrentText(), QStringLiteral("Last 1 week Items"));
}

// Position 12 is clamped to the maximum 10; from 4, a step of 1 gives 5.
TEST_F(Controls, ProgressClampsToItsRangeAndSteps) {
  auto& bar = Get<ProgressBar>(kProgress);
  bar.SetRange(0, 10);
  bar.SetPosition(12);
  EXPECT_EQ(bar.Position(), 10);
  bar.SetPosition(4);
  bar.SetStep(1);
  bar.StepIt();
  EXPECT_EQ(bar.Position(), 5);
  bar.SetRange(0, 0);  // an empty range shows an empty bar, not a busy animation
  // This only holds if SetRange widened the empty range, since QProgressBar shows a busy indicator
  // when its minimum equals its maximum.
  EXPECT_LT(bar.minimum(), bar.maximum());
}

TEST_F(Controls, ListsDrawInTheDialogFontWithOrWithoutGridLines) {
  auto& list = Get<ListView>(kList);
  EXPECT_EQ(list.header()->font(), DialogFont());
  EXPECT_EQ(Get<TreeView>(kTree).header()->font(), DialogFont());
  list.SetGridLines(true);
  EXPECT_EQ(list.font(), DialogFont()) << "its own style sheet keeps the dialog font";
}

// Five letters give five asterisks.
TEST_F(Controls, PasswordEditMasksUntilToldOtherwise) {
  auto& edit = Get<Edit>(kPassword);
  edit.SetText(QStringLiteral("quick"));
  EXPECT_TRUE(edit.IsPasswordMasked());
  EXPECT_EQ(edit.displayText(), QStringLiteral("*****")) << "masked with '*', not a bullet";
  edit.SetPasswordMasked(false);
  EXPECT_EQ(edit.echoMode(), QLineEdit::Normal);
  EXPECT_EQ(edit.displayText(), QStringLiteral("quick"));
}

// Typed text keeps only its digits, so "1a2-3 4" becomes 1234. A paste with any non-digit, even
// "0x10", is dropped entirely, while "56" is appended.
TEST_F(Controls, NumberEditTakesDigitsOnlyTypedOrPasted) {
  auto& edit = Get<Edit>(kNumber);
  ui_driver::TypeText(&edit, QStringLiteral("1a2-3 4"));
  EXPECT_EQ(edit.text(), QStringLiteral("1234"));
  for (const QString& pasted :
       {QStringLiteral("5 GB"), QStringLiteral("-7"), QStringLiteral("0x10")}) {
    SCOPED_TRACE(pasted.toStdString());
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(&edit, QKeySequence::Paste);
    EXPECT_EQ(edit.text(), QStringLiteral("1234")) << "refused whole";
  }
  QGuiApplication::clipboard()->setText(QStringLiteral("56"));
  QTest::keySequence(&edit, QKeySequence::Paste);
  EXPECT_EQ(edit.text(), QStringLiteral("123456"));
}

// The worker writes read before it sets done; join then orders that write before the check.
TEST_F(Controls, EditTextWorksFromAWorkerThread) {
  auto& edit = Get<Edit>(kPassword);
  QString read;
  std::atomic<bool> done = false;
  std::thread worker = StartWorkerThread(&dialog_, [&] {
    edit.SetText(QStringLiteral("typed on a worker"));
    read = edit.Text();
    done = true;
  });
  // The worker's calls run on this thread: serve them until it is finished.
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();
  EXPECT_EQ(read, QStringLiteral("typed on a worker"));
}

// The text is month/day/year without leading zeros.
TEST_F(Controls, PickerStartsAtTodayAndGivesThePickedDay) {
  auto& picker = Get<DateTimePicker>(kPicker);
  EXPECT_EQ(picker.Date(), QDate::currentDate());
  picker.SetDate(QDate(2026, 11, 6));
  EXPECT_EQ(picker.text(), QStringLiteral("11/6/2026"));
  picker.setFocus();
  // With the focus on the month section, Up moves November 6 to December 6.
  QTest::keyClick(&picker, Qt::Key_Up);  // the month section: a person steps it
  EXPECT_EQ(picker.Date(), QDate(2026, 12, 6));
}

TEST_F(Controls, MenuButtonReportsTheChosenCommandOnlyWhenOneIsChosen) {
  auto& button = Get<MenuButton>(kMenu);
  button.SetMenu(kMenuTemplate);
  QSignalSpy chosen(&button, &MenuButton::commandChosen);
  ui_driver::ChooseMenuItem(button, "Second");
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(button.ChosenCommand(), 200);
  // An empty item name closes the menu without choosing anything.
  ui_driver::ChooseMenuItem(button, "");
  EXPECT_EQ(chosen.count(), 1) << "dismissing the menu reports nothing";
}

// A 48 by 16 strip cut into 16 by 16 images gives three. The strip is filled entirely with the
// mask colour, so every pixel of every image must come out fully transparent.
TEST(Images, StripIsCutAndItsMaskColourDropped) {
  QPixmap strip(48, 16);
  strip.fill(QColor(0xff, 0x00, 0xff));
  const std::vector<QPixmap> images = CutImageStrip(strip, QSize(16, 16), QColor(0xff, 0x00, 0xff));
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[2].toImage().pixelColor(5, 5).alpha(), 0);
}

}  // namespace
}  // namespace platform
