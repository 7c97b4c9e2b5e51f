// Items the copiers sent that never reached the new file. The store wrappers
// swallow a failed save (an ANSI file at its size limit, a full disk), so the
// closed file is read back and its folders counted: a job that lost items
// must not end as if it had copied them all.

#include <algorithm>
#include <exception>

#include "app/wizard_values.h"
#include "engines/store_session.h"
#include "store/rdo_folder.h"
#include "store/rdo_items.h"
#include "ui/pages/pomtrix_rizidudu_des_path_dlg.h"

void CPomtrixRIZIduduDesPathDlg::CountLostItems(const QString& path, const QString& password) {
  std::map<QString, int> tried;
  tried.swap(m_mapTriedItems);  // the next file starts its own count
  engines::StoreSession file;
  try {
    if (file.Create())
      file.OpenPstStore(path, com::Variant::I4(PstStoreFormat::KeepSource),
                        com::Variant::Missing(), engines::TextOrMissing(password),
                        com::Variant::Missing());
  } catch (const std::exception&) {
    // A file that cannot be read back holds nothing: every item sent is lost.
  }
  for (const auto& [folder_path, sent] : tried) {
    // A folder that holds nothing was removed with the empty ones: not found, 0.
    const int arrived =
        file.get() != nullptr
            ? RdoItems(RdoFolder(file->GetFolderByPath(folder_path)).GetItems()).GetCount()
            : 0;
    m_nLostItems += std::max(0, sent - arrived);
  }
}

void CPomtrixRIZIduduDesPathDlg::ReportLostItems() {
  if (m_nLostItems == 0) return;
  ShowMessage(QStringLiteral(
                  "%1 item(s) could not be copied into the new PST file(s). An ANSI PST file "
                  "cannot grow past 2 GB: choose the Unicode format, \"MS Outlook 2003/2007(or "
                  "Higher version)\", for large files, make sure the destination has free "
                  "space, and split again.")
                  .arg(m_nLostItems));
}
