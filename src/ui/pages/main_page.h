#pragma once

#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "platform/dialog.h"
#include "ui/pages/wizard_dialog.h"

class CPomtrixSingleFileInfoDlg;
class RdoFolder;
class RdoSession;

// The main page (template 102): the user names the source PST here. It is the application's
// main window and runs modally for the whole program; later pages live inside its loop.
// Next opens the source through the store component, reads its facts and folder tree into
// the shared state and opens the file-information page. UI thread.
class CPomtrixToolsRIZIduduProjDlg : public WizardDialog {
 public:
  explicit CPomtrixToolsRIZIduduProjDlg(platform::Dialog* parent = nullptr);
  ~CPomtrixToolsRIZIduduProjDlg() override;

  // The file's size in bytes as decimal digits, also kept in theApp.m_nPstFileSize; "" (and
  // the number left as it was) when the file cannot be opened for reading.
  QString GetPstFileSizeText(const QString& path);
  // Appends the folder's subtree to theApp.m_vecFolders, each folder before its subfolders,
  // the folder itself too when `root` is 1; returns the running item total m_nTotalItems.
  int CollectFolders(const RdoFolder& folder, int root);
  // Lets go of the session (null: none) and ends the automation layer on this thread.
  void ReleaseSession(std::unique_ptr<RdoSession> session);

  // The file-information page the last successful load opened (null before).
  CPomtrixSingleFileInfoDlg* next_page() const { return m_pNextPage.get(); }

 protected:
  bool OnInitDialog() override;
  void OnCloseClicked() override;

 private:
  // What one load reads from the source besides its folders.
  struct SourceFacts {
    QString password;
    int pst_type = 0;
    QString default_profile;
    QStringList profiles;
  };

  void OnHelpMenuClicked();
  void OnNextClicked();
  void OnBrowseClicked();

  // Opens the source on a new session and reads it; nothing after telling the user why.
  std::optional<SourceFacts> LoadSource(const QString& path);
  std::optional<SourceFacts> ReadSourceOnSession(RdoSession& session, const QString& path);
  // Every way out of a load: session released, wait text hidden, busy flag 0.
  void EndLoad(std::unique_ptr<RdoSession> session);
  // Opens the source, asking for its password when it has one; the password ("" for none),
  // or nothing after telling the user why not.
  std::optional<QString> OpenSource(RdoSession& session, const QString& path);
  void ReadProfiles(RdoSession& session, SourceFacts& facts);
  void ReadStore(RdoSession& session, SourceFacts& facts);
  void OpenFileInfoPage(const QString& path, const QString& size_text, const SourceFacts& facts);

  std::unique_ptr<CPomtrixSingleFileInfoDlg> m_pNextPage;
  int m_nTotalItems = 0;  // running total of item counts during the folder walk
};
