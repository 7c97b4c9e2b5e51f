/*
 * Describes named test PST stores in memory and writes them to disk. Each builder below fills
 * FixtureStore, FixtureFolder and FixtureMessage values, and Catalog pairs every builder with its
 * name. DescribeFixture looks a name up in Catalog. WriteFixture hands the description to
 * WriteFixtureStore. FixturePath writes each name once into a temporary folder that lasts for the
 * whole program, then returns that same copy on every later call. WriteDamagedHeaderFixture writes
 * the empty Unicode store and then alters one header byte.
 */
#include "support/fixture_catalog.h"

#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

#include "support/test_paths.h"

namespace testing_support {
namespace {

using pst::Encryption;
using pst::Format;

// Bytes that look like a file of the given size; the seed keeps files apart.
std::string FileData(std::size_t size, int seed) {
  // Byte i is (i * 31 + seed * 7) mod 251, so the content depends only on size and seed and every
  // call gives the same bytes. With seed 1, byte 0 is 7 and byte 1 is 38. No byte is ever 251 or
  // higher.
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 31 + seed * 7) % 251);
  return data;
}

// Numbered(u"part", 3) gives u"part3". The digits are plain ASCII, so widening each char gives the
// same digits as UTF-16.
std::u16string Numbered(std::u16string_view stem, int number) {
  const std::string digits = std::to_string(number);
  return std::u16string(stem) + std::u16string(digits.begin(), digits.end());
}

// PS_PUBLIC_STRINGS {00020329-0000-0000-C000-000000000046} as stored.
constexpr std::array<std::byte, 16> kPublicStrings = {
    std::byte{0x29}, std::byte{0x03}, std::byte{0x02}, std::byte{0},   std::byte{0}, std::byte{0},
    std::byte{0},    std::byte{0},    std::byte{0xC0}, std::byte{0},   std::byte{0}, std::byte{0},
    std::byte{0},    std::byte{0},    std::byte{0},    std::byte{0x46}};

// One fixed time shared by most items, so every written fixture has the same contents on every
// run.
const pst::FileTime kSomeDay = FileTimeOf(2024, 3, 5, 9, 30);

// Only the format is set; every other field keeps the FixtureStore defaults.
FixtureStore Empty(Format format) {
  FixtureStore store;
  store.format = format;
  return store;
}

FixtureStore EmptyAnsiWithFolders() {
  // The four plain folders take the default container class; only Contacts is given IPF.Contact.
  FixtureStore store = Empty(Format::kAnsi);
  for (const char16_t* name : {u"Inbox", u"Outbox", u"Sent Items", u"Drafts"})
    store.folders.push_back({.name = name});
  store.folders.push_back({.name = u"Contacts", .container_class = u"IPF.Contact"});
  return store;
}

FixtureStore Protected(Format format) {
  FixtureStore store = Empty(format);
  store.password = u"test";
  store.folders = {{.name = u"Inbox", .messages = {Mail(u"Locked away", kSomeDay)}}};
  return store;
}

// Mail with a few attachments each, in one encryption, behind a password.
FixtureStore Encrypted(Encryption encryption) {
  // The format is left at the FixtureStore default, so the three encryption fixtures differ only
  // in encryption.
  FixtureStore store;
  store.encryption = encryption;
  store.password = u"quickquick";
  FixtureFolder inbox{.name = u"Inbox", .messages = NumberedMails(4, u"Encrypted", kSomeDay)};
  // Message i gets i + 1 attachments, and attachment a is 3000 + 500a bytes. The four messages
  // therefore hold 1 + 2 + 3 + 4 = 10 attachments, sized from 3000 to 4500 bytes.
  for (std::size_t i = 0; i < inbox.messages.size(); ++i)
    for (int a = 0; a <= static_cast<int>(i); ++a)
      inbox.messages[i].attachments.push_back(
          {.file_name = Numbered(u"part", a) + u".bin", .data = FileData(3000 + 500 * a, a)});
  store.folders = {std::move(inbox),
                   {.name = u"Deleted Items", .messages = NumberedMails(3, u"Deleted", kSomeDay)}};
  return store;
}

