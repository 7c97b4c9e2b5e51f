#pragma once

// The output-option page (template 175): where and how the new PST files are
// made, the Split and Stop buttons, and the progress of the running job. The
// folder-based, sender and date-range jobs are engines of src/engines/ that the
// page starts and shows. The job runs on one worker thread; the page's controls
// may be used from it (the platform runs each call on the UI thread).

#include <QString>
#include <QStringList>

#include "ui/controls/label.h"
#include "ui/pages/split_job_page.h"

namespace platform {
class ProgressBar;
class StaticText;
}  // namespace platform

class CPomtrixRIZIduduDesPathDlg : public SplitJobPage {
 public:
  explicit CPomtrixRIZIduduDesPathDlg(platform::Dialog* parent = nullptr);
  ~CPomtrixRIZIduduDesPathDlg() override;

  void OnHomeClicked() override;

  // The four job starts, each run on the job's worker thread with this page as
  // its only parameter: 0 when a check failed or the engine stopped early, else 1.
  static unsigned SplitByDateRangeThreadProc(CPomtrixRIZIduduDesPathDlg* page);
  static unsigned SplitBySenderThreadProc(CPomtrixRIZIduduDesPathDlg* page);
  static unsigned SplitToSinglePstThreadProc(CPomtrixRIZIduduDesPathDlg* page);
  static unsigned SplitSeparateFoldersThreadProc(CPomtrixRIZIduduDesPathDlg* page);

  // The engines, run on this page: each takes the job's output folder (ending
  // with '/'), the new files' password ("" for none), format and encryption
  // numbers, and returns 1 when it ended the job itself (results shown), 0 when
  // it stopped before that.
  int SplitToSinglePst(QString strOutputDir, QString strPassword, int nStoreFormat,
                       int nEncryption);
  int SplitBySender(QString strOutputDir, QString strPassword, int nStoreFormat, int nEncryption);
  int SplitByDateRangeSingle(QString strOutputDir, QString strPassword, int nStoreFormat,
                             int nEncryption);
  int SplitByDateRangeSeparate(QString strOutputDir, QString strPassword, int nStoreFormat,
                               int nEncryption);
  int SplitSeparateFolders(QString strOutputDir, QString strPassword, int nStoreFormat,
                           int nEncryption);

  QString m_strPstPath;
  QString m_strPstPassword;
  QString m_strPstSize;
  QStringList m_arrSelectedFolders;
  QStringList m_arrSelectedSenders;
  int m_nSplitMode = 0;

 protected:
  bool OnInitDialog() override;
  platform::StaticText& StatusText(engines::ProgressLine line) const override;
  platform::ProgressBar& ProgressBarOf(engines::ProgressLine line) const override;
  JobSource Source() const override;

 private:
  using Engine = int (CPomtrixRIZIduduDesPathDlg::*)(QString, QString, int, int);

  void OnSplitClicked();
  void OnStopClicked();
  void OnPathLinkClicked();
  void OnUnicodeInfoClicked();
  void OnAnsiInfoClicked();
  void SetUpControls();
  void CopySharedState();

  // Job start (output_option_page_job.cpp).
  unsigned RunJob(const QString& folder_prefix, Engine engine);

  CLabel m_labelPath;                                    // 1111
  platform::StaticText* m_staticFolderStatus = nullptr;  // 1106
  platform::ProgressBar* m_progressFolders = nullptr;    // 1093
  platform::StaticText* m_staticItemStatus = nullptr;    // 1108
  platform::ProgressBar* m_progressItems = nullptr;      // 1107
};
