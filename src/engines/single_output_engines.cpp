// The engines that write all of a job into one new PST file (every selected
// folder, the chosen senders, the chosen date ranges): members of the
// output-option page sharing one pipeline.

#include <exception>
#include <new>

#include <QFileInfo>

#include "app/wizard_values.h"
#include "com/apartment.h"
#include "engines/output_naming.h"
#include "engines/store_session.h"
#include "platform/progress_bar.h"
#include "platform/static_text.h"
#include "store/rdo_dispatch_exception.h"
#include "store/rdo_folder.h"
#include "ui/pages/pomtrix_new_pst_files_dlg.h"
#include "ui/pages/pomtrix_rizidudu_des_path_dlg.h"

int CPomtrixRIZIduduDesPathDlg::SplitToSinglePst(QString strOutputDir, QString strPassword,
                                                 int nStoreFormat, int nEncryption) {
  // Copies every selected folder with CopyFolderItems into SingleFldSplit.pst or its first free
  // numbered name. This is the only mode in which a failed profile attach reaches the outer catch,
  // so the job returns 0 without showing results.
  return SplitToOneFile(strOutputDir, strPassword, nStoreFormat, nEncryption,
                        QStringLiteral("SingleFldSplit"),
                        &CPomtrixRIZIduduDesPathDlg::CopyFolderItems, true);
}

int CPomtrixRIZIduduDesPathDlg::SplitBySender(QString strOutputDir, QString strPassword,
                                              int nStoreFormat, int nEncryption) {
  // Same pipeline with CopyFolderItemsBySender and the SenderEmailIDBased stem; a failed attach is
  // caught, so the results are still shown.
  return SplitToOneFile(strOutputDir, strPassword, nStoreFormat, nEncryption,
                        QStringLiteral("SenderEmailIDBased"),
                        &CPomtrixRIZIduduDesPathDlg::CopyFolderItemsBySender, false);
}

int CPomtrixRIZIduduDesPathDlg::SplitByDateRangeSingle(QString strOutputDir, QString strPassword,
                                                       int nStoreFormat, int nEncryption) {
  // Same pipeline with CopyFolderItemsInAnyDateRange and the DateRangeBased stem; a failed attach
  // is ignored here too.
  return SplitToOneFile(strOutputDir, strPassword, nStoreFormat, nEncryption,
                        QStringLiteral("DateRangeBased"),
                        &CPomtrixRIZIduduDesPathDlg::CopyFolderItemsInAnyDateRange, false);
}

// Order matters: sessions, a free name, the new file with the source's folder tree, each selected
// folder through the copier, then pruning, output log-off, lost-item count, closing, attach and
// results. Returns 1 only after EndJob; every earlier exit returns 0, and RunJob then ends the
// running state itself.
int CPomtrixRIZIduduDesPathDlg::SplitToOneFile(const QString& strOutputDir,
                                               const QString& strPassword, int nStoreFormat,
                                               int nEncryption, const QString& stem,
                                               FolderCopier copier, bool attach_failure_ends_job) {
  try {
    engines::StoreSession source;
    engines::StoreSession output;
    // StartSessions has already shown a message when a component could not be created. A source
    // that will not open returns 0 without one.
    if (!StartSessions(source, output)) return 0;
    const engines::NewPstName name = engines::FirstFreeStemName(
        strOutputDir, stem, [](const QString& path) { return QFileInfo::exists(path); });
    try {
      // Throws when the new store cannot be opened or the tree cannot be copied. Nothing has been
      // copied yet at that point.
      CreateFileWithTree(source, output, name, strPassword, nStoreFormat, nEncryption);
    } catch (const std::exception&) {
      return 0;  // the new file cannot be created: no message
    }

    const int count = static_cast<int>(m_arrSelectedFolders.size());
    // With no selected folders, the progress setup and the loop are skipped. The empty file is
    // still pruned, counted, attached and listed in the results.
    if (count > 0) {
      // Taken once from the source's root and handed to each copier call.
      const QString source_root_path = engines::RootFolderOf(*source.get()).GetFolderPath();
      StartFolderProgress(count);
      // m_bRunning is checked only between folders. After a stop, the file is still pruned,
      // counted, attached and shown like a finished one.
      for (int i = 0; i < count && m_bRunning != 0; ++i) {
        ShowFolderStarted(i, count, m_arrSelectedFolders[i]);
        (this->*copier)(source.get(), output.get(), m_arrSelectedFolders[i], source_root_path);
      }
    }
    // Runs while the output store is still logged on, because it needs the store's root folder.
    RemoveEmptyFolders(engines::RootFolderOf(*output.get()));
    output.Logoff();
    // Runs after the output log-off and before either session is closed. It is given the file's
    // path and password, not the open store.
    CountLostItems(name.path, strPassword);
    source.Logoff();
    source.Close();
    output.Close();

    if (attach_failure_ends_job) {
      AttachToProfile(name.path, name.display_name, strPassword, nStoreFormat);
    } else {
      try {
        AttachToProfile(name.path, name.display_name, strPassword, nStoreFormat);
      } catch (const std::exception&) {
        // A failed attach leaves the file where it is; the results still show it.
      }
    }
    EndJob(strOutputDir, {name.path});
    return 1;
  } catch (const std::exception&) {
    // The StoreSession destructors log off and release whatever is still held.
    return 0;  // the sessions still held are closed on the way out
  }
}

