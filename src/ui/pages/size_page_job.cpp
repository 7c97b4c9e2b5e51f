// The size page's job: the thread procedure checks the size, destination and
// password and works out the limit, format and encryption; the page's job
// frame then makes the output folder and runs the engine.

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "engines/size_limit.h"
#include "engines/size_split.h"
#include "platform/platform.h"
#include "ui/pages/size_page.h"

unsigned CPomtrixSplitPSTBySizeDlg::SplitBySizeThreadProc(CPomtrixSplitPSTBySizeDlg* page) {
  QString password;
  int store_format = 0;
  int encryption = 0;
  return page->RunJob(
      [&](QString* destination) {
        if (!page->CheckOptions(destination, &password)) return false;
        store_format = page->ChosenStoreFormat(QString::number(theApp.m_nPstFileSize));
        encryption = page->ChosenEncryption();
        return true;
      },
      QStringLiteral("SizeBased_"),
      [&](const QString& output_dir) {
        return page->SplitBySize(output_dir, password, page->m_nSizeLimit, store_format,
                                 encryption);
      });
}

int CPomtrixSplitPSTBySizeDlg::SplitBySize(QString strOutputDir, QString strPassword,
                                           std::int64_t nSizeLimit, int nStoreFormat,
                                           int nEncryption) {
  engines::JobOptions options;
  options.source_path = theApp.m_strPstPath;
  options.source_password = theApp.m_strPstPassword;
  options.selected_folders = m_arrSelectedFolders;
  options.m_strOutputDir = strOutputDir;
  options.m_strPassword = strPassword;
  options.m_nStoreFormat = nStoreFormat;
  options.m_nEncryption = nEncryption;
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
  const std::int64_t number = engines::SizeNumber(text);
  *limit = engines::SizeLimitBytes(number, unit);
  const engines::SizeLimitProblem problem =
      engines::CheckSizeLimit(number, unit, theApp.m_nPstFileSize);
  if (problem == engines::SizeLimitProblem::kNone) return true;
  ShowMessage(engines::SizeLimitMessage(problem));
  return false;
}

bool CPomtrixSplitPSTBySizeDlg::CheckOptions(QString* destination, QString* password) {
  QString size_text;
  std::int64_t limit = 0;
  if (!ReadSizeText(&size_text) || !ReadDestination(destination) || !ReadPassword(password) ||
      !ReadSizeLimit(size_text, &limit))
    return false;
  m_nSizeLimit = limit;
  return true;
}
