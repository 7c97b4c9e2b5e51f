/*
 * Turns a FixtureStore description into a PST file through the engine's store API.
 * WriteFixtureStore creates the store, then WriteFolder walks the described folders depth-first,
 * filling a folder the new store already has when a top-level name matches it and adding a folder
 * otherwise. Each message passes through ContentBuilder, which turns a FixtureMessage into a
 * property list, recipient rows and attachments, recursing for attached messages; PropertyWriter
 * picks the string encoding from the store's format. The public helpers below only fill
 * descriptions, and nothing reaches disk until WriteFixtureStore ends with Flush.
 */
#include "support/fixture_stores.h"

#include <chrono>

#include "pst/ltp/ltp.h"

namespace testing_support {
namespace {

using pst::ltp::MakeTag;
using pst::ltp::PropertyValue;
using pst::ltp::PropType;

// Property ids, named after their PidTag names ([MS-OXPROPS]).
namespace id {
constexpr std::uint16_t kMessageClass = 0x001A;
constexpr std::uint16_t kSubject = 0x0037;
constexpr std::uint16_t kClientSubmitTime = 0x0039;
constexpr std::uint16_t kSentRepresentingName = 0x0042;
constexpr std::uint16_t kSentRepresentingAddressType = 0x0064;
constexpr std::uint16_t kSentRepresentingEmailAddress = 0x0065;
constexpr std::uint16_t kRecipientType = 0x0C15;
constexpr std::uint16_t kSenderName = 0x0C1A;
constexpr std::uint16_t kSenderAddressType = 0x0C1E;
constexpr std::uint16_t kSenderEmailAddress = 0x0C1F;
constexpr std::uint16_t kMessageDeliveryTime = 0x0E06;
constexpr std::uint16_t kMessageFlags = 0x0E07;
constexpr std::uint16_t kAttachSize = 0x0E20;
constexpr std::uint16_t kBody = 0x1000;
constexpr std::uint16_t kHtml = 0x1013;
constexpr std::uint16_t kDisplayName = 0x3001;
constexpr std::uint16_t kAddressType = 0x3002;
constexpr std::uint16_t kEmailAddress = 0x3003;
constexpr std::uint16_t kCreationTime = 0x3007;
constexpr std::uint16_t kLastModificationTime = 0x3008;
constexpr std::uint16_t kAttachDataBinary = 0x3701;
constexpr std::uint16_t kAttachFilename = 0x3704;
constexpr std::uint16_t kAttachMethod = 0x3705;
constexpr std::uint16_t kAttachLongFilename = 0x3707;
constexpr std::uint16_t kRenderingPosition = 0x370B;
constexpr std::uint16_t kAttachContentId = 0x3712;
constexpr std::uint16_t kAttachFlags = 0x3714;
constexpr std::uint16_t kSmtpAddress = 0x39FE;
constexpr std::uint16_t kGivenName = 0x3A06;
constexpr std::uint16_t kSurname = 0x3A11;
constexpr std::uint16_t kSenderSmtpAddress = 0x5D01;
}  // namespace id

// PidTagMessageFlags read 0x1 and has-attachments 0x10, [MS-OXCMSG] 2.2.1.6.
constexpr std::int32_t kFlagRead = 0x1;
constexpr std::int32_t kFlagHasAttach = 0x10;
// PidTagAttachMethod, [MS-OXCMSG] 2.2.2.9: by value, an attached message.
constexpr std::int32_t kAttachByValue = 1;
// Used together with an embedded MessageContent; a by-value attachment instead carries its bytes
// in PidTagAttachDataBinary.
constexpr std::int32_t kAttachEmbeddedMessage = 5;
// PidTagAttachFlags: rendered in the HTML body, [MS-OXCMSG] 2.2.2.18.
constexpr std::int32_t kAttachRenderedInBody = 0x4;

// Property sets of the named properties written here, {000620xx-0000-0000-C000-
// 000000000046}, as stored (the first three fields little-endian).
constexpr pst::ltp::Guid OutlookSet(std::uint8_t low_byte) {
  // The first field is stored little-endian, so low_byte comes first: OutlookSet(0x04) stores 04
  // 20 06 00, which is {00062004-0000-0000-C000-000000000046}.
  return {std::byte{low_byte}, std::byte{0x20}, std::byte{0x06}, std::byte{0},
          std::byte{0},        std::byte{0},    std::byte{0},    std::byte{0},
          std::byte{0xC0},     std::byte{0},    std::byte{0},    std::byte{0},
          std::byte{0},        std::byte{0},    std::byte{0},    std::byte{0x46}};
}
constexpr pst::ltp::Guid kAddressSet = OutlookSet(0x04);      // PSETID_Address
constexpr pst::ltp::Guid kAppointmentSet = OutlookSet(0x02);  // PSETID_Appointment

// PidLid ids of those sets, [MS-OXPROPS].
constexpr std::uint32_t kLidEmail1DisplayName = 0x8080;
constexpr std::uint32_t kLidEmail1AddressType = 0x8082;
constexpr std::uint32_t kLidEmail1EmailAddress = 0x8083;
constexpr std::uint32_t kLidDistributionListName = 0x8053;
constexpr std::uint32_t kLidDistributionListOneOffMembers = 0x8054;
constexpr std::uint32_t kLidDistributionListMembers = 0x8055;
// Appointment writes both as Time values in kAppointmentSet, the end always one kHour after the
// start.
constexpr std::uint32_t kLidAppointmentStartWhole = 0x820D;
constexpr std::uint32_t kLidAppointmentEndWhole = 0x820E;

// An hour in FILETIME ticks.
constexpr pst::FileTime kHour = 36'000'000'000;

// Strings as the format stores them: UTF-16 in Unicode files, 8-bit (Latin-1
// here) in ANSI files, as Outlook writes them.
class PropertyWriter {
 public:
  // The format only matters to Text and Named; Int, Time and Binary are static because their
  // stored form is the same in both formats.
  explicit PropertyWriter(pst::Format format) : format_(format) {}

