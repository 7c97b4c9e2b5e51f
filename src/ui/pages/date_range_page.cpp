/*
 * Runs the date-range step of the wizard. The constructor binds each button to a handler, and
 * OnInitDialog looks up the controls, builds the two-column list and fills the period combo. The
 * handlers keep the list rows and theApp.m_vecDateRanges in step. The two period radios switch
 * which controls are enabled, and each empties both the list and the stored ranges. Next turns a
 * predefined row into at most one range, or checks the manual list, then makes and shows the
 * output-option page.
 */
#include "ui/pages/date_range_page.h"

#include <QDate>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/date_range_template.h"
#include "ui/pages/date_periods.h"
#include "ui/pages/output_option_page.h"

namespace {

namespace ids = res::date_range;

// The list's texts name the days only, so two ranges of the same days are one.
constexpr char kListDateFormat[] = "%A, %B %d, %Y";
// Width given to each of the two list columns.
constexpr int kListColumnWidth = 200;

// The main page is three owners up: split-option, file-information, main.
constexpr int kStepsToMainPage = 3;

}  // namespace

CPomtrixRIZIduduByDateRangeDlg::CPomtrixRIZIduduByDateRangeDlg(platform::Dialog* parent)
    : WizardDialog(ids::Template(), parent) {
  OnClicked(ids::kClose, [this] { OnCloseClicked(); });
  OnClicked(ids::kHelpMenu, [this] { OnHelpMenuClicked(ids::kHelpMenu); });
  OnClicked(ids::kHome, [this] { OnHomeClicked(); });
  OnClicked(ids::kBack, [this] { OnBackClicked(); });
  OnClicked(ids::kNext, [this] { OnNextClicked(); });
  OnClicked(ids::kAdd, [this] { OnAddClicked(); });
  OnClicked(ids::kRemove, [this] { OnRemoveClicked(); });
  OnClicked(ids::kSeparatePst, [this] { OnSeparatePstClicked(); });
  OnClicked(ids::kSinglePst, [this] { OnSinglePstClicked(); });
  OnClicked(ids::kPredefined, [this] { OnPredefinedPeriodClicked(); });
  OnClicked(ids::kManual, [this] { OnManualPeriodClicked(); });
}

CPomtrixRIZIduduByDateRangeDlg::~CPomtrixRIZIduduByDateRangeDlg() = default;

bool CPomtrixRIZIduduByDateRangeDlg::OnInitDialog() {
  SetUpFrame();
  SetUpControls();
  m_listRanges->InsertColumn(0, QStringLiteral("Start Date Time"), kListColumnWidth);
  m_listRanges->InsertColumn(1, QStringLiteral("End Date Time"), kListColumnWidth);
  m_listRanges->SetGridLines(true);
  m_listRanges->SetFullRowSelect(true);

  // The shared ranges are emptied first, so an earlier visit to this page leaves nothing behind;
  // OnManualPeriodClicked then also clears the list and enables the manual controls.
  theApp.m_vecDateRanges.clear();
  m_radioManual->SetChecked(true);
  OnManualPeriodClicked();
  // Single PST is the starting output choice, and OnSinglePstClicked also writes it to
  // theApp.m_nDateOutputMode.
  m_radioSinglePst->SetChecked(true);
  OnSinglePstClicked();

  // Combo row k gets text k of kPredefinedPeriodTexts, so the selection index is exactly the row
  // number PredefinedPeriod expects.
  for (int row = 0; row < static_cast<int>(kPredefinedPeriodTexts.size()); ++row)
    m_comboPeriod->InsertString(row, QString::fromUtf8(kPredefinedPeriodTexts[row]));
  m_comboPeriod->SetCurrentSelection(0);
  return true;
}

