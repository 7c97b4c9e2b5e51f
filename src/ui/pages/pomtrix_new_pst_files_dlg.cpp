/*
 * Shows the results of a split: the output folder as an underlined link and a one-column list of
 * the new PST file names. SetOutputFiles must be called before the dialog runs, because
 * OnInitDialog fills the link and the list from those fields. Clicking the link opens the folder
 * in the system file manager, and OK ends the dialog.
 */
#include "ui/pages/pomtrix_new_pst_files_dlg.h"

#include <QFont>

#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/results_template.h"

namespace {
namespace ids = res::results;
}  // namespace

CPomtrixNewPSTFilesDlg::CPomtrixNewPSTFilesDlg(platform::Dialog* parent)
    : WizardDialog(ids::Template(), parent) {
  SetDraggable(false);  // moved by its title bar only
  OnClicked(ids::kOk, [this] { OnOkClicked(); });
  OnClicked(ids::kFolderLink, [this] { OnPathLinkClicked(); });
}

// The folder is replaced, but the file names are appended, so a second call adds to the list
// instead of replacing it.
void CPomtrixNewPSTFilesDlg::SetOutputFiles(QString strFolder, const QStringList& arrFiles) {
  m_strFolder = strFolder;
  m_arrFiles.append(arrFiles);
}

bool CPomtrixNewPSTFilesDlg::OnInitDialog() {
  SetUpFrame();
  auto& label = Control<platform::StaticText>(ids::kFolderLink);
  label.SetText(m_strFolder);
  label.SetTextColor(QColor(6, 32, 153));
  label.SetLinkCursor(true);
  QFont underlined = label.font();
  underlined.setUnderline(true);
  label.SetFont(underlined);

  auto& list = Control<platform::ListView>(ids::kFileList);
  list.InsertColumn(0, QStringLiteral("PST File Name"), 600);
  list.SetGridLines(true);
  // Inserting each name at ItemCount keeps the list in the order of m_arrFiles.
  for (const QString& file : m_arrFiles) list.InsertItem(list.ItemCount(), file);

  auto& ok = Control<platform::PushButton>(ids::kOk);
  const QPixmap image = platform::ResourceImage(res::kImageOk, ok.size());
  ok.SetImages(image, image);
  ok.SetToolTip(QStringLiteral("OK"));
  return true;
}

// Opens whatever text the label holds, which is m_strFolder as set at init.
void CPomtrixNewPSTFilesDlg::OnPathLinkClicked() {
  platform::ShowFileInFileManager(Control<platform::StaticText>(ids::kFolderLink).Text());
}
