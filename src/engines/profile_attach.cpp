// Adding new PST files to a mail profile at the end of a job: members of the
// output-option page. Every failure here is silent: the files stay where they
// were made and the results list them either way.

#include <QFileInfo>

#include "engines/store_session.h"
#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "store/rdo_stores.h"
#include "ui/pages/pomtrix_rizidudu_des_path_dlg.h"

bool CPomtrixRIZIduduDesPathDlg::WantsProfileAttach(QString* profile_name) const {
  if (!m_checkAddToProfile->IsChecked()) return false;
  *profile_name = m_comboProfiles->CurrentText();
  return !profile_name->isEmpty();
}

void CPomtrixRIZIduduDesPathDlg::AttachToProfile(const QString& path, const QString& display_name,
                                                 const QString& password, int store_format) {
  QString profile_name;
  if (!WantsProfileAttach(&profile_name)) return;
  engines::StoreSession profile;
  if (!profile.Create()) return;
  profile.LogonToProfile(profile_name, engines::TextOrMissing(password));
  AddPstToProfile(profile.get(), path, display_name, password, profile_name, store_format);
}

void CPomtrixRIZIduduDesPathDlg::AddPstToProfile(RdoSession* pProfileSession, QString strPath,
                                                 QString strDisplayName, QString strPassword,
                                                 QString /*strProfileName*/, int nStoreFormat) {
  if (!QFileInfo::exists(strPath)) return;  // a folder whose file could not be made
  const RdoStores stores(pProfileSession->GetStores());
  if (strPassword.isEmpty()) {
    stores.AddPstStore(strPath, com::Variant::I4(nStoreFormat), engines::Text(strDisplayName));
  } else {
    stores.AddPstStoreWithPassword(strPath, com::Variant::I4(nStoreFormat),
                                   engines::Text(strDisplayName), engines::Text(strPassword),
                                   com::Variant::Int(1), com::Variant::Missing());
  }
}