void CPomtrixRIZIduduByDateRangeDlg::SetUpControls() {
  // OnInitDialog and every handler dereference these pointers, so this lookup must run before any
  // of them.
  m_radioPredefined = &Control<platform::RadioButton>(ids::kPredefined);
  m_comboPeriod = &Control<platform::ComboBox>(ids::kPeriod);
  m_radioManual = &Control<platform::RadioButton>(ids::kManual);
  m_dtpStart = &Control<platform::DateTimePicker>(ids::kStartDate);
  m_dtpEnd = &Control<platform::DateTimePicker>(ids::kEndDate);
  m_listRanges = &Control<platform::ListView>(ids::kRangeList);
  m_btnAdd = &Control<platform::PushButton>(ids::kAdd);
  m_btnRemove = &Control<platform::PushButton>(ids::kRemove);
  m_radioSinglePst = &Control<platform::RadioButton>(ids::kSinglePst);
  m_radioSeparatePst = &Control<platform::RadioButton>(ids::kSeparatePst);
  // The manual radio is the caption of the frame made after it: it stands on the frame's
  // line, so it is drawn over the line rather than crossed by it.
  m_radioManual->raise();
  // With its background filled, the radio hides the frame line behind its text.
  m_radioManual->setAutoFillBackground(true);

  SetUpHelpMenuButton(ids::kHelpMenu);
  SetUpButton(ids::kBack, res::kImageBack, res::kImageBackHot,
              QStringLiteral("Click back to get on the previous page"));
  SetUpButton(ids::kNext, res::kImageNext, res::kImageNextHot,
              QStringLiteral("Click next to continue the PST split process"));
  SetUpButton(ids::kClose, res::kImageClose, res::kImageCloseHot,
              QStringLiteral("Close the application"));
  Control<platform::PushButton>(ids::kHome)
      .SetToolTip(QStringLiteral("Click home to get on the home page of the software"));
}

void CPomtrixRIZIduduByDateRangeDlg::OnHomeClicked() { ReturnToMainPage(kStepsToMainPage); }

void CPomtrixRIZIduduByDateRangeDlg::OnNextClicked() {
  platform::WaitCursor wait;
  // A predefined period replaces any stored ranges with at most one: "All Time" (row 0) or an
  // unknown row leaves them empty.
  if (m_radioPredefined->IsChecked()) {
    theApp.m_vecDateRanges.clear();
    if (const auto period =
            PredefinedPeriod(m_comboPeriod->CurrentSelection(), QDate::currentDate()))
      theApp.m_vecDateRanges.push_back(*period);
  } else if (theApp.m_nDateOutputMode == DateOutputMode::SeparatePsts &&
             theApp.m_vecDateRanges.empty()) {
    // One file per range with no range would make nothing and call it done.
    ShowMessage(QStringLiteral(
        "Please add at least one date range to the list: \"Create Seprate PST File\" makes "
        "one PST file for each date range in the list."));
    return;
  }
  // MakeNextPage puts the new output-option page in m_pNextPage, which next_page() returns.
  ShowNextPage(MakeNextPage(m_pNextPage));
}

void CPomtrixRIZIduduByDateRangeDlg::OnAddClicked() {
  const QDate first = m_dtpStart->Date();
  const QDate last = m_dtpEnd->Date();
  // Equal days pass here: first == last makes a one-day range.
  if (first > last) {
    ShowMessage(
        QStringLiteral("Please enter proper date time range. Start date time cannot be "
                       "greater or equal to End datetime."));
    return;
  }
  // When start and end are the same day, this runs from 00:00:00.000 to 23:59:59.999 of that day.
  const DateRange range = WholeDays(first, last);
  const QString start_text = range.dtStart.Format(kListDateFormat);
  const QString end_text = range.dtEnd.Format(kListDateFormat);
  // The duplicate test compares the list texts, which carry only the day, so any two ranges over
  // the same days count as one.
  if (!IsRangeNotListed(start_text, end_text)) {
    ShowMessage(
        QStringLiteral("Selected time range is already present in the list, please "
                       "select another time range."));
    return;
  }
  // The range is stored and its row appended at the end together, which keeps row k and stored
  // range k the same.
  theApp.m_vecDateRanges.push_back(range);
  const int row = m_listRanges->InsertItem(m_listRanges->ItemCount(), start_text);
  m_listRanges->SetItemText(row, 1, end_text);
}

