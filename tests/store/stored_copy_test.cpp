// An item copied through the store component into a file of its source's
// format and encryption takes its attachment's blocks as they are stored:
// the copy's block keeps even the bytes between its data and its trailer,
// which a block written anew has as zeros.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "component_session.h"
#include "pst/messaging/messaging.h"
#include "store/rdo_folders.h"
#include "store/rdo_items.h"
#include "store/rdo_message.h"
#include "store/release_dispatch_object.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

namespace {

using com::Variant;

QString Path(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// 10,000 bytes: a full block, then 1,824 bytes followed by 16 bytes of padding.
std::vector<std::byte> AttachmentData() {
  std::vector<std::byte> bytes(10'000);
  std::uint32_t state = 12345;
  for (std::byte& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = std::byte(state >> 24);
  }
  return bytes;
}
constexpr std::size_t kPadding = 16;
constexpr char kMark = '\xA5';

std::string AsText(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Where the attachment's last block ends its data in a file stored unencoded.
std::size_t DataEnd(const std::string& file) {
  const auto data = AttachmentData();
  const std::string tail = AsText(std::span(data).last(200));
  const auto at = file.find(tail);
  return at == std::string::npos ? std::string::npos : at + tail.size();
}

// A source holding one item with the attachment in Deleted Items, the padding
// of the attachment's last block marked.
void WriteSource(const std::filesystem::path& path) {
  {
    auto store =
        pst::Store::Create(path, {pst::Format::kUnicode, pst::Encryption::kNone, u"Source", u""});
    pst::Nid deleted_items = 0;
    for (pst::Nid folder : store->Subfolders(store->root_folder()))
      if (store->ReadFolder(folder).name == u"Deleted Items") deleted_items = folder;
    pst::MessageContent message;
    message.properties = {{0x001A001F, {}, {}}};
    for (char16_t c : std::u16string(u"IPM.Note"))
      for (int shift : {0, 8}) message.properties[0].value.push_back(std::byte(c >> shift));
    pst::AttachmentContent attachment;
    attachment.properties = {{0x37050003, {std::byte{1}, {}, {}, {}}, {}},
                             {0x37010102, AttachmentData(), {}}};
    message.attachments.push_back(std::move(attachment));
    std::vector<pst::MessageContent> messages;
    messages.push_back(std::move(message));
    store->WriteMessages(deleted_items, std::move(messages));
    store->Publish();
  }
  std::string file = testing_support::ReadFileBytes(path);
  const std::size_t end = DataEnd(file);
  ASSERT_NE(end, std::string::npos);
  ASSERT_EQ(file.substr(end, kPadding), std::string(kPadding, '\0'));
  file.replace(end, kPadding, std::string(kPadding, kMark));
  std::ofstream(path, std::ios::binary) << file;
}

TEST(ComponentCopy, TakesTheAttachmentBlocksAsStored) {
  store_test::ComponentThread thread;
  testing_support::TempDir dir;
  const auto source_path = dir.path() / "source.pst";
  ASSERT_NO_FATAL_FAILURE(WriteSource(source_path));
  const auto target_path = dir.path() / "copy.pst";
  {
    auto source = store_test::NewSession();
    store_test::OpenSource(*source, Path(source_path));
    auto target = store_test::NewSession();
    // Unicode, no encryption: the source's own kind.
    target->OpenPstStore(Path(target_path), Variant::I4(2), Variant::Bstr(u"COPY"),
                         Variant::Missing(), Variant::I4(0));
    {
      const RdoItems target_items(store_test::RootFolder(*target).GetItems());
      const RdoFolders source_folders(store_test::RootFolder(*source).GetFolders());
      const RdoItems source_items(
          RdoFolder(source_folders.GetItem(Variant::Bstr(u"Deleted Items"))).GetItems());
      ASSERT_EQ(source_items.GetCount(), 1);
      const RdoMessage item(source_items.GetItem(Variant::UI4(1)));
      const RdoMessage copy(target_items.Add(Variant::Bstr(u"IPM.Note")));
      item.CopyTo(Variant::Object(copy.dispatch()));
      copy.Save();
    }
    target->Logoff();
    source->Logoff();
    ReleaseDispatchObject(std::move(target));
    ReleaseDispatchObject(std::move(source));
  }
  EXPECT_EQ(pst::CheckFile(target_path), std::vector<std::string>{});
  const std::string copy = testing_support::ReadFileBytes(target_path);
  const std::size_t end = DataEnd(copy);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(copy.substr(end, kPadding), std::string(kPadding, kMark));

  const auto store = pst::Store::Open(target_path);
  const auto messages = store->Messages(store->root_folder());
  ASSERT_EQ(messages.size(), 1u);
  const auto content = store->ReadMessage(messages.front());
  ASSERT_EQ(content.attachments.size(), 1u);
  const auto& properties = content.attachments[0].properties;
  const auto data = std::find_if(properties.begin(), properties.end(),
                                 [](const pst::Property& p) { return p.tag == 0x37010102; });
  ASSERT_NE(data, properties.end());
  EXPECT_TRUE(data->value == AttachmentData());
}

}  // namespace
