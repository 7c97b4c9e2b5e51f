#include "support/sized_source.h"

#include <string>

#include "pst/messaging/messaging.h"

namespace testing_support {
namespace {

pst::Property UnicodeText(std::uint16_t id, const std::u16string& text) {
  std::vector<std::byte> bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<std::byte>(c & 0xFF));
    bytes.push_back(static_cast<std::byte>(c >> 8));
  }
  return {(std::uint32_t{id} << 16) | 0x001F, std::move(bytes), {}};
}

pst::MessageContent Message(const std::u16string& subject, int body_bytes) {
  std::u16string body;
  for (int i = 0; i < body_bytes / 2; ++i) body.push_back(static_cast<char16_t>(u'a' + i % 26));
  pst::MessageContent message;
  message.properties = {UnicodeText(0x001A, u"IPM.Note"), UnicodeText(0x0037, subject),
                        UnicodeText(0x1000, body)};
  return message;
}

std::u16string Number(int n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

void WriteSizedSource(const std::filesystem::path& path, const std::vector<SizedFolder>& folders) {
  auto store =
      pst::Store::Create(path, {pst::Format::kUnicode, pst::Encryption::kNone, u"Sized", u""});
  for (const SizedFolder& folder : folders) {
    const pst::Nid nid = store->AddFolder(store->root_folder(), folder.name, u"IPF.Note");
    std::vector<pst::MessageContent> messages;
    for (std::size_t i = 0; i < folder.body_bytes.size(); ++i)
      messages.push_back(
          Message(folder.name + u' ' + Number(static_cast<int>(i) + 1), folder.body_bytes[i]));
    store->WriteMessages(nid, std::move(messages));
  }
  store->Flush();
}

std::map<std::u16string, std::vector<std::uint32_t>> StoredMessageSizes(
    const std::filesystem::path& path) {
  const auto store = pst::Store::Open(path);
  std::map<std::u16string, std::vector<std::uint32_t>> sizes;
  for (pst::Nid folder : store->Subfolders(store->root_folder())) {
    auto& folder_sizes = sizes[store->ReadFolder(folder).name];
    for (pst::Nid message : store->Messages(folder))
      folder_sizes.push_back(store->ReadMessageInfo(message).size);
  }
  return sizes;
}

}  // namespace testing_support