void CPomtrixRIZIduduByDateRangeDlg::OnRemoveClicked() {
  const int count = m_listRanges->ItemCount();
  if (count < 1) {
    ShowMessage(QStringLiteral("No item is present in the list to remove."));
    return;
  }
  // The row must stand both in the list and among the stored ranges.
  const int row = m_listRanges->SelectedRow();
  // A negative row, or a row past either the list or the stored ranges, is refused with a message.
  if (row < 0 || row >= count || row >= static_cast<int>(theApp.m_vecDateRanges.size())) {
    ShowMessage(QStringLiteral("Please select item in the list to remove."));
    return;
  }
  // The row and the stored range are removed at the same index, so later rows and ranges shift
  // down in step.
  m_listRanges->DeleteItem(row);
  theApp.m_vecDateRanges.erase(theApp.m_vecDateRanges.begin() + row);
}

void CPomtrixRIZIduduByDateRangeDlg::OnSeparatePstClicked() {
  // Both radios are set by hand so that exactly one is checked, and the mode that later pages read
  // is written at once.
  m_radioSeparatePst->SetChecked(true);
  m_radioSinglePst->SetChecked(false);
  theApp.m_nDateOutputMode = DateOutputMode::SeparatePsts;
}

void CPomtrixRIZIduduByDateRangeDlg::OnSinglePstClicked() {
  m_radioSeparatePst->SetChecked(false);
  m_radioSinglePst->SetChecked(true);
  theApp.m_nDateOutputMode = DateOutputMode::SinglePst;
}

void CPomtrixRIZIduduByDateRangeDlg::OnPredefinedPeriodClicked() {
  OnSinglePstClicked();  // a predefined period always makes one file
  // Switching to a predefined period drops every range entered by hand.
  RemoveAllRanges();
  m_radioPredefined->SetChecked(true);
  m_radioManual->SetChecked(false);
  m_comboPeriod->Enable(true);
  EnableManualControls(false);
}

void CPomtrixRIZIduduByDateRangeDlg::OnManualPeriodClicked() {
  // Going back to manual resets the combo to "All Time" and drops the stored ranges, so nothing
  // from the predefined side survives.
  m_comboPeriod->SetCurrentSelection(0);
  RemoveAllRanges();
  m_radioPredefined->SetChecked(false);
  m_comboPeriod->Enable(false);
  m_radioManual->SetChecked(true);
  EnableManualControls(true);
}

bool CPomtrixRIZIduduByDateRangeDlg::IsRangeNotListed(QString strStartText,
                                                      QString strEndText) const {
  // This scans the rows one by one; both columns must match for a row to count as a duplicate.
  for (int row = 0; row < m_listRanges->ItemCount(); ++row) {
    if (m_listRanges->ItemText(row, 0).compare(strStartText, Qt::CaseInsensitive) == 0 &&
        m_listRanges->ItemText(row, 1).compare(strEndText, Qt::CaseInsensitive) == 0)
      return false;
  }
  return true;
}

void CPomtrixRIZIduduByDateRangeDlg::RemoveAllRanges() {
  theApp.m_vecDateRanges.clear();
  m_listRanges->DeleteAllItems();
}

// The output radios are disabled along with the manual controls, so in predefined mode the
// single-PST choice made by OnPredefinedPeriodClicked cannot be changed.
void CPomtrixRIZIduduByDateRangeDlg::EnableManualControls(bool enable) {
  m_dtpStart->Enable(enable);
  m_dtpEnd->Enable(enable);
  m_listRanges->Enable(enable);
  m_btnAdd->Enable(enable);
  m_btnRemove->Enable(enable);
  m_radioSinglePst->Enable(enable);
  m_radioSeparatePst->Enable(enable);
}
