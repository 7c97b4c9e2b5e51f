#pragma once

// The output-option page (template 175): where and how the new PST files are
// made, the Split and Stop buttons, and the progress of the running job. The
// folder-based, sender and date-range jobs are engines of src/engines/ that the
// page starts and shows. The job runs on one worker thread; the page's controls
// may be used from it (the platform runs each call on the UI thread).

#include <atomic>
#include <thread>

#include <QString>
#include <QStringList>

#include "engines/job_options.h"
#include "engines/job_page.h"
#include "ui/controls/label.h"
#include "ui/pages/wizard_dialog.h"

namespace platform {
class CheckBox;
class ComboBox;
class Edit;
class ProgressBar;
class PushButton;
class RadioButton;
class StaticText;
}  // namespace platform

class CPomtrixRIZIduduDesPathDlg : public WizardDialog {
 public:
  explicit CPomtrixRIZIduduDesPathDlg(platform::Dialog* parent = nullptr);
  ~CPomtrixRIZIduduDesPathDlg() override;

  // The job's switches, called on its worker thread.
  void BeginSplitUI();
  void EndSplitUI();
  void OnHomeClicked();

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
  int SplitSeparateFolders(QString strOutputDir, QString strPassword, int nStoreFormat,
                           int nEncryption);

  // Polled before each folder, subfolder and item; cleared by Stop.
  std::atomic<int> m_bRunning{0};

  QString m_strPstPath;
  QString m_strPstPassword;
  QString m_strPstSize;
  QStringList m_arrSelectedFolders;
  QStringList m_arrSelectedSenders;
  int m_nSplitMode = 0;

 protected:
  bool OnInitDialog() override;

 private:
  using Engine = int (CPomtrixRIZIduduDesPathDlg::*)(QString, QString, int, int);
  // What a running job sees of this page (output_option_page_job.cpp).
  class JobSide : public engines::JobPage {
   public:
    explicit JobSide(CPomtrixRIZIduduDesPathDlg& page) : page_(page) {}
    bool IsRunning() const override;
    bool IsClosing() const override;
    void ShowStatus(engines::ProgressLine line) override;
    void SetStatus(engines::ProgressLine line, const QString& text) override;
    void ShowBar(engines::ProgressLine line, bool shown) override;
    void SetBarRange(engines::ProgressLine line, int maximum) override;
    void SetBarPosition(engines::ProgressLine line, int position) override;
    void ShowMessage(const QString& text) override;
    void EndRunningState() override;
    void ShowResults(const QString& output_dir, const QStringList& files,
                     const engines::JobOutcome& outcome) override;
    void ReturnToMainPage() override;

   private:
    platform::StaticText& Status(engines::ProgressLine line) const;
    platform::ProgressBar& Bar(engines::ProgressLine line) const;

    CPomtrixRIZIduduDesPathDlg& page_;
  };

  // Handlers.
  void OnSplitClicked();
  void OnStopClicked();
  void OnBackClicked();
  void OnCloseClicked() override;
  void OnBrowseClicked();
  void OnAnsiClicked();
  void OnUnicodeClicked();
  void OnApplyPasswordClicked();
  void OnShowPasswordClicked();
  void OnAddToProfileClicked();
  void OnPathLinkClicked();
  bool RefuseWhileRunning();
  void SetUpControls();
  void FillProfiles();
  void CopySharedState();

  // Job start (output_option_page_job.cpp).
  unsigned RunJob(const QString& folder_prefix, Engine engine);
  engines::JobOptions JobOptionsFor(const QString& output_dir, const QString& password,
                                    int store_format, int encryption) const;
  void SetInputsEnabled(bool enabled);
  void ShowResults(const QString& strOutputDir, const QStringList& files,
                   const engines::JobOutcome& outcome);

  void WaitForWorker();

  JobSide m_jobSide{*this};
  std::thread m_worker;  // the running or last job; joined before the next and on destruction
  std::atomic<bool> m_bWorkerDone{true};

  CLabel m_labelPath;                                    // 1111
  platform::Edit* m_editDestination = nullptr;           // 1081
  platform::PushButton* m_btnBrowse = nullptr;           // 1078
  platform::CheckBox* m_checkApplyPassword = nullptr;    // 1031
  platform::Edit* m_editPassword = nullptr;              // 1091
  platform::CheckBox* m_checkShowPassword = nullptr;     // 1105
  platform::RadioButton* m_radioUnicode = nullptr;       // 1063
  platform::RadioButton* m_radioAnsi = nullptr;          // 1062
  platform::ComboBox* m_comboEncryption = nullptr;       // 1073
  platform::CheckBox* m_checkAddToProfile = nullptr;     // 1118
  platform::ComboBox* m_comboProfiles = nullptr;         // 1117
  platform::StaticText* m_staticFolderStatus = nullptr;  // 1106
  platform::ProgressBar* m_progressFolders = nullptr;    // 1093
  platform::StaticText* m_staticItemStatus = nullptr;    // 1108
  platform::ProgressBar* m_progressItems = nullptr;      // 1107
  platform::PushButton* m_btnStop = nullptr;             // 1083
  platform::StaticText* m_staticWait = nullptr;          // 1094
  platform::PushButton* m_btnBack = nullptr;             // 1022
  platform::PushButton* m_btnSplit = nullptr;            // 1082
  platform::PushButton* m_btnClose = nullptr;            // 2
  platform::PushButton* m_btnHome = nullptr;             // 1020
};
