#pragma once

// The output-option page (template 175): where and how the new PST files are
// made, the Split and Stop buttons, and the progress of the running job. It also
// holds the engines of the folder-based, sender and date-range splits, whose
// code lives in src/engines/. The job runs on one worker thread; the page's
// controls may be used from it (the platform runs each call on the UI thread).

#include <atomic>
#include <functional>
#include <map>
#include <thread>

#include <QString>
#include <QStringList>

#include "platform/ole_date_time.h"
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

class RdoFolder;
class RdoMessage;
class RdoSession;
struct DateRange;

namespace engines {
class StoreSession;
struct NewPstName;
}  // namespace engines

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

  // The engines: each takes the job's output folder (ending with '/'), the new
  // files' password ("" for none), format and encryption numbers, and returns 1
  // when it ended the job itself (results shown), 0 when it stopped before that.
  int SplitToSinglePst(QString strOutputDir, QString strPassword, int nStoreFormat,
                       int nEncryption);
  int SplitBySender(QString strOutputDir, QString strPassword, int nStoreFormat, int nEncryption);
  int SplitByDateRangeSingle(QString strOutputDir, QString strPassword, int nStoreFormat,
                             int nEncryption);
  int SplitSeparateFolders(QString strOutputDir, QString strPassword, int nStoreFormat,
                           int nEncryption);

  // Filters of the copiers.
  bool IsDateInRange(platform::OleDateTime date, platform::OleDateTime start,
                     platform::OleDateTime end) const;
  bool IsDateInAnyRange(platform::OleDateTime date) const;
  bool IsSenderSelected(QString address) const;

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
  using FolderCopier = void (CPomtrixRIZIduduDesPathDlg::*)(RdoSession*, RdoSession*, QString,
                                                            QString);
  using MessageFilter = std::function<bool(const RdoMessage&)>;
  enum class CopyFailure { kNextItem, kEndFolder };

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

  // Job start (split_thread_procs.cpp).
  unsigned RunJob(const QString& folder_prefix, Engine engine);

  // The single-output-file pipeline (single_output_engines.cpp).
  int SplitToOneFile(const QString& strOutputDir, const QString& strPassword, int nStoreFormat,
                     int nEncryption, const QString& stem, FolderCopier copier,
                     bool attach_failure_ends_job);
  // COM on this thread, the lost-item count at 0, the source opened in its own
  // session, an output session made. False when the job cannot go on (the user told where there is a message).
  bool StartSessions(engines::StoreSession& source, engines::StoreSession& output);
  void ShowRegisterMessage();
  // Creates a new file in the output session and copies the source's folder tree
  // into it. Raises when the file cannot be created.
  void CreateFileWithTree(const engines::StoreSession& source, engines::StoreSession& output,
                          const engines::NewPstName& name, const QString& password,
                          int store_format, int encryption);
  void SetInputsEnabled(bool enabled);
  // The end of a job the engine carried out: the page idle again, the lost
  // items told, the results shown and the main page back. Only the first step
  // when the page is going away.
  void EndJob(const QString& strOutputDir, const QStringList& files);
  void ShowResults(const QString& strOutputDir, const QStringList& files);
  void StartFolderProgress(int count);
  void ShowFolderStarted(int index, int count, const QString& folder_path);

  // Folder tree (folder_tree_copy.cpp).
  void CopyFolderTree(RdoFolder& source, RdoFolder& target);
  void RemoveEmptyFolders(RdoFolder folder);

  // Copiers (item_copiers.cpp).
  void CopyFolderItems(RdoSession* pSourceSession, RdoSession* pOutputSession,
                       QString strFolderPath, QString strSourceRootPath);
  void CopyFolderItemsInDateRange(RdoSession* pSourceSession, RdoSession* pOutputSession,
                                  QString strFolderPath, QString strSourceRootPath,
                                  DateRange range);
  void CopyFolderItemsInAnyDateRange(RdoSession* pSourceSession, RdoSession* pOutputSession,
                                     QString strFolderPath, QString strSourceRootPath);
  void CopyFolderItemsBySender(RdoSession* pSourceSession, RdoSession* pOutputSession,
                               QString strFolderPath, QString strSourceRootPath);
  void CopyFolderItemsWhere(RdoSession* pSourceSession, RdoSession* pOutputSession,
                            const QString& strFolderPath, const QString& strSourceRootPath,
                            const MessageFilter& passes, CopyFailure on_copy_failure);

  // Lost items (lost_item_count.cpp). Opens the closed new file and adds to
  // m_nLostItems the items the copiers sent that are not in it.
  void CountLostItems(const QString& path, const QString& password);
  // Tells the user how many items could not be copied, if any.
  void ReportLostItems();

  // Profile attach (profile_attach.cpp).
  bool WantsProfileAttach(QString* profile_name) const;
  void AttachToProfile(const QString& path, const QString& display_name, const QString& password,
                       int store_format);
  void AddPstToProfile(RdoSession* pProfileSession, QString strPath, QString strDisplayName,
                       QString strPassword, QString strProfileName, int nStoreFormat);

  void WaitForWorker();

  // Worker only: items the copiers sent, per target folder path, into the file
  // being made, and those of the job's closed files that never arrived.
  std::map<QString, int> m_mapTriedItems;
  int m_nLostItems = 0;

  std::thread m_worker;  // the running or last job; joined before the next and on destruction
  std::atomic<bool> m_bWorkerDone{true};
  std::atomic<bool> m_bClosing{false};  // set once the page is being destroyed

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
