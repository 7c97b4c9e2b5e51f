// The structural checker finds what the messaging layer itself must hold:
// each required node, and item counts that agree with the contents tables.

#include <gtest/gtest.h>

#include "pst/ltp/ltp.h"
#include "pst/messaging/messaging.h"
#include "pst/messaging/node_io.h"
#include "pst/ndb/ndb.h"
#include "support/fixture_catalog.h"
#include "support/test_paths.h"

namespace pst {
namespace {

constexpr std::uint32_t kContentCountTag = 0x36020003;

// Each test gets a fresh Unicode store with one folder, `folder_`, which the damage tests then
// alter below the messaging layer.
class CheckerFixture : public testing::Test {
 protected:
  void SetUp() override {
    auto store = Store::Create(path(), {Format::kUnicode, Encryption::kNone, u"Checked", u""});
    folder_ = store->AddFolder(store->root_folder(), u"Inbox", u"IPF.Note");
  }
  std::filesystem::path path() const { return work_.path() / "checked.pst"; }

  // Damages the file through the lower layers, as a faulty writer would.
  template <typename Change>
  void Damage(Change&& change) {
    // Opens the file with the lower layer and commits the change, because `CheckFile` reads the
    // file again by its path.
    auto database = ndb::Database::Open(path());
    change(*database);
    database->Commit();
  }

  Nid folder_ = 0;

 private:
  testing_support::TempDir work_;
};

// Matches substrings, so tests depend only on the stable part of a report. An empty list gives
// false.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
  for (const auto& problem : problems)
    if (problem.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(CheckerFixture, NewStoreIsSound) {
  EXPECT_EQ(CheckFile(path()), std::vector<std::string>{});
}

TEST_F(CheckerFixture, ReportsItemCountDisagreeingWithContentsTable) {
  Damage([&](ndb::Database& database) {
    messaging::DatabaseNode node(database, folder_, database.GetNode(folder_).data_bid,
                                 database.GetNode(folder_).subnode_bid);
    ltp::PropertyContextBuilder folder(ltp::FileFormat::kUnicode);
    // Copies every stored property first, so that only the count differs when the node is written
    // back under its old parent.
    for (auto& value : ltp::PropertyContext(node).ReadAll()) folder.Set(std::move(value));
    // The folder's contents table still has no rows, so the checker's report of 5 against 0 is
    // what the test looks for.
    folder.Set(ltp::PropertyValue::Int32(kContentCountTag, 5));
    messaging::PutNodeContent(database, folder_, database.GetNode(folder_).parent_nid,
                              folder.Build());
  });
  EXPECT_TRUE(Mentions(CheckFile(path()), "counts 5 items but its table 0x"));
}

TEST_F(CheckerFixture, ReportsMissingRequiredNode) {
  Damage([](ndb::Database& database) { database.DeleteNode(0x61); });
  EXPECT_TRUE(Mentions(CheckFile(path()), "required node 0x61 is missing"));
}

TEST(Checker, ThrowsForFileItCannotOpen) {
  testing_support::TempDir work;
  // A file that cannot be opened makes `CheckFile` throw an `Error` rather than return a list of
  // problems.
  EXPECT_THROW(CheckFile(testing_support::WriteDamagedHeaderFixture(work.path() / "damaged.pst")),
               Error);
}

}  // namespace
}  // namespace pst
