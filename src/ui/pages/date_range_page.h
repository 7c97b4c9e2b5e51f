#pragma once

#include <memory>

#include <QString>

#include "ui/pages/wizard_dialog.h"

namespace platform {
class ComboBox;
class DateTimePicker;
class ListView;
class PushButton;
class RadioButton;
}  // namespace platform

class CPomtrixRIZIduduDesPathDlg;

// The date-range page (template 172): one predefined period, or date ranges
// entered by hand with one PST file for all of them or one per range. It leaves
// the ranges in theApp.m_vecDateRanges and the output choice in
// theApp.m_nDateOutputMode; Next opens the output-option page. UI thread.
//
// Invariant of the manual mode: row k of the list and theApp.m_vecDateRanges[k]
// are the same range.
class CPomtrixRIZIduduByDateRangeDlg : public WizardDialog {
 public:
  explicit CPomtrixRIZIduduByDateRangeDlg(platform::Dialog* parent = nullptr);
  ~CPomtrixRIZIduduByDateRangeDlg() override;

  // The output-option page Next made last (null before).
  CPomtrixRIZIduduDesPathDlg* next_page() const { return m_pNextPage.get(); }

 protected:
  bool OnInitDialog() override;

 private:
  void SetUpControls();
  void OnHomeClicked();
  void OnNextClicked();
  void OnAddClicked();
  void OnRemoveClicked();
  void OnSeparatePstClicked();
  void OnSinglePstClicked();
  void OnPredefinedPeriodClicked();
  void OnManualPeriodClicked();

  // True when no list row holds this pair of texts, case ignored.
  bool IsRangeNotListed(QString strStartText, QString strEndText) const;
  // Empties the list and the stored ranges together.
  void RemoveAllRanges();
  void EnableManualControls(bool enable);

  platform::RadioButton* m_radioPredefined = nullptr;   // 1125
  platform::ComboBox* m_comboPeriod = nullptr;          // 1073
  platform::RadioButton* m_radioManual = nullptr;       // 1126
  platform::DateTimePicker* m_dtpStart = nullptr;       // 1122
  platform::DateTimePicker* m_dtpEnd = nullptr;         // 1123
  platform::ListView* m_listRanges = nullptr;           // 1059
  platform::PushButton* m_btnAdd = nullptr;             // 1060
  platform::PushButton* m_btnRemove = nullptr;          // 1061
  platform::RadioButton* m_radioSinglePst = nullptr;    // 1124
  platform::RadioButton* m_radioSeparatePst = nullptr;  // 1017
  std::unique_ptr<CPomtrixRIZIduduDesPathDlg> m_pNextPage;
};
