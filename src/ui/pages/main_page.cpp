/*
 * Drives the first wizard page: it takes a PST path, checks that it exists, opens it through the
 * store component and reads what later pages need. LoadSource brackets the work with COM
 * initialisation and the application's busy flag. ReadSourceOnSession opens the store, asking for
 * a password when one is required, then reads the profiles and walks every folder.
 * OpenFileInfoPage copies the results into theApp before showing the file-information page. While
 * theApp.IsBusy() is 1, Close, Next and Browse are refused.
 */
#include "ui/pages/main_page.h"

#include <cstdint>
#include <exception>

#include <QFile>
#include <QFileInfo>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "com/apartment.h"
#include "com/variant.h"
#include "contract/store_contract.h"
#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/main_template.h"
#include "store/rdo_dispatch_exception.h"
#include "store/rdo_folder.h"
#include "store/rdo_folders.h"
#include "store/rdo_items.h"
#include "store/rdo_profiles.h"
#include "store/rdo_session.h"
#include "store/rdo_store.h"
#include "store/rdo_stores.h"
#include "ui/pages/file_info_page.h"
#include "ui/pages/password_dialog.h"

using namespace res::main_page;

namespace {

// The text after the last backslash of a folder path; "" when there is none.
QString FolderNameOf(const QString& path) {
  // For "Root\Inbox" this gives "Inbox"; a path with no backslash gives an empty name.
  const qsizetype slash = path.lastIndexOf(QLatin1Char('\\'));
  return slash < 0 ? QString() : path.mid(slash + 1);
}

int ItemCountOf(const RdoFolder& folder) {
  // The items collection is released as soon as its count has been read.
  RdoItems items(folder.GetItems());
  const int count = items.GetCount();
  items.ReleaseDispatch();
  return count;
}

// Both opens of the store pass this same format value.
com::Variant KeepSourceFormat() { return com::Variant::I4(PstStoreFormat::KeepSource); }

}  // namespace

CPomtrixToolsRIZIduduProjDlg::CPomtrixToolsRIZIduduProjDlg(platform::Dialog* parent)
    : WizardDialog(Template(), parent) {
  // A new main page starts with the busy flag cleared.
  theApp.SetBusy(0);
  OnClicked(kClose, [this] { OnCloseClicked(); });
  OnClicked(kNext, [this] { OnNextClicked(); });
  OnClicked(kHelpMenu, [this] { OnHelpMenuClicked(); });
  OnClicked(kBrowse, [this] { OnBrowseClicked(); });
}

CPomtrixToolsRIZIduduProjDlg::~CPomtrixToolsRIZIduduProjDlg() = default;

QString CPomtrixToolsRIZIduduProjDlg::GetPstFileSizeText(const QString& path) {
  // When the file cannot be opened, this returns empty and leaves theApp.m_nPstFileSize as it was;
  // otherwise it stores the size in bytes and returns it as decimal text.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const std::int64_t size = file.size();
  theApp.m_nPstFileSize = size;
  return QString::number(size);
}

int CPomtrixToolsRIZIduduProjDlg::CollectFolders(const RdoFolder& folder, int root) {
  // Only the top call (root == 1) records the folder itself; recursive calls pass 0, so every
  // other folder is recorded once, by its parent's loop.
  if (root == 1) {
    const QString path = folder.GetFolderPath();
    const int count = ItemCountOf(folder);
    // m_nTotalItems is a running sum across the whole walk, so the caller must zero it first, as
    // ReadStore does.
    m_nTotalItems += count;
    theApp.m_vecFolders.push_back({path, count, FolderNameOf(path)});
  }
  RdoFolders subfolders(folder.GetFolders());
  const int subfolder_count = subfolders.GetCount();
  // The subfolder collection is indexed from 1 up to its count.
  for (int i = 1; i <= subfolder_count; ++i) {
    RdoFolder sub(subfolders.GetItem(com::Variant::UI4(static_cast<std::uint32_t>(i))));
    const QString path = sub.GetFolderPath();
    const int count = ItemCountOf(sub);
    // Each subfolder is recorded before its own subfolders, parent first. A root holding Inbox (5
    // items), which holds A (2), records root, Inbox, A, and the total is the root's count plus 7.
    theApp.m_vecFolders.push_back({path, count, FolderNameOf(path)});
    m_nTotalItems += count;
    // The return value of the recursive call is ignored; its counts arrive through m_nTotalItems.
    CollectFolders(sub, 0);
    sub.ReleaseDispatch();
  }
  subfolders.ReleaseDispatch();
  return m_nTotalItems;
}