  pst::Property Text(std::uint16_t id, std::u16string_view text) const {
    if (format_ == pst::Format::kUnicode)
      return Take(PropertyValue::String(MakeTag(id, PropType::kString), text));
    std::string bytes;
    for (char16_t c : text) bytes.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
    return Take(PropertyValue::String8(MakeTag(id, PropType::kString8), bytes));
  }
  static pst::Property Int(std::uint16_t id, std::int32_t value) {
    return Take(PropertyValue::Int32(MakeTag(id, PropType::kInt32), value));
  }
  static pst::Property Time(std::uint16_t id, pst::FileTime value) {
    return Take(PropertyValue::Time(MakeTag(id, PropType::kTime), value));
  }
  // The span takes data's explicit size, so binary data may hold zero bytes.
  static pst::Property Binary(std::uint16_t id, std::string_view data) {
    return Take(PropertyValue::Binary(MakeTag(id, PropType::kBinary),
                                      std::as_bytes(std::span(data.data(), data.size()))));
  }
  // Encodes the text like Text under id 0x8000, the start of the named-property id range, and
  // attaches the name to the result.
  pst::Property Named(const pst::PropertyName& name, std::u16string_view text) const {
    pst::Property property = Text(0x8000, text);
    property.name = name;
    return property;
  }

  // The value is moved into TakeBytes, so it is used up; the name is left empty for callers such
  // as Named, DistributionList and Appointment to set.
  static pst::Property Take(PropertyValue value) {
    return {value.tag(), std::move(value).TakeBytes(), std::nullopt};
  }

 private:
  pst::Format format_;
};

class ContentBuilder {
 public:
  explicit ContentBuilder(pst::Format format) : write_(format) {}

  // Properties come in a fixed order: class, subject, flags, sender, times, body, HTML, other
  // texts, named texts, then other_properties unchanged. The flags are 0x1 when read, plus 0x10
  // when any attachment is listed, so a read message with one attachment gets 0x11 and an unread
  // one without attachments gets 0. Recipients and attachments keep the order given.
  pst::MessageContent Message(const FixtureMessage& message) const {
    pst::MessageContent content;
    auto& properties = content.properties;
    properties.push_back(write_.Text(id::kMessageClass, message.message_class));
    properties.push_back(write_.Text(id::kSubject, message.subject));
    std::int32_t flags = message.read ? kFlagRead : 0;
    if (!message.attachments.empty()) flags |= kFlagHasAttach;
    properties.push_back(PropertyWriter::Int(id::kMessageFlags, flags));
    AddSender(message, properties);
    AddTimes(message, properties);
    // An empty body is left out entirely, so a reader finds no body property rather than an empty
    // one; the same holds for the HTML body.
    if (!message.body.empty()) properties.push_back(write_.Text(id::kBody, message.body));
    if (!message.html_body.empty())
      properties.push_back(PropertyWriter::Binary(id::kHtml, message.html_body));
    for (const auto& [text_id, text] : message.other_texts)
      properties.push_back(write_.Text(text_id, text));
    for (const auto& named : message.named_properties)
      properties.push_back(write_.Named(named.name, named.value));
    // Any name these properties already carry is kept; DistributionList and Appointment rely on
    // this for their named values.
    properties.insert(properties.end(), message.other_properties.begin(),
                      message.other_properties.end());
    for (const auto& recipient : message.recipients)
      content.recipients.push_back(Recipient(recipient));
    for (const auto& attachment : message.attachments)
      content.attachments.push_back(Attachment(attachment));
    return content;
  }

