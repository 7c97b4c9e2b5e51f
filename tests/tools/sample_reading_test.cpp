// Reading every sample agrees with the independent readers: the folder tree,
// each folder's item count and each item's attachment count with pffexport's
// export, subjects and senders with readpst's.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "com/text.h"
#include "pst/messaging/messaging.h"
#include "sample_files.h"
#include "support/pffexport_reading.h"
#include "support/readpst_reading.h"
#include "support/row_name.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace tools_test {
namespace {

using com::ToUtf8;
using testing_support::ExportedFolder;
using testing_support::ExportedFoldersByPffExport;
using testing_support::ExportedMail;
using testing_support::MailPerFolderByReadpst;
using testing_support::RunProgram;

// Our reading of the store, keyed by folder path; a store named Personal gives paths such as
// \\Personal\Inbox. mail is a multiset, so two items with the same subject and sender are both
// kept.
struct OurView {
  std::map<std::string, ExportedFolder> folders;
  std::map<std::string, std::multiset<ExportedMail>> mail;
};

// pffexport says "Skipped item ... of type: IPM.Post" and exports none of these.
bool PffExportSkips(const std::u16string& message_class) { return message_class == u"IPM.Post"; }

// Walks depth first, giving each subfolder its parent's path plus a backslash and its name. Every
// item goes into mail, but only items pffexport exports count toward item_count and
// attachment_counts. The folder's entry is made even when it is empty, so empty folders are
// compared too.
void Collect(const pst::Store& store, pst::Nid folder, const std::string& path, OurView& view) {
  auto& exported = view.folders[path];
  const auto listed = store.Messages(folder);
  // The folder's stored item count must agree with its message listing.
  EXPECT_EQ(store.ReadFolder(folder).item_count, listed.size()) << path;
  for (pst::Nid message : listed) {
    const auto summary = store.ReadMessageInfo(message);
    view.mail[path].insert({ToUtf8(summary.subject), ToUtf8(summary.sender_name)});
    if (PffExportSkips(summary.message_class)) continue;
    ++exported.item_count;
    exported.attachment_counts.insert(
        static_cast<int>(store.ReadMessage(message).attachments.size()));
  }
  for (pst::Nid child : store.Subfolders(folder))
    Collect(store, child, path + "\\" + ToUtf8(store.ReadFolder(child).name), view);
}

class SampleReading : public testing::TestWithParam<SampleFile> {};

// The root's path is two backslashes and the display name, the same form as the exported folder
// paths looked up in ours.
TEST_P(SampleReading, MatchesPffExportAndReadpst) {
  const auto path = testing_support::SamplePath(FileName(GetParam()));
  const auto store = pst::Store::Open(path, com::FromUtf8(GetParam().password));
  OurView ours;
  const std::string store_name = ToUtf8(store->display_name());
  Collect(*store, store->root_folder(), "\\\\" + store_name, ours);

  const auto top_name = ToUtf8(store->ReadFolder(store->root_folder()).name);
  const auto exported = ExportedFoldersByPffExport(path, top_name, store_name);
  ASSERT_FALSE(exported.empty()) << "pffexport exported no folder named " << top_name;
  for (const auto& [folder, facts] : exported) {
    SCOPED_TRACE(folder);
    // Stops at a folder we lack; otherwise operator[] below would add an empty entry for it and
    // throw off the size check.
    ASSERT_TRUE(ours.folders.count(folder));
    EXPECT_EQ(ours.folders[folder].item_count, facts.item_count);
    EXPECT_EQ(ours.folders[folder].attachment_counts, facts.attachment_counts);
  }
  // Every exported folder is one of ours, so equal sizes mean both sides hold the same folders.
  EXPECT_EQ(ours.folders.size(), exported.size());

  // readpst leaves out some kinds of item, so each mail it writes must be one of ours.
  for (const auto& [folder, mails] : MailPerFolderByReadpst(path)) {
    SCOPED_TRACE(folder);
    for (const auto& mail : mails) {
      // operator[] gives an empty multiset for a folder we lack, so all of that folder's mails are
      // reported.
      auto& candidates = ours.mail[folder];
      auto found = candidates.find(mail);
      EXPECT_NE(found, candidates.end())
          << "readpst has \"" << mail.subject << "\" from \"" << mail.sender_name << "\"";
      // Erasing by iterator removes one copy only, so a mail that readpst writes twice must be in
      // ours twice.
      if (found != candidates.end()) candidates.erase(found);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleReading, testing::ValuesIn(kReadableSamples),
                         [](const auto& info) {
                           return testing_support::RowName(info.param.name);
                         });

TEST(SampleReading, RejectsDamagedHeaderWithOneClearLine) {
  const auto result = RunProgram({testing_support::ToolPath("pstdump").string(), "--summary",
                                  testing_support::SamplePath("asposenet_BAD_header_crc.pst")});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_TRUE(result.out.empty());
  ASSERT_FALSE(result.err.empty());
  // The first newline being the last character means the message is exactly one line and ends with
  // a newline.
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  EXPECT_NE(result.err.find("CRC"), std::string::npos) << result.err;
}

// When text is not null it is written as it is; otherwise the first keep_bytes bytes of a good
// sample are copied.
struct UnreadableCase {
  const char* name;
  std::size_t keep_bytes;  // of a good sample; 0 with text: write the text instead
  const char* text;
};

// Empty has a non-null empty text, so it makes a zero-byte file.
constexpr UnreadableCase kUnreadable[] = {
    {"NotPst", 0, "This is a text file, not a PST file.\n"},
    {"Empty", 0, ""},
    {"TruncatedInHeader", 300, nullptr},
    {"TruncatedAfterHeader", 20000, nullptr},
};

TEST(SampleReading, UnreadableFileGivesExitCodeTwoAndOneLine) {
  testing_support::TempDir work;
  const auto good = testing_support::SamplePath("asposepy_Outlook.pst");
  for (const auto& row : kUnreadable) {
    SCOPED_TRACE(row.name);
    const auto file = work.path() / (std::string(row.name) + ".pst");
    {
      std::ofstream out(file, std::ios::binary);
      if (row.text) {
        out << row.text;
      } else {
        std::ifstream in(good, std::ios::binary);
        // If the sample were shorter, the read would stop early and the remaining bytes would stay
        // zero; the file still gets keep_bytes bytes.
        std::string bytes(row.keep_bytes, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out << bytes;
      }
    }
    const auto result = RunProgram({testing_support::ToolPath("pstdump").string(), file.string()});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

TEST(SampleReading, RefusesProtectedStoreWithoutItsPassword) {
  const auto path = testing_support::SamplePath("pst2john_97_outlook_pass12345.pst");
  // An empty password and one missing the last character must both fail with kWrongPassword. Any
  // exception other than pst::Error escapes and fails the test.
  for (const char16_t* wrong : {u"", u"pass1234"}) {
    try {
      pst::Store::Open(path, wrong);
      ADD_FAILURE() << "opened with a wrong password";
    } catch (const pst::Error& error) {
      EXPECT_EQ(error.kind(), pst::ErrorKind::kWrongPassword);
    }
  }
  // Without --password, the tool must exit with 2 and name the password in its error text.
  const auto result =
      RunProgram({testing_support::ToolPath("pstdump").string(), "--summary", path.string()});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("password"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace tools_test