bool CPomtrixRIZIduduDesPathDlg::StartSessions(engines::StoreSession& source,
                                               engines::StoreSession& output) {
  // Clears the lost count and the tried-items map so that each job counts from zero.
  com::Initialize();  // ended by EndSplitUI
  m_nLostItems = 0;
  m_mapTriedItems.clear();
  if (!source.Create()) {
    ShowRegisterMessage();
    return false;
  }
  try {
    // The source keeps its own format. An empty source password is passed as the missing argument.
    source.OpenPstStore(m_strPstPath, com::Variant::I4(PstStoreFormat::KeepSource),
                        com::Variant::Missing(), engines::TextOrMissing(m_strPstPassword),
                        com::Variant::Missing());
  } catch (const RdoDispatchException&) {
    return false;  // the source cannot be opened: no message
  }
  // The output session only gets its component here. CreateFileWithTree opens its store later,
  // once the name is known.
  if (output.Create()) return true;
  ShowRegisterMessage();
  return false;
}

void CPomtrixRIZIduduDesPathDlg::CreateFileWithTree(const engines::StoreSession& source,
                                                    engines::StoreSession& output,
                                                    const engines::NewPstName& name,
                                                    const QString& password, int store_format,
                                                    int encryption) {
  // Creates the new file with the chosen format, display name, password and encryption. It throws
  // on failure, which SplitToOneFile catches.
  output.OpenPstStore(name.path, com::Variant::I4(store_format), engines::Text(name.display_name),
                      engines::TextOrMissing(password), com::Variant::I4(encryption));
  RdoFolder source_root = engines::RootFolderOf(*source.get());
  RdoFolder target_root = engines::RootFolderOf(*output.get());
  // Gives the new file the source's folder tree, so each copier finds its target folders.
  CopyFolderTree(source_root, target_root);
}

void CPomtrixRIZIduduDesPathDlg::StartFolderProgress(int count) {
  m_staticFolderStatus->Show();
  m_staticFolderStatus->SetText(QString());
  m_staticItemStatus->Show();
  m_staticItemStatus->SetText(QString());
  m_progressItems->Show();
  // With one folder, only the item bar and the two status lines show. The folder bar stays hidden,
  // and ShowFolderStarted then never moves it.
  if (count == 1) {
    m_progressFolders->Hide();
    return;
  }
  m_progressFolders->Show();
  m_progressFolders->SetPosition(0);
  // The range ends at count because each folder sets index + 1. For example, with 3 folders the
  // bar goes to 1, 2 and 3.
  m_progressFolders->SetRange(0, count);
}

void CPomtrixRIZIduduDesPathDlg::ShowFolderStarted(int index, int count,
                                                   const QString& folder_path) {
  m_staticFolderStatus->SetText(QString());
  m_staticFolderStatus->SetText(QStringLiteral("Please wait while ") + folder_path +
                                QStringLiteral(" is processing......"));
  if (count > 1) m_progressFolders->SetPosition(index + 1);
}

void CPomtrixRIZIduduDesPathDlg::EndJob(const QString& strOutputDir, const QStringList& files) {
  EndSplitUI();
  // When the page is closing, the running state still ends, but no lost items, results or home
  // page are shown.
  if (m_bClosing) return;
  ReportLostItems();
  ShowResults(strOutputDir, files);
  OnHomeClicked();
}

void CPomtrixRIZIduduDesPathDlg::ShowResults(const QString& strOutputDir,
                                             const QStringList& files) {
  // Widgets live on the UI thread: the dialog is made and run there while the
  // worker waits for the user to close it.
  platform::OnUiThread([&] {
    CPomtrixNewPSTFilesDlg results(nullptr);
    results.SetOutputFiles(strOutputDir, files);
    results.DoModal();
  });
}
