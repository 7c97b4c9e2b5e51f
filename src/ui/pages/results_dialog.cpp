/*
 * Fills and shows the results dialog of a split job. SetOutputFiles and SetOutcome store the
 * folder, the file list and a heading; OnInitDialog reads them, so both must be called before the
 * dialog initialises. The heading changes only for an outcome that is not complete. The file names
 * go into a one-column list with grid lines, in the order given, and the folder becomes a
 * clickable path label.
 */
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
  // The files are appended, so a second call would add its files after those of the first.
  m_arrFiles.append(arrFiles);
}

void CPomtrixNewPSTFilesDlg::SetOutcome(const engines::JobOutcome& outcome) {
  // A complete job leaves m_strHeading empty, so OnInitDialog keeps the template's own heading.
  if (outcome.complete()) return;
  // A negative selected count gives only the copied count; for example, copied 40 with selected 50
  // gives "40 of the 50 item(s) in the selected folders were copied."
  const QString copied =
      outcome.selected < 0
          ? QStringLiteral("%1 item(s) were copied.").arg(outcome.copied)
          : QStringLiteral("%1 of the %2 item(s) in the selected folders were copied.")
                .arg(outcome.copied)
                .arg(outcome.selected);
  QString how = QStringLiteral("The PST Split process was stopped. ") + copied;
  // Failure is checked before stop; an incomplete outcome that neither failed nor was stopped
  // reports outcome.lost instead.
  if (outcome.failed)
    how = QStringLiteral(
              "The PST Split process ended early: a new PST file could not be "
              "made. ") +
          copied;
  else if (!outcome.stopped)
    how = QStringLiteral("The PST Split process has ended, but %1 item(s) could not be copied.")
              .arg(outcome.lost);
  m_strHeading =
      how + QStringLiteral(" The new PST file(s) made are saved to the following location:");
}

bool CPomtrixNewPSTFilesDlg::OnInitDialog() {
  SetUpFrame();
  if (!m_strHeading.isEmpty()) Control<platform::StaticText>(ids::kHeading).SetText(m_strHeading);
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