// Many folders, some nested, and one body long enough to span several blocks.
FixtureStore AnsiManyFolders() {
  FixtureStore store = Empty(Format::kAnsi);
  store.password = u"pass12345";
  // Folder f holds 3f messages and one subfolder with f messages. Over f = 1..6 that is 63 + 21 =
  // 84 items in 12 folders.
  for (int f = 1; f <= 6; ++f) {
    FixtureFolder folder{.name = Numbered(u"Folder ", f),
                         .messages = NumberedMails(f * 3, Numbered(u"Note ", f), kSomeDay)};
    folder.subfolders.push_back(
        {.name = Numbered(u"Sub ", f), .messages = NumberedMails(f, u"Nested", kSomeDay)});
    store.folders.push_back(std::move(folder));
  }
  // 30,000 UTF-16 units, which is 60,000 bytes, in the first message of Folder 1.
  store.folders.front().messages.front().body = std::u16string(30000, u'x');
  return store;
}

FixtureStore ProtectedWithAttachments() {
  FixtureStore store;
  store.password = u"123456";
  FixtureMessage mail = Mail(u"Eleven attachments", kSomeDay);
  // Attachment a is 700a bytes and is seeded with a, so the files run from document1.txt at 700
  // bytes to document11.txt at 7700 bytes.
  for (int a = 1; a <= 11; ++a)
    mail.attachments.push_back(
        {.file_name = Numbered(u"document", a) + u".txt", .data = FileData(700 * a, a)});
  store.folders = {{.name = u"Inbox", .messages = {std::move(mail)}}};
  return store;
}

// A folder's hidden message as Outlook keeps a view or a setting: a class, a
// name and a blob of its own layout.
FixtureMessage Hidden(std::u16string message_class, std::u16string_view name,
                      std::uint32_t blob_tag, std::size_t blob_size) {
  // The blob is seeded with its own size, so blobs of different sizes get different bytes. It is
  // stored under the given tag among other_properties, untouched.
  FixtureMessage hidden{.message_class = std::move(message_class), .subject = std::u16string(name)};
  const std::string data = FileData(blob_size, static_cast<int>(blob_size));
  const auto* bytes = reinterpret_cast<const std::byte*>(data.data());
  pst::Property blob;
  blob.tag = blob_tag;
  blob.value.assign(bytes, bytes + data.size());
  hidden.other_properties.push_back(std::move(blob));
  return hidden;
}

// The mailbox's one person, who sent every item.
constexpr char16_t kMailboxOwner[] = u"Saqib Razzaq";
constexpr char16_t kMailboxAddress[] = u"saqib.razzaq@xp.local";

// The owner is both the sender and the only recipient of each of these mails.
FixtureMessage MailboxMail(std::u16string_view subject, pst::FileTime delivered) {
  FixtureMessage mail = Mail(subject, delivered);
  mail.sender_name = kMailboxOwner;
  mail.sender_address = kMailboxAddress;
  mail.recipients = {{kMailboxOwner, kMailboxAddress}};
  return mail;
}

pst::FileTime On21June2011(int hour, int minute, int second) {
  return FileTimeOf(2011, 6, 21, hour, minute, second);
}

