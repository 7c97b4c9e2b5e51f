#include "ui/pages/results_dialog.h"

#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/results_template.h"
#include "ui/controls/path_link.h"

namespace {
namespace ids = res::results;
}  // namespace

CPomtrixNewPSTFilesDlg::CPomtrixNewPSTFilesDlg(platform::Dialog* parent)
    : WizardDialog(ids::Template(), parent) {
  SetDraggable(false);  // moved by its title bar only
  OnClicked(ids::kOk, [this] { OnOkClicked(); });
}

void CPomtrixNewPSTFilesDlg::SetOutputFiles(QString strFolder, const QStringList& arrFiles) {
  m_strFolder = strFolder;
  m_arrFiles.append(arrFiles);
}

bool CPomtrixNewPSTFilesDlg::OnInitDialog() {
  SetUpFrame();
  SetUpPathLink(m_labelFolder, Control<platform::StaticText>(ids::kFolderLink), m_strFolder);
  OnLinkLabelClicked(window(), [this] { OnPathLinkClicked(); });

  auto& list = Control<platform::ListView>(ids::kFileList);
  list.InsertColumn(0, QStringLiteral("PST File Name"), 600);
  list.SetGridLines(true);
  constexpr QSize kSmallImage(16, 16);
  list.SetSmallImages(platform::CutImageStrip(
      platform::ResourceImage(res::kImageNewFile, kSmallImage), kSmallImage, QColor(Qt::black)));
  for (const QString& file : m_arrFiles) list.InsertItem(list.ItemCount(), file);

  SetUpButton(ids::kOk, res::kImageOk, res::kImageOk, QStringLiteral("OK"));
  return true;
}

void CPomtrixNewPSTFilesDlg::OnPathLinkClicked() { ShowPathLinkTarget(m_labelFolder); }
