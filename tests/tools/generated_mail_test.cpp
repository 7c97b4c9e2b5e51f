// generate_pst writes mail shaped like real mail: the benchmarks measure on it.

#include <gtest/gtest.h>

#include <algorithm>

#include "pst/messaging/messaging.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace tools_test {
namespace {

using testing_support::RunProgram;

namespace fs = std::filesystem;

// Counters gathered by Measure across the whole store; the "fewest" fields start at 1 << 30 so the
// first message lowers them, and they stay there if no message is read.
struct Shape {
  int deepest_folder = 0;
  int messages = 0;
  int fewest_properties = 1 << 30;
  int most_properties = 0;
  int fewest_named = 1 << 30;
  int most_named = 0;
  int with_formatted_body = 0;  // HTML or RTF beside the text
  int with_attachments = 0;
  int meeting_requests = 0;
  int contacts = 0;
  int folders = 0;
  int folders_with_hidden_messages = 0;  // views and settings
  int rules = 0;
};

// Walks depth first with the root at depth 0; deepest_folder counts every folder reached, even an
// empty one.
void Measure(const pst::Store& store, pst::Nid folder, int depth, Shape& shape) {
  shape.deepest_folder = std::max(shape.deepest_folder, depth);
  const auto messages = store.Messages(folder);
  for (pst::Nid nid : messages) {
    const pst::MessageContent message = store.ReadMessage(nid);
    const int count = static_cast<int>(message.properties.size());
    // Counts the message's properties that carry a name, i.e. named properties rather than fixed
    // tags.
    const int named = static_cast<int>(
        std::count_if(message.properties.begin(), message.properties.end(),
                      [](const pst::Property& property) { return property.name.has_value(); }));
    shape.fewest_properties = std::min(shape.fewest_properties, count);
    shape.most_properties = std::max(shape.most_properties, count);
    shape.fewest_named = std::min(shape.fewest_named, named);
    shape.most_named = std::max(shape.most_named, named);
    shape.with_formatted_body += std::any_of(
        message.properties.begin(), message.properties.end(), [](const pst::Property& property) {
          // 0x10130102 is PidTagHtml and 0x10090102 is PidTagRtfCompressed; the bool adds 1 when
          // either is present.
          return property.tag == 0x10130102 || property.tag == 0x10090102;
        });
    shape.with_attachments += !message.attachments.empty();
    const pst::MessageInfo info = store.ReadMessageInfo(nid);
    shape.meeting_requests += info.message_class == u"IPM.Schedule.Meeting.Request";
    shape.contacts += info.message_class == u"IPM.Contact";
    ++shape.messages;
  }
  // Only folders holding messages count toward folders, hidden messages and rules, while the
  // recursion below still visits the empty ones.
  if (!messages.empty()) {  // one the generator filled
    const auto hidden = store.AssociatedMessages(folder);
    ++shape.folders;
    // A folder counts only with at least two associated messages.
    shape.folders_with_hidden_messages += hidden.size() >= 2;
    for (pst::Nid nid : hidden)
      shape.rules += store.ReadMessageInfo(nid).message_class == u"IPM.Rule.Version2.Message";
  }
  for (pst::Nid child : store.Subfolders(folder)) Measure(store, child, depth + 1, shape);
}

fs::path Generate(const fs::path& out, const std::vector<std::string>& options) {
  std::vector<std::string> argv = {
      (fs::path(PSTSPLIT_BINARY_DIR) / "bench" / "generate_pst").string(), out.string(), "--size",
      std::to_string(12 << 20)};
  argv.insert(argv.end(), options.begin(), options.end());
  const auto result = RunProgram(argv);
  // EXPECT, not ASSERT: the path comes back even if generation failed, and the later Open then
  // reports it.
  EXPECT_EQ(result.exit_code, 0) << result.err;
  return out;
}

TEST(GeneratedMail, LooksLikeRealMail) {
  testing_support::TempDir work;
  const auto path = Generate(work.path() / "mail.pst", {"--seed", "7"});
  EXPECT_EQ(pst::CheckFile(path), std::vector<std::string>{});
  const auto store = pst::Store::Open(path);
  Shape shape;
  Measure(*store, store->root_folder(), 0, shape);
  EXPECT_EQ(shape.deepest_folder, 4);
  EXPECT_GE(shape.fewest_properties, 28);
  EXPECT_LE(shape.most_properties, 110);
  EXPECT_GE(shape.fewest_named, 3);
  EXPECT_LE(shape.most_named, 32);
  // Integer division: with 9 messages, more than 4, so at least 5 must carry HTML or RTF.
  EXPECT_GT(shape.with_formatted_body, shape.messages / 2);
  EXPECT_GT(shape.with_attachments, 0);
  EXPECT_GT(shape.meeting_requests, 0);
  EXPECT_GE(shape.contacts, 10);
  // Every filled folder must hold two or more hidden messages.
  EXPECT_EQ(shape.folders_with_hidden_messages, shape.folders);
  EXPECT_GE(shape.rules, 2);
}

TEST(GeneratedMail, SameSeedWritesSameMail) {
  testing_support::TempDir work;
  const auto first = Generate(work.path() / "a.pst", {"--seed", "3"});
  const auto second = Generate(work.path() / "b.pst", {"--seed", "3"});
  const auto a = pst::Store::Open(first);
  const auto b = pst::Store::Open(second);
  // Compares only the last top-level folder, message by message and property by property in list
  // order, so the same seed must also yield the same order.
  const auto a_messages = a->Messages(a->Subfolders(a->root_folder()).back());
  const auto b_messages = b->Messages(b->Subfolders(b->root_folder()).back());
  ASSERT_EQ(a_messages.size(), b_messages.size());
  for (std::size_t i = 0; i < a_messages.size(); ++i) {
    const auto x = a->ReadMessage(a_messages[i]);
    const auto y = b->ReadMessage(b_messages[i]);
    ASSERT_EQ(x.properties.size(), y.properties.size());
    for (std::size_t p = 0; p < x.properties.size(); ++p)
      EXPECT_EQ(x.properties[p].value, y.properties[p].value) << "message " << i;
  }
}

TEST(GeneratedMail, SimpleShapeKeepsFlatFolders) {
  testing_support::TempDir work;
  const auto path = Generate(work.path() / "simple.pst", {"--simple"});
  const auto store = pst::Store::Open(path);
  Shape shape;
  Measure(*store, store->root_folder(), 0, shape);
  // A depth of 1 means every folder sits directly under the root.
  EXPECT_EQ(shape.deepest_folder, 1);
  EXPECT_LE(shape.most_properties, 16);
}

// The benchmarks copy sources of each format and encryption.
TEST(GeneratedMail, WritesTheFormatAndEncryptionAsked) {
  struct Case {
    const char* format;
    const char* encryption;
    pst::Format expected_format;
    pst::Encryption expected_encryption;
  };
  // Three cases cover both formats and all three encryptions, not every pairing.
  const Case kCases[] = {
      {"unicode", "none", pst::Format::kUnicode, pst::Encryption::kNone},
      {"ansi", "high", pst::Format::kAnsi, pst::Encryption::kHigh},
      {"ansi", "compressible", pst::Format::kAnsi, pst::Encryption::kCompressible}};
  testing_support::TempDir work;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.format) + "/" + c.encryption);
    const auto path = Generate(work.path() / (std::string(c.format) + c.encryption + ".pst"),
                               {"--format", c.format, "--encryption", c.encryption});
    EXPECT_EQ(pst::CheckFile(path), std::vector<std::string>{});
    const auto store = pst::Store::Open(path);
    EXPECT_EQ(store->format(), c.expected_format);
    EXPECT_EQ(store->encryption(), c.expected_encryption);
  }
}

}  // namespace
}  // namespace tools_test
