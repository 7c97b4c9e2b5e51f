// Every check the suites run on a whole fixture store, run on every file of
// the corpus: the node database, the contexts, reading every item against
// pffexport and readpst, the store component's walk, and copies in each
// format and encryption judged by pffinfo, pffexport and readpst.

#include "pst/ltp/store_file_contexts_test.h"
#include "pst/ndb/store_file_database_test.h"
#include "store/store_file_walk_test.h"
#include "support/corpus.h"
#include "tools/store_file_copy_test.h"
#include "tools/store_file_reading_test.h"

// A parameterized suite is instantiated in its own namespace. Files the engine
// cannot open go only to StoreFileOpening, which compares that with pffinfo.
namespace pst::ndb {
INSTANTIATE_TEST_SUITE_P(Corpus, StoreFileOpening,
                         ::testing::ValuesIn(testing_support::CorpusFiles()),
                         testing_support::StoreFileRowName);
INSTANTIATE_TEST_SUITE_P(Corpus, StoreFileDatabase,
                         ::testing::ValuesIn(testing_support::OpenableCorpusFiles()),
                         testing_support::StoreFileRowName);
}  // namespace pst::ndb

namespace pst::ltp {
INSTANTIATE_TEST_SUITE_P(Corpus, StoreFileContexts,
                         ::testing::ValuesIn(testing_support::OpenableCorpusFiles()),
                         testing_support::StoreFileRowName);
}  // namespace pst::ltp

namespace tools_test {
INSTANTIATE_TEST_SUITE_P(Corpus, StoreFileReading,
                         testing::ValuesIn(testing_support::OpenableCorpusFiles()),
                         testing_support::StoreFileRowName);
INSTANTIATE_TEST_SUITE_P(Corpus, StoreFileCopy,
                         testing::ValuesIn(CopyCases(testing_support::OpenableCorpusFiles())),
                         CopyCaseName);
}  // namespace tools_test

INSTANTIATE_TEST_SUITE_P(Corpus, StoreFileWalk,
                         testing::ValuesIn(testing_support::OpenableCorpusFiles()),
                         testing_support::StoreFileRowName);
