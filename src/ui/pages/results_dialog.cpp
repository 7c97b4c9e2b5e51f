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

void CPomtrixNewPSTFilesDlg::SetStopped(int copied, int selected) {
  const QString tally = selected < 0 ? QStringLiteral("%1 item(s) were copied.").arg(copied)
                                     : QStringLiteral(
                                           "%1 of the %2 item(s) in the selected folders were "
                                           "copied.")
                                           .arg(copied)
                                           .arg(selected);
  m_strStoppedHeading = QStringLiteral("The PST Split process was stopped. ") + tally +
                        QStringLiteral(
                            " The new PST file(s) made so far are saved to the "
                            "following location:");
}

bool CPomtrixNewPSTFilesDlg::OnInitDialog() {
  SetUpFrame();
  if (!m_strStoppedHeading.isEmpty())
    Control<platform::StaticText>(ids::kHeading).SetText(m_strStoppedHeading);
  SetUpPathLink(m_labelFolder, Control<platform::StaticText>(ids::kFolderLink), m_strFolder);
  OnLinkLabelClicked(window(), [this] { OnPathLinkClicked(); });

  auto& list = Control<platform::ListView>(ids::kFileList);
  list.InsertColumn(0, QStringLiteral("PST File Name"), 600);
  list.SetGridLines(true);
  for (const QString& file : m_arrFiles) list.InsertItem(list.ItemCount(), file);

  SetUpButton(ids::kOk, res::kImageOk, res::kImageOk, QStringLiteral("OK"));
  return true;
}

void CPomtrixNewPSTFilesDlg::OnPathLinkClicked() { ShowPathLinkTarget(m_labelFolder); }