 private:
  // The name and the address are handled independently: a name alone gives the two name
  // properties, and an address alone gives two "SMTP" address types and three address properties.
  void AddSender(const FixtureMessage& message, std::vector<pst::Property>& properties) const {
    if (!message.sender_name.empty()) {
      properties.push_back(write_.Text(id::kSenderName, message.sender_name));
      properties.push_back(write_.Text(id::kSentRepresentingName, message.sender_name));
    }
    if (message.sender_address.empty()) return;
    for (std::uint16_t type : {id::kSenderAddressType, id::kSentRepresentingAddressType})
      properties.push_back(write_.Text(type, u"SMTP"));
    for (std::uint16_t address :
         {id::kSenderEmailAddress, id::kSentRepresentingEmailAddress, id::kSenderSmtpAddress})
      properties.push_back(write_.Text(address, message.sender_address));
  }

  // Each absent time writes nothing; the creation time also serves as the last modification time.
  static void AddTimes(const FixtureMessage& message, std::vector<pst::Property>& properties) {
    if (message.delivery_time)
      properties.push_back(PropertyWriter::Time(id::kMessageDeliveryTime, *message.delivery_time));
    if (message.submit_time)
      properties.push_back(PropertyWriter::Time(id::kClientSubmitTime, *message.submit_time));
    if (message.creation_time) {
      properties.push_back(PropertyWriter::Time(id::kCreationTime, *message.creation_time));
      properties.push_back(PropertyWriter::Time(id::kLastModificationTime, *message.creation_time));
    }
  }

  // Every recipient is SMTP, and its address is written both as the e-mail address and as the SMTP
  // address; type defaults to 1.
  std::vector<pst::Property> Recipient(const FixtureRecipient& recipient) const {
    return {PropertyWriter::Int(id::kRecipientType, recipient.type),
            write_.Text(id::kDisplayName, recipient.name), write_.Text(id::kAddressType, u"SMTP"),
            write_.Text(id::kEmailAddress, recipient.address),
            write_.Text(id::kSmtpAddress, recipient.address)};
  }

  // Every attachment starts with rendering position -1. An embedded attachment takes its display
  // name from the attached message's subject, ignores data and file_name, and is built through
  // Message, so attachments nest as deep as the description does.
  pst::AttachmentContent Attachment(const FixtureAttachment& attachment) const {
    pst::AttachmentContent content;
    auto& properties = content.properties;
    properties.push_back(PropertyWriter::Int(id::kRenderingPosition, -1));
    if (attachment.embedded) {
      properties.push_back(PropertyWriter::Int(id::kAttachMethod, kAttachEmbeddedMessage));
      properties.push_back(write_.Text(id::kDisplayName, attachment.embedded->subject));
      content.embedded = std::make_unique<pst::MessageContent>(Message(*attachment.embedded));
      return content;
    }
    properties.push_back(PropertyWriter::Int(id::kAttachMethod, kAttachByValue));
    // The one file name fills all three name properties.
    for (std::uint16_t name : {id::kDisplayName, id::kAttachFilename, id::kAttachLongFilename})
      properties.push_back(write_.Text(name, attachment.file_name));
    properties.push_back(PropertyWriter::Binary(id::kAttachDataBinary, attachment.data));
    properties.push_back(
        PropertyWriter::Int(id::kAttachSize, static_cast<std::int32_t>(attachment.data.size())));
    // A content id also sets flag 0x4, which marks the attachment as shown inline in the HTML
    // body.
    if (!attachment.content_id.empty()) {
      properties.push_back(write_.Text(id::kAttachContentId, attachment.content_id));
      properties.push_back(PropertyWriter::Int(id::kAttachFlags, kAttachRenderedInBody));
    }
    return content;
  }

