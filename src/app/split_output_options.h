#pragma once

#include <QString>

// What a job's thread procedure hands its engine, by value.
struct SplitOutputOptions {
  QString strOutputDir;  // the job's output folder, ending with a backslash
  QString strPassword;   // password of the new files; "" for none
  int nStoreFormat = 0;  // PstStoreFormat of the new files (2 or 3)
  int nEncryption = 0;   // PstEncryption of the new files
};
