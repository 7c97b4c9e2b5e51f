#include "support/mail_store.h"

#include "pst/messaging/messaging.h"

namespace testing_support {
namespace {

constexpr std::uint16_t kMessageClass = 0x001A;
constexpr std::uint16_t kSubject = 0x0037;
constexpr std::uint16_t kSenderName = 0x0C1A;
constexpr std::uint16_t kSenderAddressType = 0x0C1E;
constexpr std::uint16_t kSenderEmailAddress = 0x0C1F;
constexpr std::uint16_t kDeliveryTime = 0x0E06;
constexpr std::uint16_t kBody = 0x1000;
constexpr std::uint32_t kUnicodeString = 0x001F;
constexpr std::uint32_t kTime = 0x0040;

// The test texts are ASCII.
std::u16string Utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

pst::Property Text(std::uint16_t id, const std::string& text) {
  std::vector<std::byte> bytes;
  for (char16_t c : Utf16(text)) {
    bytes.push_back(static_cast<std::byte>(c & 0xFF));
    bytes.push_back(static_cast<std::byte>(c >> 8));
  }
  return {(std::uint32_t{id} << 16) | kUnicodeString, std::move(bytes), {}};
}

pst::Property Time(std::uint16_t id, std::uint64_t filetime) {
  std::vector<std::byte> bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::byte>(filetime >> (8 * i)));
  return {(std::uint32_t{id} << 16) | kTime, std::move(bytes), {}};
}

pst::MessageContent Message(const TestMail& mail, std::uint64_t filetime) {
  pst::MessageContent message;
  message.properties = {Text(kMessageClass, "IPM.Note"), Text(kSubject, mail.subject),
                        Time(kDeliveryTime, filetime), Text(kBody, "Body of " + mail.subject)};
  if (!mail.sender_name.empty()) message.properties.push_back(Text(kSenderName, mail.sender_name));
  if (!mail.sender_address.empty()) {
    message.properties.push_back(Text(kSenderAddressType, "SMTP"));
    message.properties.push_back(Text(kSenderEmailAddress, mail.sender_address));
  }
  return message;
}

}  // namespace

void WriteMailStore(const std::filesystem::path& path, const std::vector<TestMailFolder>& folders) {
  pst::CreateOptions options;
  options.display_name = Utf16(kTestMailStoreName);
  auto store = pst::Store::Create(path, options);
  std::uint64_t filetime = 133'000'000'000'000'000ull;  // in 2022
  for (const TestMailFolder& folder : folders) {
    const pst::Nid nid = store->AddFolder(store->root_folder(), Utf16(folder.name), u"IPF.Note");
    std::vector<pst::MessageContent> messages;
    for (const TestMail& mail : folder.mails)
      messages.push_back(Message(mail, filetime += 10'000'000));
    store->WriteMessages(nid, std::move(messages));
  }
  store->Flush();
}

std::string TestMailFolderPath(const std::string& name) {
  return std::string("\\\\") + kTestMailStoreName + "\\" + name;
}

}  // namespace testing_support
