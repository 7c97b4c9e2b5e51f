#pragma once

#include <QString>
#include <QStringList>

#include "engines/job_page.h"
#include "ui/controls/label.h"
#include "ui/pages/wizard_dialog.h"

// The results dialog (template 204): the closing message of every split job,
// with the output folder as a link and the new files in the order they were
// made. A job makes it without a parent on the UI thread (its link label watches
// widgets there) and runs it modally from its worker.
class CPomtrixNewPSTFilesDlg : public WizardDialog {
 public:
  explicit CPomtrixNewPSTFilesDlg(platform::Dialog* parent = nullptr);

  // Called once, before the dialog runs.
  void SetOutputFiles(QString strFolder, const QStringList& arrFiles);
  // How the job ended: one that was stopped, ended by a failure or lost items
  // says so in the heading, in place of the success text.
  void SetOutcome(const engines::JobOutcome& outcome);

 protected:
  bool OnInitDialog() override;

 private:
  void OnPathLinkClicked();

  CLabel m_labelFolder;  // 1109
  QStringList m_arrFiles;
  QString m_strFolder;
  QString m_strHeading;  // empty for a job that ran to its end
};
