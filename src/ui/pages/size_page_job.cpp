// The size page's job: its checks (the size and its limit around the
// destination and password) and its engine; the page's job frame derives the
// format and encryption, makes the output folder and runs the engine.

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "engines/size_limit.h"
#include "engines/size_split.h"
#include "platform/platform.h"
#include "ui/pages/size_page.h"

// Runs the shared job frame with the prefix "SizeBased_", so the output folder is
// <destination>/SizeBased_<time stamp>/. The lambda reads m_nSizeLimit when it is called, after
// CheckOptions stored the limit just checked.
unsigned CPomtrixSplitPSTBySizeDlg::SplitBySizeThreadProc(CPomtrixSplitPSTBySizeDlg* page) {
  return page->RunJob(QStringLiteral("SizeBased_"), [page](const QString& output_dir,
                                                           const QString& password,
                                                           int store_format, int encryption) {
    return page->SplitBySize(output_dir, password, page->m_nSizeLimit, store_format, encryption);
  });
}

int CPomtrixSplitPSTBySizeDlg::SplitBySize(QString strOutputDir, QString strPassword,
                                           std::int64_t nSizeLimit, int nStoreFormat,
                                           int nEncryption) {
  // m_nTotalItems is the item count SizeSplit uses for progress; Run's result becomes the engine's
  // 1 or 0 for RunJob.
  return engines::SizeSplit(job_side(),
                            JobOptionsFor(strOutputDir, strPassword, nStoreFormat, nEncryption),
                            nSizeLimit, m_nTotalItems)
      .Run();
}

SplitJobPage::JobSource CPomtrixSplitPSTBySizeDlg::Source() const {
  return {theApp.m_strPstPath, theApp.m_strPstPassword, QString::number(theApp.m_nPstFileSize),
          m_arrSelectedFolders};
}

bool CPomtrixSplitPSTBySizeDlg::ReadSizeText(QString* text) const {
  *text = m_editSize->Text();
  // Only empty text is refused here; whether the text is a usable number is judged by
  // ReadSizeLimit.
  if (!text->isEmpty()) return true;
  ShowMessage(QStringLiteral("Please enter file size to split selected PST file."));
  return false;
}

bool CPomtrixSplitPSTBySizeDlg::ReadSizeLimit(const QString& text, std::int64_t* limit) const {
  // With no unit row selected, an empty unit goes to the engine functions, which judge it along
  // with the number.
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
  // Each check runs in the order the user meets it, and the first failure stops the rest, so only
  // one message is shown.
  if (!ReadSizeText(&size_text) || !ReadDestination(destination) || !ReadPassword(password) ||
      !ReadSizeLimit(size_text, &limit))
    return false;
  // Stored only after every check passes, so a failed start leaves the last good limit.
  m_nSizeLimit = limit;
  return true;
}
