// The store component opens a whole file through the wizard's wrappers and
// its folder walk counts what pffexport counts; the file is never changed.

#include "store_file_walk_test.h"

#include "store/rdo_store.h"
#include "store/rdo_stores.h"
#include "store/release_dispatch_object.h"
#include "support/file_bytes.h"
#include "support/pffexport_reading.h"
#include "support/pffinfo_reading.h"

using store_test::WalkFolders;

// The bytes are read before anything opens the file, so the check at the end can compare against
// them. pffexport's item total is the reference count.
TEST_P(StoreFileWalk, OpensAndItsFolderWalkCountsWhatPffexportCounts) {
  const auto file = GetParam().Path();
  const QString path = QString::fromStdString(file.string());
  const std::string before = testing_support::ReadFileBytes(file);
  const auto pffexport_items = testing_support::ItemTotalByPffExport(file);
  ASSERT_TRUE(pffexport_items) << "pffexport cannot read it";
  // The expected store type is 1 when pffinfo reports "32-bit" and 2 for any other answer.
  const std::int32_t pst_type = testing_support::ReadPffInfo(file).file_type == "32-bit" ? 1 : 2;
  auto session = store_test::NewSession();
  ASSERT_TRUE(session);
  ASSERT_NO_THROW(
      store_test::OpenSource(*session, path, QString::fromStdString(GetParam().password)));
  {
    // The wrappers in this scope are destroyed before Logoff and before the session is released.
    const RdoStore store(RdoStores(session->GetStores()).GetDefaultStore());
    EXPECT_EQ(store.GetPstType(), pst_type);
    const auto walked = WalkFolders(RdoFolder(store.GetRootFolder()));
    int total = 0;
    // The total counts items in every walked folder, nested ones included, and must equal
    // pffexport's total.
    for (const auto& folder : walked) total += folder.item_count;
    EXPECT_EQ(total, *pffexport_items);
    ASSERT_FALSE(walked.empty());
    // The first walked entry is the root. Its path starts with two backslashes, and every other
    // folder's path must begin with it.
    EXPECT_TRUE(walked.front().path.startsWith("\\\\")) << walked.front().path.toStdString();
    for (const auto& folder : walked) {
      SCOPED_TRACE(folder.path.toStdString());
      EXPECT_TRUE(folder.path.startsWith(walked.front().path));
      // Every recorded path leads back to its folder.
      const RdoFolder found(session->GetFolderByPath(folder.path));
      EXPECT_EQ(found.GetFolderPath(), folder.path);
    }
  }
  session->Logoff();
  EXPECT_FALSE(session->IsLoggedOn());
  ReleaseDispatchObject(std::move(session));
  // Comparing the bytes after release shows that opening, walking and logging off wrote nothing to
  // the source.
  EXPECT_EQ(testing_support::ReadFileBytes(file), before) << "the source file changed";
}