void CPomtrixToolsRIZIduduProjDlg::ReleaseSession(std::unique_ptr<RdoSession> session) {
  // The dispatch is released before COM is uninitialised, which balances com::Initialize in
  // LoadSource.
  if (session) session->ReleaseDispatch();
  session.reset();
  com::Uninitialize();
}

bool CPomtrixToolsRIZIduduProjDlg::OnInitDialog() {
  SetUpFrame();
  SetWindowIcon(platform::ResourceImage(res::kIconMain));
  SetUpHelpMenuButton(kHelpMenu);
  SetUpButton(kClose, res::kImageClose, res::kImageCloseHot,
              QStringLiteral("Close the application"));
  SetUpButton(kNext, res::kImageNext, res::kImageNextHot,
              QStringLiteral("Click next to continue the PST split process"));
  Control<platform::PushButton>(kBrowse).SetToolTip(
      QStringLiteral("Click select file button to select PST file to split."));
  // The wait text stays hidden until a load reaches the step that opens the store.
  Control<platform::StaticText>(kWaitText).Hide();
  return true;
}

void CPomtrixToolsRIZIduduProjDlg::OnHelpMenuClicked() {
  WizardDialog::OnHelpMenuClicked(kHelpMenu);
}

void CPomtrixToolsRIZIduduProjDlg::OnCloseClicked() {
  // Close is refused while a load runs.
  if (RefuseWhileBusy(theApp.IsBusy() == 1, QStringLiteral("Please wait for the running process.")))
    return;
  WizardDialog::OnCloseClicked();
}

void CPomtrixToolsRIZIduduProjDlg::OnNextClicked() {
  platform::WaitCursor wait;
  if (RefuseWhileBusy(theApp.IsBusy() == 1,
                      QStringLiteral("Please wait for the running process....")))
    return;
  const QString path = Control<platform::Edit>(kPathEdit).text();
  // Only existence is tested, as before: a folder passes and the store component refuses it.
  if (!QFileInfo::exists(path)) {
    ShowMessage(QStringLiteral("Please enter valid PST file to continue the process."));
    return;
  }
  // The size is read before the load, and an empty size text does not stop the load.
  const QString size_text = GetPstFileSizeText(path);
  const std::optional<SourceFacts> facts = LoadSource(path);
  // No page opens when the load fails; each failure has already shown its message or ended
  // quietly.
  if (facts) OpenFileInfoPage(path, size_text, *facts);
}

std::optional<CPomtrixToolsRIZIduduProjDlg::SourceFacts> CPomtrixToolsRIZIduduProjDlg::LoadSource(
    const QString& path) {
  // COM is initialised and the busy flag raised before any session call; EndLoad undoes both on
  // every way out, including the rethrow.
  com::Initialize();
  auto session = std::make_unique<RdoSession>();
  theApp.SetBusy(1);
  std::optional<SourceFacts> facts;
  try {
    facts = ReadSourceOnSession(*session, path);
  } catch (...) {
    // Only running out of memory gets here; the page must not stay busy for good.
    EndLoad(std::move(session));
    throw;
  }
  EndLoad(std::move(session));
  return facts;
}

void CPomtrixToolsRIZIduduProjDlg::EndLoad(std::unique_ptr<RdoSession> session) {
  ReleaseSession(std::move(session));
  Control<platform::StaticText>(kWaitText).Hide();
  // Clearing the flag last lets Close, Next and Browse work again.
  theApp.SetBusy(0);
}

std::optional<CPomtrixToolsRIZIduduProjDlg::SourceFacts>
CPomtrixToolsRIZIduduProjDlg::ReadSourceOnSession(RdoSession& session, const QString& path) {
  // Without the session component nothing can be read, so the load stops here.
  if (!session.CreateDispatch(contract::kSessionProgId)) {
    ShowMessage(QStringLiteral(
        "Please register \"Redemption.dll\" to continue the process.Please check the 32 bit Ms "
        "Outlook version should be installed on your system."));
    return std::nullopt;
  }
  // An empty Outlook version is taken to mean there is no usable Outlook installation.
  if (session.GetOutlookVersion().isEmpty()) {
    ShowMessage(QStringLiteral(
        "Please install MS Outlook(2000,2003,2007 or higher version) and configured it properly on "
        "your system to run application."));
    return std::nullopt;
  }
  auto& wait_text = Control<platform::StaticText>(kWaitText);
  wait_text.Show();
  wait_text.Redraw();  // the load keeps the page from repainting until it ends
  // An empty password means the store opened without one; nullopt means the open failed or was
  // cancelled, and a message was shown.
  const std::optional<QString> password = OpenSource(session, path);
  if (!password) return std::nullopt;
  SourceFacts facts;
  facts.password = *password;
  // Profiles are read before the store; a std::exception from either logs the session off and
  // drops the partial facts.
  try {
    ReadProfiles(session, facts);
    ReadStore(session, facts);
  } catch (const std::exception&) {
    // A failure while reading ends the load without a message; the user may try again.
    session.Logoff();
    return std::nullopt;
  }
  // The session is also logged off on success, before the facts are returned.
  session.Logoff();
  return facts;
}

