#pragma once

// The part of a page that starts split jobs which says where and how the new
// PST files are made: destination folder and its browse button, password,
// format, encryption and mail profile, with their handlers, their set-up and
// the checks a job start makes on them, and the worker thread that runs the
// job. The output-option and size pages derive from it. UI thread, except the
// job-start readers (any thread).

#include <atomic>
#include <functional>
#include <initializer_list>
#include <thread>

#include <QString>
#include <QStringList>

#include "engines/job_page.h"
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
  // The controls that both pages give the same ids, but the encryption list.
  struct Ids {
    int destination = 1081;
    int browse = 1078;
    int apply_password = 1031;
    int password = 1091;
    int show_password = 1105;
    int unicode = 1063;
    int ansi = 1062;
    int encryption;
    int add_to_profile = 1118;
    int profile = 1117;
  };

  // The job's switches, called on its worker thread.
  virtual void EndSplitUI() = 0;
  virtual void OnHomeClicked() = 0;

  // Polled before each folder, subfolder and item; cleared by Stop.
  std::atomic<int> m_bRunning{0};

 protected:
  SplitJobPage(const platform::DialogTemplate& dialog_template, platform::Dialog* parent,
                    const Ids& ids, QString browse_title);

  // OnInitDialog's steps for these controls: the format of the source's kind,
  // the encryption rows with the first selected, no password (masked), the
  // mail profiles with the default one selected, and the profile box ticked.
  void SetUpNewPstOptions(std::initializer_list<const char*> encryption_rows);
  void SetNewPstOptionsEnabled(bool enabled);

  // Job start. Each reader that checks tells the user what is wrong and gives false.
  bool ReadDestination(QString* destination) const;
  // "" when Apply Password is not ticked.
  bool ReadPassword(QString* password) const;
  // source_size_text: the source's size in bytes as decimal digits.
  int ChosenStoreFormat(const QString& source_size_text) const;
  int ChosenEncryption() const;
  // The mail profile to add the new files to; "" for none.
  QString ChosenProfile() const;

  // What a running job sees of the page.
  engines::JobPage& job_side() { return m_jobSide; }
  // The status text and bar of a progress line.
  virtual platform::StaticText& StatusText(engines::ProgressLine line) const = 0;
  virtual platform::ProgressBar& ProgressBarOf(engines::ProgressLine line) const = 0;
  // The results dialog listing the new files; from any thread, it runs on the
  // UI thread while the caller waits for the user to close it.
  void ShowResults(const QString& output_dir, const QStringList& files) const;

  // Runs `job` on the page's worker thread, once the last job's thread is gone.
  void StartJobThread(std::function<void()> job);
  // For the page's destructor, after it has cleared its running flag: the job
  // ends at its next poll without showing more, and is waited for while the
  // UI thread serves the calls it makes there.
  void EndJobThread();
  // True once the page is being destroyed.
  bool closing() const { return m_bClosing; }

  void OnBrowseClicked();
  void OnAnsiClicked();
  void OnUnicodeClicked();
  void OnApplyPasswordClicked();
  void OnShowPasswordClicked();
  void OnAddToProfileClicked();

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
    void ShowResults(const QString& output_dir, const QStringList& files) override;
    void ReturnToMainPage() override;

   private:
    SplitJobPage& page_;
  };

  void FillProfiles();
  void WaitForJobThread();

  std::thread m_worker;  // the running or last job; joined before the next and on destruction
  std::atomic<bool> m_bWorkerDone{true};
  std::atomic<bool> m_bClosing{false};
  JobSide m_jobSide{*this};

  Ids ids_;
  QString browse_title_;
  platform::Edit* m_editDestination = nullptr;
  platform::PushButton* m_btnBrowse = nullptr;
  platform::CheckBox* m_checkApplyPassword = nullptr;
  platform::Edit* m_editPassword = nullptr;
  platform::CheckBox* m_checkShowPassword = nullptr;
  platform::RadioButton* m_radioUnicode = nullptr;
  platform::RadioButton* m_radioAnsi = nullptr;
  platform::ComboBox* m_comboEncryption = nullptr;
  platform::CheckBox* m_checkAddToProfile = nullptr;
  platform::ComboBox* m_comboProfiles = nullptr;
};
