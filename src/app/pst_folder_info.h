#pragma once

#include <QString>

// One folder of the source store.
struct PstFolderInfo {
  QString strPath;     // full path as the store gives it, backslashes between levels
  int nItemCount = 0;  // items in the folder itself, subfolders not counted
  QString strName;     // the text after the last backslash of strPath; "" when there is none
};
