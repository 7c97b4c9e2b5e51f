// The jobs of the output-option page: the thread procedures check the
// destination and password and derive the format and encryption numbers; the
// page's job frame then makes the output folder and runs the mode's engine.

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "engines/date_range_split.h"
#include "engines/separate_folder_split.h"
#include "engines/single_file_split.h"
#include "ui/pages/output_option_page.h"

unsigned CPomtrixRIZIduduDesPathDlg::SplitByDateRangeThreadProc(CPomtrixRIZIduduDesPathDlg* page) {
  // The date-range page's output choice picks one file for all ranges or one per range.
  const Engine engine = theApp.m_nDateOutputMode == DateOutputMode::SeparatePsts
                            ? &CPomtrixRIZIduduDesPathDlg::SplitByDateRangeSeparate
                            : &CPomtrixRIZIduduDesPathDlg::SplitByDateRangeSingle;
  return page->RunJob(QStringLiteral("DateRangeBased_"), engine);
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
      job_side(), JobOptionsFor(strOutputDir, strPassword, nStoreFormat, nEncryption));
}

int CPomtrixRIZIduduDesPathDlg::SplitBySender(QString strOutputDir, QString strPassword,
                                              int nStoreFormat, int nEncryption) {
  return engines::SplitBySender(job_side(),
                                JobOptionsFor(strOutputDir, strPassword, nStoreFormat, nEncryption),
                                m_arrSelectedSenders);
}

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

engines::JobOptions CPomtrixRIZIduduDesPathDlg::JobOptionsFor(const QString& output_dir,
                                                              const QString& password,
                                                              int store_format,
                                                              int encryption) const {
  engines::JobOptions options;
  options.source_path = m_strPstPath;
  options.source_password = m_strPstPassword;
  options.selected_folders = m_arrSelectedFolders;
  options.m_strOutputDir = output_dir;
  options.m_strPassword = password;
  options.m_nStoreFormat = store_format;
  options.m_nEncryption = encryption;
  options.profile_name = ChosenProfile();
  return options;
}

unsigned CPomtrixRIZIduduDesPathDlg::RunJob(const QString& folder_prefix, Engine engine) {
  QString password;
  int store_format = 0;
  int encryption = 0;
  return SplitJobPage::RunJob(
      [&](QString* destination) {
        if (!ReadDestination(destination) || !ReadPassword(&password)) return false;
        store_format = ChosenStoreFormat(m_strPstSize);
        encryption = ChosenEncryption();
        return true;
      },
      folder_prefix,
      [&](const QString& output_dir) {
        return (this->*engine)(output_dir, password, store_format, encryption);
      });
}
