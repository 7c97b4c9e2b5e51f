#pragma once

// The size page (template 174): the size limit of one new PST file, where and
// how the new files are made, the Split and Stop buttons, and the progress of
// the running size split. The job runs on one worker thread; the page's
// controls may be used from it (the platform runs each call on the UI thread).

#include <cstdint>

#include <QString>
#include <QStringList>

#include "ui/pages/split_job_page.h"

namespace platform {
class ComboBox;
class Edit;
class ProgressBar;
class StaticText;
}  // namespace platform

class CPomtrixSplitPSTBySizeDlg : public SplitJobPage {
 public:
  explicit CPomtrixSplitPSTBySizeDlg(platform::Dialog* parent = nullptr);
  ~CPomtrixSplitPSTBySizeDlg() override;

  void OnHomeClicked() override;

  // The job start, run on the job's worker thread with this page as its only
  // parameter: 0 when a check failed or the engine stopped early, else 1.
  static unsigned SplitBySizeThreadProc(CPomtrixSplitPSTBySizeDlg* page);

  // The engine, run on this page: the job's output folder (ending with '/'),
  // the new files' password ("" for none), size limit in bytes, format and
  // encryption numbers. 1 when it ended the job itself, 0 when it stopped
  // before that.
  int SplitBySize(QString strOutputDir, QString strPassword, std::int64_t nSizeLimit,
                  int nStoreFormat, int nEncryption);

  QStringList m_arrSelectedFolders;  // full folder paths, in tree order
  std::int64_t m_nSizeLimit = 0;     // bytes; set by the job start
  int m_nTotalItems = 0;             // the selected folders' items: the progress bar's maximum

 protected:
  bool OnInitDialog() override;
  void SetInputsEnabled(bool enabled) override;
  platform::StaticText& StatusText(engines::ProgressLine line) const override;
  platform::ProgressBar& ProgressBarOf(engines::ProgressLine line) const override;
  JobSource Source() const override;

 private:
  void OnStopClicked();
  void SetUpControls();
  // The items of the selected folders, as the main page's walk of the whole
  // folder tree counted them: the progress bar's maximum.
  int CountItemsRecursive() const;

  // The job start's checks (size_page_job.cpp), in the order the user meets
  // them. Each gives false after telling the user.
  bool CheckOptions(QString* destination, QString* password) override;
  bool ReadSizeText(QString* text) const;
  bool ReadSizeLimit(const QString& text, std::int64_t* limit) const;

  platform::Edit* m_editSize = nullptr;            // 1018
  platform::ComboBox* m_comboUnit = nullptr;       // 1073
  platform::StaticText* m_staticStatus = nullptr;  // 1106
  platform::ProgressBar* m_progress = nullptr;     // 1093
};
