/*
 * Turns TestMailFolder lists into a FixtureStore with top-level folders and writes it through
 * WriteFixtureStore in the default Unicode format. Each mail becomes one plain message with its
 * sender, subject and body "Body of " plus subject, delivered one second after the one before.
 */
#include "support/mail_store.h"

#include "support/fixture_stores.h"

namespace testing_support {
namespace {

// The test texts are ASCII.
std::u16string Utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Only the delivery time is set, and no recipients; empty sender fields stay empty, so no sender
// properties are written for them.
FixtureMessage Message(const TestMail& mail, pst::FileTime delivered) {
  FixtureMessage message;
  message.subject = Utf16(mail.subject);
  message.body = Utf16("Body of " + mail.subject);
  message.delivery_time = delivered;
  message.sender_name = Utf16(mail.sender_name);
  message.sender_address = Utf16(mail.sender_address);
  return message;
}

}  // namespace

void WriteMailStore(const std::filesystem::path& path, const std::vector<TestMailFolder>& folders) {
  FixtureStore store;
  store.display_name = Utf16(kTestMailStoreName);
  pst::FileTime delivered = FileTimeOf(2022, 6, 1);
  for (const TestMailFolder& folder : folders) {
    FixtureFolder& written = store.folders.emplace_back();
    written.name = Utf16(folder.name);
    for (const TestMail& mail : folder.mails)
      written.messages.push_back(Message(mail, delivered += 10'000'000));  // a second apart
  }
  WriteFixtureStore(path, store);
}

std::string TestMailFolderPath(const std::string& name) {
  // The literal is two backslashes, so "Inbox" gives \\Senders\Inbox.
  return std::string("\\\\") + kTestMailStoreName + "\\" + name;
}

}  // namespace testing_support
