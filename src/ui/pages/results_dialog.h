#pragma once

#include <QString>
#include <QStringList>

#include "ui/controls/label.h"
#include "ui/pages/wizard_dialog.h"

// The results dialog (template 204): the closing message of every split job,
// with the output folder as a link and the new files in the order they were
// made. A job builds it without a parent and runs it modally from its worker.
class CPomtrixNewPSTFilesDlg : public WizardDialog {
 public:
  explicit CPomtrixNewPSTFilesDlg(platform::Dialog* parent = nullptr);

  // Called once, before the dialog runs.
  void SetOutputFiles(QString strFolder, const QStringList& arrFiles);
  // The job was stopped: the heading says so and how many of the selected
  // folders' items (-1: not counted) were copied, in place of the success text.
  void SetStopped(int copied, int selected);

 protected:
  bool OnInitDialog() override;

 private:
  void OnPathLinkClicked();

  CLabel m_labelFolder;  // 1109
  QStringList m_arrFiles;
  QString m_strFolder;
  QString m_strStoppedHeading;  // empty for a job that ran to its end
};
