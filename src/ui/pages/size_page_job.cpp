// The size page's job: the thread procedure checks the size, destination and
// password, works out the limit, format and encryption, switches the page to
// its running state, makes the job's output folder and runs the engine.

#include <exception>

#include <QDateTime>
#include <QDir>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "engines/output_naming.h"
#include "engines/size_limit.h"
#include "engines/size_split.h"
#include "platform/platform.h"
#include "ui/pages/size_page.h"

unsigned CPomtrixSplitPSTBySizeDlg::SplitBySizeThreadProc(CPomtrixSplitPSTBySizeDlg* page) {
  return page->RunJob();
}

int CPomtrixSplitPSTBySizeDlg::SplitBySize(QString strOutputDir, QString strPassword,
                                           std::int64_t nSizeLimit, int nStoreFormat,
                                           int nEncryption) {
  engines::JobOptions options;
  options.source_path = theApp.m_strPstPath;
  options.source_password = theApp.m_strPstPassword;
  options.selected_folders = m_arrSelectedFolders;
  options.output_dir = strOutputDir;
  options.password = strPassword;
  options.store_format = nStoreFormat;
  options.encryption = nEncryption;
  options.profile_name = ChosenProfile();
  return engines::SizeSplit(job_side(), options, nSizeLimit, m_nTotalItems).Run();
}

bool CPomtrixSplitPSTBySizeDlg::ReadSizeText(QString* text) const {
  *text = m_editSize->Text();
  if (!text->isEmpty()) return true;
  ShowMessage(QStringLiteral("Please enter file size to split selected PST file."));
  return false;
}

bool CPomtrixSplitPSTBySizeDlg::ReadSizeLimit(const QString& text, std::int64_t* limit) const {
  const QString unit =
      m_comboUnit->CurrentSelection() >= 0 ? m_comboUnit->CurrentText() : QString();
  *limit = engines::SizeLimitBytes(engines::SizeNumber(text), unit);
  const engines::SizeLimitProblem problem =
      engines::CheckSizeLimit(*limit, theApp.m_nPstFileSize);
  if (problem == engines::SizeLimitProblem::kNone) return true;
  ShowMessage(engines::SizeLimitMessage(problem));
  return false;
}

unsigned CPomtrixSplitPSTBySizeDlg::RunJob() {
  bool started = false;
  try {
    QString size_text;
    QString destination;
    QString password;
    std::int64_t limit = 0;
    if (!ReadSizeText(&size_text) || !ReadDestination(&destination) ||
        !ReadPassword(&password) || !ReadSizeLimit(size_text, &limit)) {
      m_btnSplit->Enable();
      return 0;
    }
    m_nSizeLimit = limit;
    const int store_format = ChosenStoreFormat(QString::number(theApp.m_nPstFileSize));
    const int encryption = ChosenEncryption();

    BeginSplitUI();
    started = true;
    const QString output_dir = engines::OutputFolderPath(destination, QStringLiteral("SizeBased_"),
                                                         QDateTime::currentDateTime());
    QDir().mkdir(output_dir);  // a failure shows when the engine creates its first file
    if (SplitBySize(output_dir, password, m_nSizeLimit, store_format, encryption) != 0) return 1;
  } catch (const std::exception& error) {
    ShowMessage(QString::fromLocal8Bit(error.what()));
  }
  if (started) {
    EndSplitUI();
    if (!closing()) OnHomeClicked();
  } else {
    m_btnSplit->Enable();
  }
  return 0;
}