  // Holds the store's format for every Text call the const methods make.
  PropertyWriter write_;
};

// A folder the new store had of its own (Deleted Items), filled rather than
// added again; folders the description names twice are two folders.
std::optional<pst::Nid> FindOwnFolder(const pst::Store& store,
                                      const std::vector<pst::Nid>& own_folders,
                                      std::u16string_view name) {
  // Reads each candidate's name and returns the first exact match; with an empty own_folders list
  // nothing matches.
  for (pst::Nid folder : own_folders)
    if (store.ReadFolder(folder).name == name) return folder;
  return std::nullopt;
}

void WriteFolder(pst::Store& store, pst::Nid parent, const FixtureFolder& folder,
                 const ContentBuilder& builder, const std::vector<pst::Nid>& own_folders = {}) {
  pst::Nid nid = 0;
  // Only top-level calls pass own_folders, so a subfolder with the same name as one of the store's
  // own folders is still added anew.
  if (const auto existing = FindOwnFolder(store, own_folders, folder.name))
    nid = *existing;
  else
    nid = store.AddFolder(parent, folder.name, folder.container_class);
  // Builds one MessageContent per description, in order, for the store calls below.
  const auto built = [&](const std::vector<FixtureMessage>& messages) {
    std::vector<pst::MessageContent> contents;
    for (const auto& message : messages) contents.push_back(builder.Message(message));
    return contents;
  };
  // Each store call is made only for a non-empty list; folder properties come first, then
  // messages, then hidden messages.
  if (!folder.properties.empty()) store.WriteFolderProperties(nid, folder.properties);
  if (!folder.messages.empty()) store.WriteMessages(nid, built(folder.messages));
  // Hidden messages such as views and settings go to the folder's associated contents instead of
  // its visible ones.
  if (!folder.hidden_messages.empty())
    store.WriteAssociatedMessages(nid, built(folder.hidden_messages));
  // Subfolders are written after their parent's contents, each under the parent's nid,
  // recursively.
  for (const auto& subfolder : folder.subfolders) WriteFolder(store, nid, subfolder, builder);
}

// A one-off entry id, [MS-OXCDATA] 2.2.5.1: flags, the one-off provider's UID,
// version, flags (Unicode strings, no rich information), then name, address
// type and address, each UTF-16 and ended by a zero.
std::string OneOffEntryId(const FixtureRecipient& member) {
  // The fixed fields that come before the strings, identical for every entry.
  static constexpr unsigned char kHead[] = {0,    0,    0,    0,    0x81, 0x2B, 0x1F, 0xA4,
                                            0xBE, 0xA3, 0x10, 0x19, 0x9D, 0x6E, 0x00, 0xDD,
                                            0x01, 0x0F, 0x54, 0x02, 0,    0,    0x01, 0x90};
  std::string bytes(std::begin(kHead), std::end(kHead));
  // Name, the type "SMTP", then the address, each followed by its own two-byte zero.
  for (std::u16string_view text : {std::u16string_view(member.name), std::u16string_view(u"SMTP"),
                                   std::u16string_view(member.address)}) {
    for (char16_t c : text) {
      // Low byte first: the name "Al" becomes 'A', 0, 'l', 0, 0, 0. A member "Al" with address
      // "a@b" gives 24 + 6 + 10 + 8 = 48 bytes.
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
    bytes.append(2, '\0');
  }
  return bytes;
}

}  // namespace

// Only the GUID and the number are set; StringName sets the text instead.
pst::PropertyName NumberedName(const std::array<std::byte, 16>& set, std::uint32_t number) {
  pst::PropertyName name;
  name.guid = set;
  name.number = number;
  return name;
}

pst::PropertyName StringName(const std::array<std::byte, 16>& set, std::u16string_view text) {
  pst::PropertyName name;
  name.guid = set;
  name.text = text;
  return name;
}

// The store is created with the description's format, encryption, display name and password before
// any folder is written.
void WriteFixtureStore(const std::filesystem::path& path, const FixtureStore& description) {
  const auto store = pst::Store::Create(path, {description.format, description.encryption,
                                               description.display_name, description.password});
  const ContentBuilder builder(description.format);
  // Taken before any folder is added, so only folders the new store came with can be reused: two
  // described folders with the same other name become two folders.
  const std::vector<pst::Nid> own_folders = store->Subfolders(store->root_folder());
  for (const auto& folder : description.folders)
    WriteFolder(*store, store->root_folder(), folder, builder, own_folders);
  store->Flush();
}

// Counts whole seconds from 1601-01-01 00:00 UTC and multiplies by 10,000,000 ticks per second:
// FileTimeOf(1601, 1, 2) is 86,400 s, or 864,000,000,000. Hours, minutes and seconds are plain
// durations added on, so hour 25 lands on the following day.
pst::FileTime FileTimeOf(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  const sys_days date =
      year_month_day{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                     std::chrono::day(static_cast<unsigned>(day))};
  const sys_days epoch = year_month_day{std::chrono::year(1601), January, std::chrono::day(1)};
  const auto since_epoch = (date - epoch) + hours(hour) + minutes(minute) + seconds(second);
  return duration_cast<seconds>(since_epoch).count() * 10'000'000;
}

// Delivery, submit and creation time are one value, the body is "Body of " plus the subject, and
// the one recipient has type 1.
FixtureMessage Mail(std::u16string_view subject, pst::FileTime delivered) {
  FixtureMessage mail;
  mail.subject = subject;
  mail.sender_name = u"Pat Sender";
  mail.sender_address = u"pat.sender@example.com";
  mail.delivery_time = mail.submit_time = mail.creation_time = delivered;
  mail.body = u"Body of " + mail.subject;
  mail.recipients = {{u"Robin Reader", u"robin.reader@example.com"}};
  return mail;
}

// A minute is 36,000,000,000 / 60 = 600,000,000 ticks, so NumberedMails(3, u"Note", t) gives "Note
// 1" at t, "Note 2" at t + 600,000,000 and "Note 3" at t + 1,200,000,000; a count of zero or less
// gives none.
std::vector<FixtureMessage> NumberedMails(int count, std::u16string_view subject_stem,
                                          pst::FileTime delivered_first) {
  constexpr pst::FileTime kMinute = kHour / 60;
  std::vector<FixtureMessage> mails;
  for (int i = 1; i <= count; ++i) {
    // The digits are ASCII, so widening each char to char16_t gives the same text.
    const std::string number = std::to_string(i);
    mails.push_back(
        Mail(std::u16string(subject_stem) + u" " + std::u16string(number.begin(), number.end()),
             delivered_first + (i - 1) * kMinute));
  }
  return mails;
}

// The given name is the text before the first space and the surname all text after it: "Ann Lee
// Smith" gives "Ann" and "Lee Smith"; a name without a space becomes the given name alone, with no
// surname. The address is written only into the Email1 named properties.
FixtureMessage Contact(std::u16string_view name, std::u16string_view address) {
  FixtureMessage contact;
  contact.message_class = u"IPM.Contact";
  contact.subject = name;
  const auto space = name.find(u' ');
  contact.other_texts = {{id::kDisplayName, std::u16string(name)},
                         {id::kGivenName, std::u16string(name.substr(0, space))}};
  if (space != std::u16string_view::npos)
    contact.other_texts.emplace_back(id::kSurname, name.substr(space + 1));
  contact.named_properties = {
      {NumberedName(kAddressSet, kLidEmail1DisplayName), std::u16string(name)},
      {NumberedName(kAddressSet, kLidEmail1AddressType), u"SMTP"},
      {NumberedName(kAddressSet, kLidEmail1EmailAddress), std::u16string(address)}};
  return contact;
}

// Each member becomes one one-off entry id; one multi-valued binary of those entries is written
// twice, named with the one-off and the members lid. No members give two empty lists.
FixtureMessage DistributionList(std::u16string_view name,
                                const std::vector<FixtureRecipient>& members) {
  FixtureMessage list;
  list.message_class = u"IPM.DistList";
  list.subject = name;
  list.named_properties = {
      {NumberedName(kAddressSet, kLidDistributionListName), std::u16string(name)}};
  std::vector<PropertyValue> entries;
  for (const auto& member : members) {
    const std::string entry = OneOffEntryId(member);
    entries.push_back(PropertyValue::Binary(MakeTag(0x8000, PropType::kBinary),
                                            std::as_bytes(std::span(entry.data(), entry.size()))));
  }
  for (std::uint32_t lid : {kLidDistributionListOneOffMembers, kLidDistributionListMembers}) {
    pst::Property property = PropertyWriter::Take(
        PropertyValue::Multiple(MakeTag(0x8000, PropType::kMultipleBinary), entries));
    property.name = NumberedName(kAddressSet, lid);
    list.other_properties.push_back(std::move(property));
  }
  return list;
}

// Only the class, subject, creation time and the two named times are set: no sender, body,
// recipients or delivery time.
FixtureMessage Appointment(std::u16string_view subject, pst::FileTime start) {
  FixtureMessage appointment;
  appointment.message_class = u"IPM.Appointment";
  appointment.subject = subject;
  appointment.creation_time = start;
  for (const auto& [lid, time] : {std::pair{kLidAppointmentStartWhole, start},
                                  std::pair{kLidAppointmentEndWhole, start + kHour}}) {
    pst::Property property = PropertyWriter::Time(0x8000, time);
    property.name = NumberedName(kAppointmentSet, lid);
    appointment.other_properties.push_back(std::move(property));
  }
  return appointment;
}

}  // namespace testing_support