// The five messages the mailbox holds in both Inbox and Sent Items, oldest first.
std::vector<FixtureMessage> MailboxMails(const int (&delivered)[5][3]) {
  // Row i of `delivered` holds the hour, minute and second for subject i.
  const char16_t* subjects[] = {u"message 1", u"check sent date of this message",
                                u"this message contains embedded MSG", u"HTML body",
                                u"Multiple attachments"};
  std::vector<FixtureMessage> mails;
  for (int i = 0; i < 5; ++i) {
    const auto time = On21June2011(delivered[i][0], delivered[i][1], delivered[i][2]);
    mails.push_back(MailboxMail(subjects[i], time));
  }
  // One shared_ptr is used for both attachments of mails[2], so both attachments refer to the same
  // embedded message object.
  auto embedded =
      std::make_shared<FixtureMessage>(MailboxMail(u"message 1", On21June2011(23, 46, 39)));
  mails[2].attachments = {{.embedded = embedded}, {.embedded = embedded}};
  mails[3].html_body = "<html><body>";
  for (int a = 1; a <= 12; ++a) {
    const std::u16string id = Numbered(u"image", a);
    // Each <img> points at cid:imageN, which matches the content_id imageN set just below. All 12
    // PNG attachments of mails[3] are therefore referenced from its HTML body.
    mails[3].html_body += "<img src=\"cid:image" + std::to_string(a) + "\">";
    mails[3].attachments.push_back(
        {.file_name = id + u".png", .data = FileData(15000, a), .content_id = id});
  }
  mails[3].html_body += "</body></html>";
  // mails[4] gets a short text file and two larger binary files of 71,000 and 28,000 bytes.
  mails[4].attachments = {{.file_name = u"text file.txt", .data = "plain text\r\n"},
                          {.file_name = u"Sunset.jpg", .data = FileData(71000, 1)},
                          {.file_name = u"Blue hills.jpg", .data = FileData(28000, 2)}};
  return mails;
}

FixtureStore Mailbox() {
  constexpr int kInboxTimes[5][3] = {
      {23, 46, 39}, {23, 47, 23}, {23, 48, 10}, {23, 49, 22}, {23, 51, 7}};
  constexpr int kSentTimes[5][3] = {
      {23, 47, 0}, {23, 47, 0}, {23, 48, 0}, {23, 49, 0}, {23, 51, 0}};
  FixtureFolder inbox{.name = u"Inbox", .messages = MailboxMails(kInboxTimes)};
  const auto second = On21June2011(23, 47, 1);
  // Placing "message 2" at index 1 keeps the Inbox in time order. The Inbox then holds six
  // messages and Sent Items five.
  inbox.messages.insert(inbox.messages.begin() + 1, MailboxMail(u"message 2", second));
  inbox.subfolders = {{.name = u"SubInbox"}};
  // PidTagViewDescriptorBinary; PidTagRoamingDictionary.
  inbox.hidden_messages = {
      Hidden(u"IPM.Microsoft.FolderDesign.NamedView", u"Messages", 0x70010102, 300),
      Hidden(u"IPM.Configuration.MailTips", u"", 0x7C070102, 6000)};
  FixtureFolder sent{.name = u"Sent Items", .messages = MailboxMails(kSentTimes)};
  FixtureMessage contact = Contact(kMailboxOwner, kMailboxAddress);
  FixtureMessage appointment = Appointment(u"Weekly meeting", On21June2011(23, 54, 43));
  // The contact and the appointment are given the same sender as every mail in the mailbox.
  for (auto* item : {&contact, &appointment}) {
    item->sender_name = kMailboxOwner;
    item->sender_address = kMailboxAddress;
  }
  // The chained assignment gives each item the same delivery and submit time.
  contact.delivery_time = contact.submit_time = On21June2011(23, 53, 13);
  appointment.delivery_time = appointment.submit_time = On21June2011(23, 54, 43);

  FixtureStore store;
  store.display_name = u"Outlook";
  // Six top-level folders. Only Inbox and Calendar carry hidden messages, and only Inbox has a
  // subfolder.
  store.folders = {
      std::move(inbox),
      std::move(sent),
      {.name = u"Contacts", .container_class = u"IPF.Contact", .messages = {contact}},
      {.name = u"Calendar",
       .container_class = u"IPF.Appointment",
       .messages = {appointment},
       .hidden_messages = {Hidden(u"IPM.Configuration.Calendar", u"", 0x7C070102, 900)}},
      {.name = u"Drafts"},
      {.name = u"Tasks", .container_class = u"IPF.Task"}};
  return store;
}

