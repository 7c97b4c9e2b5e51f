/*
 * Builds an unencrypted fixture store whose folders hold messages with bodies of chosen lengths.
 * It then reads back the size the store records for each message, so a test can set the planned
 * lengths beside the sizes the split sees.
 */
#include "support/sized_source.h"

#include <string>

#include "pst/messaging/messaging.h"
#include "support/fixture_stores.h"

namespace testing_support {
namespace {

FixtureMessage Message(const std::u16string& subject, int body_bytes) {
  FixtureMessage message;
  message.subject = subject;
  // Bodies are UTF-16 at two bytes per character, so body_bytes/2 characters cycling a..z are
  // written: 7 bytes gives "abc", and an odd count loses its last byte.
  for (int i = 0; i < body_bytes / 2; ++i)
    message.body.push_back(static_cast<char16_t>(u'a' + i % 26));
  return message;
}

// Widens each ASCII digit to char16_t, so 12 becomes u"12".
std::u16string Number(int n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

void WriteSizedSource(const std::filesystem::path& path, const std::vector<SizedFolder>& folders) {
  FixtureStore store;
  store.encryption = pst::Encryption::kNone;
  store.display_name = u"Sized";
  for (const SizedFolder& folder : folders) {
    FixtureFolder& written = store.folders.emplace_back();
    written.name = folder.name;
    // Subjects count from 1: the second message of folder u"Inbox" is u"Inbox 2".
    for (std::size_t i = 0; i < folder.body_bytes.size(); ++i)
      written.messages.push_back(
          Message(folder.name + u' ' + Number(static_cast<int>(i) + 1), folder.body_bytes[i]));
  }
  WriteFixtureStore(path, store);
}

std::map<std::u16string, std::vector<std::uint32_t>> StoredMessageSizes(
    const std::filesystem::path& path) {
  const auto store = pst::Store::Open(path);
  std::map<std::u16string, std::vector<std::uint32_t>> sizes;
  // Only the direct subfolders of root_folder() are read; folders with the same name append to one
  // shared vector.
  for (pst::Nid folder : store->Subfolders(store->root_folder())) {
    auto& folder_sizes = sizes[store->ReadFolder(folder).name];
    for (pst::Nid message : store->Messages(folder))
      folder_sizes.push_back(store->ReadMessageInfo(message).size);
  }
  return sizes;
}

}  // namespace testing_support
