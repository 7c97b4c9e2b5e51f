#pragma once

// The real-world corpus: PST files written by Outlook and other tools, in the
// folder PSTSPLIT_CORPUS_DIR names, or by default ../shared/samples beside the
// project. Its suite runs only where the folder is present.

#include <filesystem>
#include <vector>

#include "support/store_file.h"

namespace testing_support {

std::filesystem::path CorpusDir();

// Every .pst file of the corpus folder by name, with the password its
// README.md table gives; none when the folder is absent.
std::vector<StoreFile> CorpusFiles();

// The corpus files whose node database opens. The others are left to the
// check that compares opening with pffinfo's.
std::vector<StoreFile> OpenableCorpusFiles();

}  // namespace testing_support