// Every third person (3, 6, 9, …) gets recipient type 2; the rest get 1.
std::vector<FixtureRecipient> People(int count) {
  std::vector<FixtureRecipient> people;
  for (int i = 1; i <= count; ++i)
    people.push_back(
        {Numbered(u"Person ", i), Numbered(u"person", i) + u"@example.com", i % 3 == 0 ? 2 : 1});
  return people;
}

FixtureStore ContactsAndList() {
  FixtureFolder contacts{.name = u"Contacts", .container_class = u"IPF.Contact"};
  // Twelve contacts, then one list naming all twelve, so the folder holds 13 items.
  const auto people = People(12);
  for (const auto& person : people)
    contacts.messages.push_back(Contact(person.name, person.address));
  contacts.messages.push_back(DistributionList(u"Everyone", people));
  FixtureStore store;
  store.folders = {std::move(contacts)};
  return store;
}

// Starts from an ordinary mail and replaces only its message class.
FixtureMessage OfClass(std::u16string message_class, std::u16string_view subject) {
  FixtureMessage item = Mail(subject, kSomeDay);
  item.message_class = std::move(message_class);
  return item;
}

// Five folders, each holding items of the class matching its container class; Contacts also holds
// a distribution list of three people.
FixtureStore EveryKind() {
  FixtureStore store;
  store.folders = {{.name = u"Inbox", .messages = {Mail(u"A message", kSomeDay)}},
                   {.name = u"Calendar",
                    .container_class = u"IPF.Appointment",
                    .messages = {Appointment(u"A meeting", kSomeDay)}},
                   {.name = u"Contacts",
                    .container_class = u"IPF.Contact",
                    .messages = {Contact(u"Casey Contact", u"casey@example.com"),
                                 DistributionList(u"Team", People(3))}},
                   {.name = u"Tasks",
                    .container_class = u"IPF.Task",
                    .messages = {OfClass(u"IPM.Task", u"A task")}},
                   {.name = u"Journal",
                    .container_class = u"IPF.Journal",
                    .messages = {OfClass(u"IPM.Activity", u"A journal entry")}}};
  return store;
}

// Puts the single message in an Inbox that is the store's only folder.
FixtureStore OneMessage(FixtureMessage message) {
  FixtureStore store;
  store.folders = {{.name = u"Inbox", .messages = {std::move(message)}}};
  return store;
}

FixtureStore ManyRecipients() {
  FixtureMessage mail = Mail(u"Two hundred recipients", kSomeDay);
  // Of the 200 recipients, the 66 multiples of 3 get type 2.
  mail.recipients = People(200);
  return OneMessage(std::move(mail));
}

FixtureStore AttachAndInline() {
  FixtureMessage mail = Mail(u"Attached and inline", kSomeDay);
  // The img source cid:logo@example matches the content_id of logo.png below, so that attachment
  // is inline and report.txt is not.
  mail.html_body = "<html><body><p>Logo:</p><img src=\"cid:logo@example\"></body></html>";
  mail.attachments = {
      {.file_name = u"report.txt", .data = "The report.\r\n"},
      {.file_name = u"logo.png", .data = FileData(2000, 9), .content_id = u"logo@example"}};
  return OneMessage(std::move(mail));
}

FixtureStore EmbeddedMessage() {
  // Three levels deep: the outer mail attaches middle, middle attaches inner, and inner carries
  // deep.txt. The outer mail also has a plain file beside the embedded one.
  auto inner = std::make_shared<FixtureMessage>(Mail(u"Innermost", kSomeDay));
  inner->attachments = {{.file_name = u"deep.txt", .data = "at the bottom"}};
  auto middle = std::make_shared<FixtureMessage>(Mail(u"Forwarded", kSomeDay));
  middle->attachments = {{.embedded = inner}};
  FixtureMessage outer = Mail(u"Message in a message", kSomeDay);
  outer.attachments = {{.embedded = middle}, {.file_name = u"note.txt", .data = "beside it"}};
  outer.named_properties = {{StringName(kPublicStrings, u"Thread"), u"forwarded twice"}};
  return OneMessage(std::move(outer));
}

