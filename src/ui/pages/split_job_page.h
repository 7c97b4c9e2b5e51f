#pragma once

// What the two pages that start split jobs (output-option, size) share: where
// and how the new PST files are made (destination and its browse button,
// password, format, encryption, mail profile) with their handlers, set-up and
// job-start checks; the running state with Split, Stop, Back, Home and Close;
// the job's worker thread and what the running job sees of the page. UI
// thread, except where a function says otherwise.

#include <atomic>
#include <functional>
#include <span>

#include <QString>
#include <QStringList>

#include "engines/job_options.h"
#include "engines/job_page.h"
#include "engines/output_options.h"
#include "platform/worker_thread.h"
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

class SplitJobPage : public WizardDialog {
 public:
  // The ids of the controls that differ between the two pages (the
  // encryption list, the information buttons and Stop); the others are
  // res::split_job's.
  struct Ids {
    int encryption;
    int password_info;
    int encryption_info;
    int profile_info;
    int stop;
  };

  // The job's switches, called on its worker thread: the page busy with Stop
  // shown, and idle again (which ends COM on that thread, started by the engine).
  void BeginSplitUI();
  void EndSplitUI();
  // Ends this page and shows the main page; refused while a job runs.
  virtual void OnHomeClicked() = 0;

  // Polled before each folder, subfolder and item; cleared by Stop.
  std::atomic<int> m_bRunning{0};

 protected:
  // refusal: the please-wait text of Back, Home and Close while a job runs.
  SplitJobPage(const platform::DialogTemplate& dialog_template, platform::Dialog* parent,
               const Ids& ids, QString browse_title, QString refusal);
  // For each page's destructor, while the page is whole: a running job stops
  // at its next poll and ends without showing more; it is waited for while the
  // UI thread serves the calls the job makes there.
  void EndJobThread();

  // OnInitDialog's steps for these controls: the format of the source's kind,
  // the encryption rows with the first selected, no password (masked), the
  // mail profiles with the default one selected, and the profile box ticked.
  // The rows are the page's own table, which lives as long as the program.
  void SetUpNewPstOptions(std::span<const engines::EncryptionRow> encryption_rows);
  // The inputs a running job locks; a page with more of them adds its own.
  virtual void SetInputsEnabled(bool enabled);

  // What a job reads, as the page holds it.
  struct JobSource {
    QString path;
    QString password;     // "" when the source has none
    QString size_text;    // its size in bytes as decimal digits
    QStringList folders;  // the selected folders' full paths, in tree order
  };
  virtual JobSource Source() const = 0;

  // Job start, on the worker. Each check tells the user what is wrong and
  // gives false. CheckOptions reads the destination and the new files'
  // password; a page with more to check adds its own, in the order the user
  // meets them.
  virtual bool CheckOptions(QString* destination, QString* password);
  bool ReadDestination(QString* destination) const;
  // "" when Apply Password is not ticked.
  bool ReadPassword(QString* password) const;
  // source_size_text: the source's size in bytes as decimal digits.
  int ChosenStoreFormat(const QString& source_size_text) const;
  int ChosenEncryption() const;
  // The mail profile to add the new files to; "" for none.
  QString ChosenProfile() const;

  // Split's click: Split stays off from here on, so a second click cannot start
  // a second job, and `thread_proc` runs on the page's worker thread.
  void StartJob(std::function<void()> thread_proc);
  // The engine a job runs: the output folder, and the new files' password,
  // format and encryption numbers. 1 when it ended the job itself.
  using JobEngine = std::function<int(const QString& output_dir, const QString& password,
                                      int store_format, int encryption)>;
  // The thread procedure: CheckOptions reads the options (false, after telling
  // the user, leaves the page idle) and the format and encryption are derived;
  // then the page turns busy, the job's own output folder
  // <destination>/<folder_prefix><time stamp>/ is made (MakeOutputFolder; when
  // it cannot be, the user is told and the page is idle again) and `engine`
  // runs on it. 1 when the engine ended the job itself; else the page is idle
  // again and, unless it is going, the main page back.
  unsigned RunJob(const QString& folder_prefix, const JobEngine& engine);
  // A job's options: the page's source and selected folders, the output
  // folder, the new files' password, format and encryption, and the profile
  // chosen.
  engines::JobOptions JobOptionsFor(const QString& output_dir, const QString& password,
                                    int store_format, int encryption) const;

  // What a running job sees of the page.
  engines::JobPage& job_side() { return m_jobSide; }
  // The status text and bar of a progress line (a page with one line gives it for both).
  virtual platform::StaticText& StatusText(engines::ProgressLine line) const = 0;
  virtual platform::ProgressBar& ProgressBarOf(engines::ProgressLine line) const = 0;

  // Shows the please-wait text and gives true while a job runs.
  bool RefuseWhileRunning();
  void OnBackClicked();
  void OnCloseClicked() override;
  void OnBrowseClicked();
  void OnAnsiClicked();
  void OnUnicodeClicked();
  void OnApplyPasswordClicked();
  void OnShowPasswordClicked();
  void OnAddToProfileClicked();
  void OnPasswordInfoClicked();
  void OnEncryptionInfoClicked();
  void OnProfileInfoClicked();

 private:
  class JobSide : public engines::JobPage {
   public:
    explicit JobSide(SplitJobPage& page) : page_(page) {}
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
    SplitJobPage& page_;
  };

  void FillProfiles();
  // The results dialog, run on the UI thread while the worker waits.
  void ShowResults(const QString& output_dir, const QStringList& files,
                   const engines::JobOutcome& outcome) const;
  void SetRunningControls(bool running);

  Ids ids_;
  std::span<const engines::EncryptionRow> encryption_rows_;
  QString browse_title_;
  QString refusal_;
  platform::WorkerThread m_worker;  // the running or last job; waited for before the next
  JobSide m_jobSide{*this};
};
