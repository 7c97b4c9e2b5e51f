// The jobs of the output-option page: the thread procedures check the options,
// derive the format and encryption numbers, switch the page to its running
// state, make the job's output folder and run the mode's engine; the engine
// sees the page through JobSide.

#include <exception>

#include <QDateTime>
#include <QDir>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "engines/destination_check.h"
#include "engines/output_naming.h"
#include "engines/output_options.h"
#include "engines/separate_folder_split.h"
#include "engines/single_file_split.h"
#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/edit.h"
#include "platform/platform.h"
#include "platform/progress_bar.h"
#include "platform/push_button.h"
#include "platform/radio_button.h"
#include "platform/static_text.h"
#include "ui/pages/output_option_page.h"
#include "ui/pages/results_dialog.h"

unsigned CPomtrixRIZIduduDesPathDlg::SplitByDateRangeThreadProc(CPomtrixRIZIduduDesPathDlg* page) {
  return page->RunJob(QStringLiteral("DateRangeBased_"),
                      &CPomtrixRIZIduduDesPathDlg::SplitByDateRangeSingle);
}

unsigned CPomtrixRIZIduduDesPathDlg::SplitBySenderThreadProc(CPomtrixRIZIduduDesPathDlg* page) {
  return page->RunJob(QStringLiteral("SenderEmailIDBased_"),
                      &CPomtrixRIZIduduDesPathDlg::SplitBySender);
}

unsigned CPomtrixRIZIduduDesPathDlg::SplitToSinglePstThreadProc(CPomtrixRIZIduduDesPathDlg* page) {
  return page->RunJob(QStringLiteral("SingleFldBased_"),
                      &CPomtrixRIZIduduDesPathDlg::SplitToSinglePst);
}

unsigned CPomtrixRIZIduduDesPathDlg::SplitSeparateFoldersThreadProc(
    CPomtrixRIZIduduDesPathDlg* page) {
  return page->RunJob(QStringLiteral("SeparateFldBased_"),
                      &CPomtrixRIZIduduDesPathDlg::SplitSeparateFolders);
}

int CPomtrixRIZIduduDesPathDlg::SplitToSinglePst(QString strOutputDir, QString strPassword,
                                                 int nStoreFormat, int nEncryption) {
  return engines::SplitToSinglePst(
      m_jobSide, JobOptionsFor(strOutputDir, strPassword, nStoreFormat, nEncryption));
}

int CPomtrixRIZIduduDesPathDlg::SplitBySender(QString strOutputDir, QString strPassword,
                                              int nStoreFormat, int nEncryption) {
  return engines::SplitBySender(m_jobSide,
                                JobOptionsFor(strOutputDir, strPassword, nStoreFormat, nEncryption),
                                m_arrSelectedSenders);
}

int CPomtrixRIZIduduDesPathDlg::SplitByDateRangeSingle(QString strOutputDir, QString strPassword,
                                                       int nStoreFormat, int nEncryption) {
  return engines::SplitByDateRangeSingle(
      m_jobSide, JobOptionsFor(strOutputDir, strPassword, nStoreFormat, nEncryption),
      theApp.m_vecDateRanges);
}

int CPomtrixRIZIduduDesPathDlg::SplitSeparateFolders(QString strOutputDir, QString strPassword,
                                                     int nStoreFormat, int nEncryption) {
  return engines::SplitSeparateFolders(
      m_jobSide, JobOptionsFor(strOutputDir, strPassword, nStoreFormat, nEncryption));
}

engines::JobOptions CPomtrixRIZIduduDesPathDlg::JobOptionsFor(const QString& output_dir,
                                                              const QString& password,
                                                              int store_format,
                                                              int encryption) const {
  engines::JobOptions options;
  options.source_path = m_strPstPath;
  options.source_password = m_strPstPassword;
  options.selected_folders = m_arrSelectedFolders;
  options.output_dir = output_dir;
  options.password = password;
  options.store_format = store_format;
  options.encryption = encryption;
  if (m_checkAddToProfile->IsChecked()) options.profile_name = m_comboProfiles->CurrentText();
  return options;
}

