// The jobs of the output-option page: the thread procedures pick the mode's
// engine and folder prefix; the page's job frame checks the destination and
// password, derives the format and encryption, makes the output folder and
// runs the engine.

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "engines/date_range_split.h"
#include "engines/separate_folder_split.h"
#include "engines/single_file_split.h"
#include "ui/pages/output_option_page.h"

// Only DateOutputMode::SeparatePsts picks the per-range engine; any other value runs the
// single-file engine. Both use the "DateRangeBased_" folder prefix.
unsigned CPomtrixRIZIduduDesPathDlg::SplitByDateRangeThreadProc(CPomtrixRIZIduduDesPathDlg* page) {
  // The date-range page's output choice picks one file for all ranges or one per range.
  const Engine engine = theApp.m_nDateOutputMode == DateOutputMode::SeparatePsts
                            ? &CPomtrixRIZIduduDesPathDlg::SplitByDateRangeSeparate
                            : &CPomtrixRIZIduduDesPathDlg::SplitByDateRangeSingle;
  return page->RunJob(QStringLiteral("DateRangeBased_"), engine);
}

// Each procedure passes its mode's folder prefix and engine to RunJob, and returns RunJob's result
// as its own.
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

// The engine wrappers all build their options with JobOptionsFor from the frame's four values,
// pass job_side(), and return the engine's result unchanged.
int CPomtrixRIZIduduDesPathDlg::SplitToSinglePst(QString strOutputDir, QString strPassword,
                                                 int nStoreFormat, int nEncryption) {
  return engines::SplitToSinglePst(
      job_side(), JobOptionsFor(strOutputDir, strPassword, nStoreFormat, nEncryption));
}

// The senders come from the copy the page made at init.
int CPomtrixRIZIduduDesPathDlg::SplitBySender(QString strOutputDir, QString strPassword,
                                              int nStoreFormat, int nEncryption) {
  return engines::SplitBySender(job_side(),
                                JobOptionsFor(strOutputDir, strPassword, nStoreFormat, nEncryption),
                                m_arrSelectedSenders);
}

// The date ranges are read live from the shared state rather than from a copy made at init, both
// here and in the separate-file engine.
int CPomtrixRIZIduduDesPathDlg::SplitByDateRangeSingle(QString strOutputDir, QString strPassword,
                                                       int nStoreFormat, int nEncryption) {
  return engines::SplitByDateRangeSingle(
      job_side(), JobOptionsFor(strOutputDir, strPassword, nStoreFormat, nEncryption),
      theApp.m_vecDateRanges);
}

int CPomtrixRIZIduduDesPathDlg::SplitByDateRangeSeparate(QString strOutputDir, QString strPassword,
                                                         int nStoreFormat, int nEncryption) {
  return engines::SplitByDateRangeSeparate(
      job_side(), JobOptionsFor(strOutputDir, strPassword, nStoreFormat, nEncryption),
      theApp.m_vecDateRanges);
}

int CPomtrixRIZIduduDesPathDlg::SplitSeparateFolders(QString strOutputDir, QString strPassword,
                                                     int nStoreFormat, int nEncryption) {
  return engines::SplitSeparateFolders(
      job_side(), JobOptionsFor(strOutputDir, strPassword, nStoreFormat, nEncryption));
}

// Adapts the member-function pointer to the callable the base RunJob expects; capturing `this`
// makes the engine run on this page with the values the frame derived.
unsigned CPomtrixRIZIduduDesPathDlg::RunJob(const QString& folder_prefix, Engine engine) {
  return SplitJobPage::RunJob(
      folder_prefix, [this, engine](const QString& output_dir, const QString& password,
                                    int store_format, int encryption) {
        return (this->*engine)(output_dir, password, store_format, encryption);
      });
}

// Returns the values copied at init, in the order JobSource expects.
SplitJobPage::JobSource CPomtrixRIZIduduDesPathDlg::Source() const {
  return {m_strPstPath, m_strPstPassword, m_strPstSize, m_arrSelectedFolders};
}
