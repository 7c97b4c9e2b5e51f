#pragma once

// Everything a split job is told when it starts: the source, the folders to
// copy and how the new files are made. Read from the pages once, at the start.

#include <QString>
#include <QStringList>

namespace engines {

struct JobOptions {
  QString source_path;
  QString source_password;       // "" when the source has none
  QStringList selected_folders;  // full folder paths, in tree order
  // How the new files are made, under the names the size page gives them.
  QString m_strOutputDir;  // the job's output folder, ending with '/'
  QString m_strPassword;   // for the new files; "" for none
  int m_nStoreFormat = 0;  // PstStoreFormat of the new files
  int m_nEncryption = 0;   // PstEncryption of the new files
  QString profile_name;    // mail profile to add the new files to; "" for none
};

}  // namespace engines