unsigned CPomtrixRIZIduduDesPathDlg::RunJob(const QString& folder_prefix, Engine engine) {
  bool started = false;
  try {
    const QString destination = m_editDestination->Text();
    // Checked in full before the job starts: a file or an unwritable folder
    // would otherwise end the job with nothing made and nothing said.
    if (const QString problem = engines::DestinationProblem(destination); !problem.isEmpty()) {
      ShowMessage(problem);
      m_btnSplit->Enable();
      return 0;
    }
    QString password;
    if (m_checkApplyPassword->IsChecked()) {
      password = m_editPassword->Text();
      if (password.isEmpty()) {
        ShowMessage(QStringLiteral("Please enter password for new PST files."));
        m_btnSplit->Enable();
        return 0;
      }
    }
    const int store_format = engines::StoreFormatFor(m_radioAnsi->IsChecked(), m_strPstSize);
    const int encryption = engines::EncryptionForRowText(m_comboEncryption->CurrentText());

    BeginSplitUI();
    started = true;
    const QString output_dir =
        engines::OutputFolderPath(destination, folder_prefix, QDateTime::currentDateTime());
    QDir().mkdir(output_dir);  // a failure shows when the engine creates its first file

    if ((this->*engine)(output_dir, password, store_format, encryption) != 0) return 1;
  } catch (const std::exception& error) {
    ShowMessage(QString::fromLocal8Bit(error.what()));
  }
  if (started) {
    EndSplitUI();
    if (!IsClosing()) OnHomeClicked();
  } else {
    m_btnSplit->Enable();
  }
  return 0;
}

void CPomtrixRIZIduduDesPathDlg::ShowResults(const QString& strOutputDir, const QStringList& files,
                                             const engines::JobOutcome& outcome) {
  // Run from the worker, the dialog waits for any question still open on the
  // page (Stop, please wait) and so never covers it; it runs on the UI thread.
  CPomtrixNewPSTFilesDlg results(nullptr);
  results.SetOutputFiles(strOutputDir, files);
  results.SetOutcome(outcome);
  results.DoModal();
}

platform::StaticText& CPomtrixRIZIduduDesPathDlg::JobSide::Status(
    engines::ProgressLine line) const {
  return line == engines::ProgressLine::kFolder ? *page_.m_staticFolderStatus
                                                : *page_.m_staticItemStatus;
}

platform::ProgressBar& CPomtrixRIZIduduDesPathDlg::JobSide::Bar(engines::ProgressLine line) const {
  return line == engines::ProgressLine::kFolder ? *page_.m_progressFolders : *page_.m_progressItems;
}

bool CPomtrixRIZIduduDesPathDlg::JobSide::IsRunning() const { return page_.m_bRunning != 0; }

bool CPomtrixRIZIduduDesPathDlg::JobSide::IsClosing() const { return page_.IsClosing(); }

void CPomtrixRIZIduduDesPathDlg::JobSide::ShowStatus(engines::ProgressLine line) {
  Status(line).Show();
  Status(line).SetText(QString());
}

void CPomtrixRIZIduduDesPathDlg::JobSide::SetStatus(engines::ProgressLine line,
                                                    const QString& text) {
  Status(line).SetText(text);
}

void CPomtrixRIZIduduDesPathDlg::JobSide::ShowBar(engines::ProgressLine line, bool shown) {
  if (shown)
    Bar(line).Show();
  else
    Bar(line).Hide();
}

void CPomtrixRIZIduduDesPathDlg::JobSide::SetBarRange(engines::ProgressLine line, int maximum) {
  Bar(line).SetPosition(0);
  Bar(line).SetRange(0, maximum);
}

void CPomtrixRIZIduduDesPathDlg::JobSide::SetBarPosition(engines::ProgressLine line, int position) {
  Bar(line).SetPosition(position);
}

void CPomtrixRIZIduduDesPathDlg::JobSide::ShowMessage(const QString& text) {
  page_.ShowMessage(text);
}

void CPomtrixRIZIduduDesPathDlg::JobSide::EndRunningState() { page_.EndSplitUI(); }

void CPomtrixRIZIduduDesPathDlg::JobSide::ShowResults(const QString& output_dir,
                                                      const QStringList& files,
                                                      const engines::JobOutcome& outcome) {
  page_.ShowResults(output_dir, files, outcome);
}

void CPomtrixRIZIduduDesPathDlg::JobSide::ReturnToMainPage() { page_.OnHomeClicked(); }