FixtureStore NamedProperties() {
  FixtureMessage mail = Mail(u"Named properties", kSomeDay);
  mail.named_properties = {{StringName(kPublicStrings, u"Project"), u"Apollo"},
                           {StringName(kPublicStrings, u"Keywords-Extra"), u"one two"},
                           {NumberedName(kPublicStrings, 0x9001), u"numbered"}};
  return OneMessage(std::move(mail));
}

FixtureStore AnsiAppointment() {
  FixtureStore store = Empty(Format::kAnsi);
  store.folders = {{.name = u"Calendar",
                    .container_class = u"IPF.Appointment",
                    .messages = {Appointment(u"Dentist", kSomeDay)}}};
  return store;
}

using Describe = std::function<FixtureStore()>;

// Built on the first call and kept for the rest of the program. Its order is the order
// FixtureNames returns.
const std::vector<std::pair<std::string, Describe>>& Catalog() {
  static const std::vector<std::pair<std::string, Describe>> catalog = {
      {"empty_unicode", [] { return Empty(Format::kUnicode); }},
      {"empty_ansi", EmptyAnsiWithFolders},
      {"protected_unicode", [] { return Protected(Format::kUnicode); }},
      {"protected_ansi", [] { return Protected(Format::kAnsi); }},
      {"no_encryption", [] { return Encrypted(Encryption::kNone); }},
      {"compressible_encryption", [] { return Encrypted(Encryption::kCompressible); }},
      {"high_encryption", [] { return Encrypted(Encryption::kHigh); }},
      {"ansi_many_folders", AnsiManyFolders},
      {"protected_attachments", ProtectedWithAttachments},
      {kMailbox, Mailbox},
      {"contacts_and_list", ContactsAndList},
      {"every_kind", EveryKind},
      {"many_recipients", ManyRecipients},
      {"attach_and_inline", AttachAndInline},
      {"embedded_message", EmbeddedMessage},
      {"named_properties", NamedProperties},
      {"ansi_appointment", AnsiAppointment},
  };
  return catalog;
}

}  // namespace

// A linear search by exact name. A name that is not in the catalog throws std::invalid_argument.
FixtureStore DescribeFixture(std::string_view name) {
  for (const auto& [known, describe] : Catalog())
    if (known == name) return describe();
  throw std::invalid_argument("no fixture store named " + std::string(name));
}

const std::vector<std::string>& FixtureNames() {
  // Copied once from Catalog's names, keeping their order.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& entry : Catalog()) all.push_back(entry.first);
    return all;
  }();
  return names;
}

std::filesystem::path FixturePath(std::string_view name) {
  static TempDir folder;  // lives until the test program ends
  static std::map<std::string, std::filesystem::path, std::less<>> written;
  // A name already written returns its first copy without writing again. std::less<> lets the
  // string_view key be looked up without building a std::string.
  if (const auto found = written.find(name); found != written.end()) return found->second;
  const auto path = WriteFixture(name, folder.path() / (std::string(name) + ".pst"));
  // Only the owner's write permission is removed from the shared copy; the rest of its permissions
  // stay as written.
  std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  written.emplace(std::string(name), path);
  return path;
}

std::filesystem::path WriteFixture(std::string_view name, const std::filesystem::path& path) {
  WriteFixtureStore(path, DescribeFixture(name));
  return path;
}

std::filesystem::path WriteDamagedHeaderFixture(const std::filesystem::path& path) {
  constexpr std::streamoff kReserved1 = 16;  // HEADER dwReserved1, inside the partial CRC
  // Writes a fresh empty_unicode store, then changes one byte in place. The file is opened for
  // both reading and writing, so it is not truncated.
  WriteFixture("empty_unicode", path);
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekg(kReserved1);
  // XOR with a nonzero value always changes the byte, so the header no longer matches its partial
  // CRC.
  const char byte = static_cast<char>(file.get() ^ 0x5A);
  // get() moved the position past the byte, so the position is set back before put() overwrites
  // that same byte.
  file.seekp(kReserved1);
  file.put(byte);
  return path;
}

}  // namespace testing_support
