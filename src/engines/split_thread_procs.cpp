// The job starts of the output-option page: each checks the options, derives
// the format and encryption numbers, switches the page to its running state,
// makes the job's output folder and runs the mode's engine.

#include <exception>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "engines/output_naming.h"
#include "engines/output_options.h"
#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/edit.h"
#include "platform/push_button.h"
#include "platform/radio_button.h"
#include "ui/pages/pomtrix_rizidudu_des_path_dlg.h"

unsigned CPomtrixRIZIduduDesPathDlg::SplitByDateRangeThreadProc(CPomtrixRIZIduduDesPathDlg* page) {
  // Each thread procedure gives RunJob the prefix of the dated output folder and the engine member
  // to run.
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

// Returns 1 only when the engine ended the job itself. Every other path returns 0 after cleaning
// up.
unsigned CPomtrixRIZIduduDesPathDlg::RunJob(const QString& folder_prefix, Engine engine) {
  // Records whether BeginSplitUI ran. Before that, a failure only re-enables the Split button.
  // After it, the running state is ended and the page goes home unless it is closing.
  bool started = false;
  try {
    const QString destination = m_editDestination->Text();
    if (destination.isEmpty() || !QFileInfo::exists(destination)) {
      ShowMessage(QStringLiteral("Please select valid destination path to save new PST files."));
      m_btnSplit->Enable();
      return 0;
    }
    QString password;
    // With the box unchecked, the password stays empty, and the engines pass it on as the missing
    // argument.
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
    // The result of mkdir is ignored, so an existing folder with the same name is reused.
    QDir().mkdir(output_dir);  // a failure shows when the engine creates its first file

    // An engine returning 0 has not ended the job, so control falls through to the cleanup below.
    // A 1 means EndJob has already run.
    if ((this->*engine)(output_dir, password, store_format, encryption) != 0) return 1;
  } catch (const std::exception& error) {
    // The message is shown, and the cleanup then depends on whether the running state had begun.
    ShowMessage(QString::fromLocal8Bit(error.what()));
  }
  if (started) {
    EndSplitUI();
    if (!m_bClosing) OnHomeClicked();
  } else {
    m_btnSplit->Enable();
  }
  return 0;
}
