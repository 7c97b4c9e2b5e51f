// The engine that makes one new PST file per selected folder, named after the
// folder: a member of the output-option page.

#include <exception>

#include "app/wizard_values.h"
#include "engines/output_naming.h"
#include "engines/store_session.h"
#include "store/rdo_folder.h"
#include "ui/pages/pomtrix_rizidudu_des_path_dlg.h"

int CPomtrixRIZIduduDesPathDlg::SplitSeparateFolders(QString strOutputDir, QString strPassword,
                                                     int nStoreFormat, int nEncryption) {
  try {
    engines::StoreSession source;
    engines::StoreSession output;
    if (!StartSessions(source, output)) return 0;
    const QString source_root_path = engines::RootFolderOf(*source.get()).GetFolderPath();
    const int count = static_cast<int>(m_arrSelectedFolders.size());

    // One profile logon serves every file, so each is attached as soon as it is done.
    QString profile_name;
    engines::StoreSession profile;
    if (WantsProfileAttach(&profile_name) && profile.Create())
      profile.LogonToProfile(profile_name, engines::TextOrMissing(strPassword));
    else
      profile_name.clear();

    StartFolderProgress(count);
    QStringList new_files;
    for (int i = 0; i < count && m_bRunning != 0; ++i) {
      const QString& folder_path = m_arrSelectedFolders[i];
      const engines::NewPstName name = engines::FolderFileName(strOutputDir, folder_path);
      new_files.append(name.path);
      try {
        CreateFileWithTree(source, output, name, strPassword, nStoreFormat, nEncryption);
      } catch (const std::exception&) {
        continue;  // this folder's file cannot be made: the next folder follows
      }
      ShowFolderStarted(i, count, folder_path);
      CopyFolderItems(source.get(), output.get(), folder_path, source_root_path);
      RemoveEmptyFolders(engines::RootFolderOf(*output.get()));
      output.Logoff();
      CountLostItems(name.path, strPassword);
      if (!profile_name.isEmpty())
        AddPstToProfile(profile.get(), name.path, name.display_name, strPassword, profile_name,
                        nStoreFormat);
    }
    source.Close();
    output.Close();
    profile.Close();

    EndJob(strOutputDir, new_files);
    return 1;
  } catch (const std::exception&) {
    return 0;  // the sessions still held are closed on the way out
  }
}