std::optional<QString> CPomtrixToolsRIZIduduProjDlg::OpenSource(RdoSession& session,
                                                                const QString& path) {
  const com::Variant missing = com::Variant::Missing();
  try {
    // The first try passes no password, and success returns an empty one.
    session.OpenPstStore(path, KeepSourceFormat(), missing, missing, missing);
    return QString();
  } catch (const RdoDispatchException& failure) {
    // Any failure other than the password-needed status ends the load with the component's
    // message.
    if (failure.m_scError != contract::kStatusPstPasswordNeeded) {
      ShowMessage(QString::fromStdString(failure.what()));
      return std::nullopt;
    }
  }
  QString password;
  {
    CPomtrixPSTFilePasswordDlg password_dialog;
    // The dialog gets the path and the session for its own tries.
    password_dialog.SetPstFileAndSession(path, &session);
    // Anything but OK ends the load.
    if (password_dialog.DoModal() != platform::kIdOk) {
      ShowMessage(QStringLiteral("Please enter password for the PST file."));
      return std::nullopt;
    }
    password = password_dialog.GetPassword();
  }
  session.Logoff();
  try {
    // The second open passes the password as a BSTR in the fourth argument.
    session.OpenPstStore(path, KeepSourceFormat(), missing,
                         com::Variant::Bstr(password.toStdU16String()), missing);
  } catch (const RdoDispatchException& failure) {
    // The dialog takes a password also when its own try failed for another reason.
    ShowMessage(QString::fromStdString(failure.what()));
    return std::nullopt;
  }
  return password;
}

void CPomtrixToolsRIZIduduProjDlg::ReadProfiles(RdoSession& session, SourceFacts& facts) {
  // Profiles are indexed from 1 and appended in that order; the default profile's name is read
  // separately.
  RdoProfiles profiles(session.GetProfiles());
  const int count = profiles.GetCount();
  facts.default_profile = profiles.GetDefaultProfileName();
  for (int i = 1; i <= count; ++i) facts.profiles << profiles.GetItem(i);
  profiles.ReleaseDispatch();
}

void CPomtrixToolsRIZIduduProjDlg::ReadStore(RdoSession& session, SourceFacts& facts) {
  RdoStores stores(session.GetStores());
  RdoStore store(stores.GetDefaultStore());
  facts.pst_type = store.GetPstType();
  // This is zeroed here because CollectFolders adds to it.
  m_nTotalItems = 0;
  stores.ReleaseDispatch();
  RdoFolder root(store.GetRootFolder());
  store.ReleaseDispatch();
  // The folder list is cleared so that a second load replaces it rather than extending it.
  theApp.m_vecFolders.clear();
  const int total = CollectFolders(root, 1);
  root.ReleaseDispatch();
  m_nTotalItems = total;
}

void CPomtrixToolsRIZIduduProjDlg::OpenFileInfoPage(const QString& path, const QString& size_text,
                                                    const SourceFacts& facts) {
  // The page is made first and the shared fields are filled after it; the file-information page
  // reads them when its window is initialised.
  CPomtrixSingleFileInfoDlg& page = MakeNextPage(m_pNextPage);
  theApp.m_strPstPath = path;
  theApp.m_strPstSize = size_text;
  // The item count is the sum over every folder walked, root included.
  theApp.m_nTotalMails = m_nTotalItems;
  theApp.m_strPstPassword = facts.password;
  theApp.m_nPstType = facts.pst_type;
  theApp.m_strDefaultProfile = facts.default_profile;
  theApp.m_arrProfiles = facts.profiles;
  ShowNextPage(page);
}

void CPomtrixToolsRIZIduduProjDlg::OnBrowseClicked() {
  if (RefuseWhileBusy(theApp.IsBusy() == 1,
                      QStringLiteral("Please wait for the running process....")))
    return;
  // No wait cursor over the file dialog: the user works in it.
  const QString chosen = platform::AskFileToOpen(this, QStringLiteral(".PST Files (*.pst)"));
  // An empty result means no file was chosen, and the path edit keeps its text.
  if (!chosen.isEmpty()) Control<platform::Edit>(kPathEdit).SetText(chosen);
}
