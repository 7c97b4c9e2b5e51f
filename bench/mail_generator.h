/*
 * MailGenerator keeps one Mersenne Twister seeded in its constructor, and every random choice in
 * every method draws from it, so a message depends on the seed and also on how many draws came
 * before it. Message builds the base properties for its kind, then recipient rows for
 * non-contacts, then the named properties, then the attachments. HiddenMessages builds a folder's
 * view, setting and rule messages, and each of them goes through HiddenMessage. SimpleMessage
 * builds its whole message itself. Between and Pick draw the numbers; RandomBytes, Headers and
 * AddNamed also call the generator directly.
 */
#pragma once

// Messages shaped like real mail, for the benchmarks: 40 to 90 properties of
// which 3 to 32 named, a text body with an HTML or RTF one beside it, internet
// headers, recipient rows as Outlook writes them, and attachments that are
// mostly a few KB and now and then several MB. Three kinds: mail, meeting
// requests and contacts; and the hidden messages of a folder (views, settings,
// rules). The same seed gives the same messages.
//
// The simple shape (11 properties, a text body, a few random attachments) is
// the one the older figures were measured on.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "property_values.h"

namespace bench {

// Chooses the property set in Message: contacts get contact properties and no recipient rows,
// while mail and meeting requests share one path and differ in message class, subject word and the
// named appointment properties.
enum class MailKind { kMail, kMeetingRequest, kContact };

class MailGenerator {
 public:
  // senders_ must be positive, because Message and SimpleMessage use it as a divisor of the
  // message index.
  MailGenerator(unsigned seed, int senders) : random_(seed), senders_(senders) {}

  // Mostly mail, a few meeting requests.
  MailKind NextKind() { return Pick({92, 8}) == 0 ? MailKind::kMail : MailKind::kMeetingRequest; }

  // Only the sender and the time come from index: the sender is index % senders_, and the time is
  // index steps of ten minutes after kFirstTime in 100-ns units. For example, index 6 adds
  // 36,000,000,000 units, which is one hour. Everything else is drawn from random_ in a fixed
  // order (properties, recipients, named properties, attachment count, attachments), so reordering
  // these calls changes every later message for the same seed.
  pst::MessageContent Message(MailKind kind, int index) {
    pst::MessageContent message;
    const int sender = index % senders_;
    const std::uint64_t time = kFirstTime + std::uint64_t(index) * kTenMinutes;
    if (kind == MailKind::kContact) {
      message.properties = ContactProperties(index, time);
    } else {
      message.properties = MailProperties(kind, index, sender, time);
      message.recipients = Recipients();
    }
    AddNamed(kind, message.properties, time);
    const int attachments = AttachmentCount(kind);
    // Only the first attachment of a plain mail message is an inline image; meeting requests and
    // contacts get ordinary attachments only.
    for (int a = 0; a < attachments; ++a)
      message.attachments.push_back(Attachment(a, time, a == 0 && kind == MailKind::kMail));
    return message;
  }

  // A folder's hidden messages as Outlook leaves them: a view or two and a
  // setting in every folder, and the rules in the inbox.
  std::vector<pst::MessageContent> HiddenMessages(bool inbox) {
    std::vector<pst::MessageContent> hidden;
    // Between is inclusive, so a folder gets one or two views; since v stays below 2, View only
    // ever uses the first two of its three names.
    for (int v = 0, n = Between(1, 2); v < n; ++v) hidden.push_back(View(v));
    hidden.push_back(Setting());
    // Rules are numbered from 0 here, and Rule shows them as Rule 1, Rule 2 and so on.
    if (inbox)
      for (int r = 0, n = Between(2, 6); r < n; ++r) hidden.push_back(Rule(r));
    return hidden;
  }

  // Uses the same sender and time scheme as Message but a fixed property list. It draws from the
  // same random_, so calling it between Message calls shifts what those messages draw.
  pst::MessageContent SimpleMessage(int index) {
    pst::MessageContent message;
    const std::string sender = std::to_string(index % senders_);
    const std::uint64_t time = kFirstTime + std::uint64_t(index) * kTenMinutes;
    message.properties = {
        Text(0x001A, "IPM.Note"),
        Text(0x0037, "Generated message " + std::to_string(index)),
        Text(0x0C1A, "Sender " + sender),
        Text(0x0C1F, "sender" + sender + "@example.com"),
        Text(0x0C1E, "SMTP"),
        Time(0x0E06, time),
        Time(0x0039, time - 50'000'000),
        Int32(0x0E07, 0x1),
        Text(0x1000, Words(Between(500, 20'000))),
        Named(Text(0x8000, "generated"), kPublicStrings, u"X-Generated-By"),
    };
    // Every simple recipient row has type value 1, and row numbers start at 0.
    for (int r = 0, n = Between(1, 4); r < n; ++r)
      message.recipients.push_back(
          {Int32(0x3000, r), Int32(0x0C15, 1), Text(0x3001, "Recipient " + std::to_string(r)),
           Text(0x3002, "SMTP"), Text(0x3003, "to" + std::to_string(r) + "@example.com")});
    // Pick returns the drawn index, so a message has no attachment half the time and three in one
    // case in twenty.
    for (int a = 0, n = Pick({50, 30, 15, 5}); a < n; ++a) {
      static const int kSizes[] = {2'000, 10'000, 40'000, 200'000, 1'000'000};
      // The size is taken from the table by weight: 2,000 bytes for 40% of attachments and
      // 1,000,000 bytes for 2%.
      const int size = kSizes[Pick({40, 30, 20, 8, 2})];
      const std::string name = "file" + std::to_string(a) + ".bin";
      pst::AttachmentContent attachment;
      attachment.properties = {Int32(0x3705, 1),          Text(0x3704, name),
                               Text(0x3707, name),        Int32(0x0E20, std::uint32_t(size)),
                               Int32(0x370B, 0xFFFFFFFF), Binary(0x3701, RandomBytes(size))};
      message.attachments.push_back(std::move(attachment));
    }
    return message;
  }

 private:
  static constexpr std::uint64_t kFirstTime = 132'000'000'000'000'000ull;  // 2019
  static constexpr std::uint64_t kTenMinutes = 6'000'000'000ull;

  // Flagged read and hidden (mfFAI), as Outlook flags them.
  static pst::MessageContent HiddenMessage(std::vector<pst::Property> properties) {
    pst::MessageContent message;
    message.properties = std::move(properties);
    // This is appended after the caller's list, so each hidden message (view, setting or rule)
    // carries the same flag value.
    message.properties.push_back(Int32(0x0E07, 0x41));
    return message;
  }

  pst::MessageContent View(int index) {
    static const char* kNames[] = {"Compact", "Single", "Preview"};
    // index % 3 cycles through the names, and the name goes into both 0x0037 and 0x7006.
    const std::string name = kNames[index % 3];
    return HiddenMessage({Text(0x001A, "IPM.Microsoft.FolderDesign.NamedView"), Text(0x0037, name),
                          Text(0x7006, name), Int32(0x7007, 8),
                          Binary(0x7001, RandomBytes(Between(300, 2'000))),
                          Text(0x7002, Words(Between(40, 400)))});
  }

  pst::MessageContent Setting() {
    return HiddenMessage({Text(0x001A, "IPM.Configuration.MailTips"),
                          Text(0x0037, "IPM.Configuration.MailTips"), Int32(0x7C06, 4),
                          Binary(0x7C07, RandomBytes(Between(500, 8'000)))});
  }

  pst::MessageContent Rule(int sequence) {
    // The display name counts from 1 and the integer is sequence + 10; for example, sequence 2
    // gives Rule 3 and 12.
    return HiddenMessage({Text(0x001A, "IPM.Rule.Version2.Message"),
                          Text(0x65EC, "Rule " + std::to_string(sequence + 1)),
                          Text(0x65EB, "RuleOrganizer"), Int32(0x65E9, 1),
                          Int32(0x65F3, std::uint32_t(sequence + 10)),
                          Binary(0x0E9A, RandomBytes(Between(100, 1'000))),
                          Binary(0x0E99, RandomBytes(Between(100, 600)))});
  }

  // Both ends are included: Between(1, 2) returns 1 or 2.
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // An index drawn with these weights.
  int Pick(std::initializer_list<double> weights) {
    // The weights need not be integers or sum to 100; Pick({92, 8}) returns 1 with chance 8/100.
    return std::discrete_distribution<int>(weights)(random_);
  }

  std::string Words(int length) {
    static const char* kWords[] = {"mail ",   "archive ", "quarterly ", "report ", "meeting ",
                                   "the ",    "and ",     "budget ",    "please ", "review ",
                                   "Thanks ", "regards ", "attached ",  "team ",   "project "};
    std::string text;
    text.reserve(length + 16);
    while (static_cast<int>(text.size()) < length) text += kWords[Between(0, 14)];
    return text;
  }

  std::vector<std::byte> RandomBytes(int size) {
    std::vector<std::byte> bytes(size);
    // One 32-bit draw fills four bytes, lowest byte first. A size that is not a multiple of four
    // uses only part of the last draw: size 6 takes two draws and 2 bytes of the second.
    for (int i = 0; i < size; i += 4) {
      const std::uint32_t value = random_();
      for (int b = 0; b < 4 && i + b < size; ++b) bytes[i + b] = std::byte(value >> (8 * b));
    }
    return bytes;
  }

  std::vector<std::byte> EntryId(const std::string& address) {
    // The id is 24 zero bytes followed by the bytes Utf16 returns for the address, so its length
    // grows with the address.
    std::vector<std::byte> id(24, std::byte{0});
    const auto body = Utf16(address);
    id.insert(id.end(), body.begin(), body.end());
    return id;
  }

  static std::string Address(const std::string& who) { return who + "@example.com"; }

  // The HTML beside the text body, as Outlook stores it: bytes, with markup.
  static std::vector<std::byte> Html(const std::string& text) {
    std::string html =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
        "<style>p.MsoNormal{margin:0cm;font-size:11.0pt;font-family:Calibri}</style></head>"
        "<body lang=\"EN-US\"><div class=\"WordSection1\">";
    // The text is cut into 240-character paragraphs: a 1,000-character body gives five, the last
    // one 40 characters long.
    for (std::size_t at = 0; at < text.size(); at += 240)
      html += "<p class=\"MsoNormal\">" + text.substr(at, 240) + "<o:p></o:p></p>\n";
    html += "</div></body></html>";
    return Bytes(html);
  }

  // PidTagRtfCompressed in its uncompressed form ("MELA"), which readers accept:
  // cbSize, cbRawSize, dwMagic, dwCRC (0 when uncompressed), then the RTF.
  static std::vector<std::byte> Rtf(const std::string& text) {
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Calibri;}}\\f0\\fs22 " + text + "\\par}";
    // cbSize counts the three 4-byte fields after it plus the RTF, hence size + 12. A 100-byte RTF
    // gives 112 here and 116 bytes in all.
    std::vector<std::byte> bytes = LittleEndian(rtf.size() + 12, 4);
    for (auto part : {LittleEndian(rtf.size(), 4), Bytes("MELA"), LittleEndian(0, 4), Bytes(rtf)})
      bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
  }

  std::string Headers(const std::string& from, const std::string& subject, int index) {
    std::string headers = "Received: from mail" + std::to_string(Between(1, 40)) +
                          ".example.com (10.0.0.1) by mx.example.com\r\n";
    // One fixed Received line comes first, then 2 to 12 relay hops, each with its own random id,
    // so header length varies a lot between messages.
    for (int hop = 0, n = Between(2, 12); hop < n; ++hop)
      headers += "Received: from relay" + std::to_string(hop) + ".example.net by relay" +
                 std::to_string(hop + 1) + ".example.net with ESMTPS id " +
                 std::to_string(random_()) + "\r\n";
    headers += "From: " + from + "\r\nSubject: " + subject + "\r\nMessage-ID: <" +
               std::to_string(index) + "." + std::to_string(random_()) +
               "@example.com>\r\nMIME-Version: 1.0\r\nContent-Type: multipart/alternative\r\n";
    return headers;
  }

  std::vector<pst::Property> MailProperties(MailKind kind, int index, int sender,
                                            std::uint64_t time) {
    const bool meeting = kind == MailKind::kMeetingRequest;
    const std::string name = "Sender " + std::to_string(sender);
    const std::string address = Address("sender" + std::to_string(sender));
    // Topics repeat every 997 indexes, so messages 997 apart share a topic.
    const std::string topic = (meeting ? "Meeting " : "Report ") + std::to_string(index % 997);
    // Pick returns 1 with weight 30, so about 30% of subjects get the RE: prefix.
    const std::string subject = (Pick({70, 30}) ? "RE: " : "") + topic;
    // Each Pick is a separate draw. 60% of bodies are 200 to 3,000 characters; of the rest, 80%
    // (32% overall) are 3,000 to 20,000 and 20% (8% overall) are 20,000 to 120,000.
    const std::string body = Words(Pick({60, 30, 10}) == 0 ? Between(200, 3'000)
                                   : Pick({80, 20}) == 0   ? Between(3'000, 20'000)
                                                           : Between(20'000, 120'000));
    std::vector<pst::Property> properties = {
        Text(0x001A, meeting ? "IPM.Schedule.Meeting.Request" : "IPM.Note"),
        Text(0x0037, subject),
        Text(0x0E1D, topic),
        Text(0x0070, topic),
        Binary(0x0071, RandomBytes(22 + 5 * Between(0, 6))),
        Int32(0x0017, 1),
        Int32(0x0026, 0),
        Int32(0x0036, 0),
        Int32(0x0E07, Pick({80, 20}) ? 0x1 : 0x0),
        Int32(0x0E17, 0),
        Time(0x0039, time - 50'000'000),
        Time(0x0E06, time),
        Time(0x3007, time),
        Time(0x3008, time + 1'000'000),
        Text(0x0042, name),
        Text(0x0064, "SMTP"),
        Text(0x0065, address),
        Binary(0x0041, EntryId(address)),
        Binary(0x003B, Bytes("SMTP:" + address)),
        Text(0x0C1A, name),
        Text(0x0C1E, "SMTP"),
        Text(0x0C1F, address),
        Text(0x5D01, address),
        Binary(0x0C19, EntryId(address)),
        Binary(0x0C1D, Bytes("SMTP:" + address)),
        Text(0x0E04, "Recipient 0; Recipient 1"),
        Text(0x0E03, ""),
        Text(0x0E02, ""),
        Text(0x1035, "<" + std::to_string(index) + "@example.com>"),
        Text(0x007D, Headers(address, subject, index)),
        Text(0x1000, body),
        Int32(0x3FDE, 65001),
        Int32(0x3FF1, 1033),
        Bool(0x0057, Pick({50, 50})),
        Bool(0x0058, Pick({80, 20})),
        Bool(0x0E1F, true),
        Int32(0x1080, meeting ? 0x404 : 0x103),
        Text(0x3FFA, name),
        Binary(0x300B, RandomBytes(16)),
        Int32(0x0E79, 1),
    };
    // 75% of messages also carry the body as HTML and 25% as RTF; a message never carries both.
    if (Pick({75, 25}) == 0)
      properties.push_back(Binary(0x1013, Html(body)));
    else
      properties.push_back(Binary(0x1009, Rtf(body)));
    // A reply points at the 0x1035 form of index - 1, the id the previous message was given.
    if (subject.starts_with("RE: "))
      properties.push_back(Text(0x1042, "<" + std::to_string(index - 1) + "@example.com>"));
    return properties;
  }

  std::vector<pst::Property> ContactProperties(int index, std::uint64_t time) {
    // Given names cycle every 307 indexes and companies every 53, while surnames, phone numbers
    // and streets carry the full index, so no two contacts share a surname.
    const std::string given = "Given" + std::to_string(index % 307);
    const std::string surname = "Surname" + std::to_string(index);
    return {
        Text(0x001A, "IPM.Contact"),
        Text(0x0037, given + " " + surname),
        Text(0x3001, given + " " + surname),
        Text(0x3A06, given),
        Text(0x3A11, surname),
        Text(0x3A16, "Example Company " + std::to_string(index % 53)),
        Text(0x3A17, "Engineer"),
        Text(0x3A08, "+1 555 0100 " + std::to_string(index)),
        Text(0x3A1C, "+1 555 0199 " + std::to_string(index)),
        Text(0x3A29, std::to_string(index) + " Main Street"),
        Text(0x3A27, "Springfield"),
        Time(0x3007, time),
        Time(0x3008, time),
        Int32(0x0E07, 0x1),
        Int32(0x1080, 0x200),
        Text(0x1000, Words(Between(0, 400))),
        Binary(0x300B, RandomBytes(16)),
        Int32(0x3FF1, 1033),
    };
  }

  // Named properties as Outlook writes them on each kind, then internet
  // headers kept as named strings (X-...): 3 to 32 in all.
  void AddNamed(MailKind kind, std::vector<pst::Property>& properties, std::uint64_t time) {
    std::uint16_t id = 0x8000;
    // Each property added here gets the next id from 0x8000 up, and only the low 16 bits of its
    // old tag are kept, so the 0 passed as a tag to the value helpers is always replaced.
    auto add = [&](pst::Property property) {
      property.tag = Tag(id++, property.tag & 0xFFFF);
      properties.push_back(std::move(property));
    };
    add(Named(Int32(0, 0), kCommon, 0x8552));      // PidLidCurrentVersion
    add(Named(Text(0, "16.0"), kCommon, 0x8554));  // PidLidCurrentVersionName
    add(Named(Bool(0, false), kCommon, 0x8506));   // PidLidPrivate
    // Meeting requests get six appointment properties, contacts get five address properties, and
    // mail gets none.
    if (kind == MailKind::kMeetingRequest) {
      add(Named(Time(0, time + 864'000'000'000ull), kAppointment, 0x820D));  // start
      add(Named(Time(0, time + 900'000'000'000ull), kAppointment, 0x820E));  // end
      add(Named(Text(0, "Room " + std::to_string(Between(1, 40))), kAppointment, 0x8208));
      add(Named(Bool(0, false), kAppointment, 0x8215));  // PidLidAppointmentSubType
      add(Named(Int32(0, 2), kAppointment, 0x8205));     // PidLidBusyStatus
      add(Named(Int32(0, 60), kAppointment, 0x8213));    // PidLidAppointmentDuration
    } else if (kind == MailKind::kContact) {
      add(Named(Text(0, "Contact"), kAddress, 0x8080));  // PidLidEmail1DisplayName
      add(Named(Text(0, "SMTP"), kAddress, 0x8082));     // PidLidEmail1AddressType
      add(Named(Text(0, "contact@example.com"), kAddress, 0x8083));
      add(Named(Text(0, "Contact (contact@example.com)"), kAddress, 0x8084));
      add(Named(Int32(0, 1), kAddress, 0x8029));  // PidLidAddressBookProviderArrayType
    }
    static const char* kHeaders[] = {"X-Mailer",
                                     "X-MS-Has-Attach",
                                     "X-Originating-IP",
                                     "X-Spam-Score",
                                     "X-MS-TNEF-Correlator",
                                     "X-Priority",
                                     "X-Auto-Response-Suppress",
                                     "X-MS-Exchange-Organization",
                                     "List-Unsubscribe",
                                     "X-Campaign"};
    // Pick gives 0, 6, 12 or 18, and Between adds 0 to 5, so there are 0 to 23 headers. With the
    // three common properties that makes 3 to 26 for mail, 9 to 32 for meeting requests and 8 to
    // 31 for contacts.
    for (int h = 0, n = Pick({40, 30, 15, 15}) * 6 + Between(0, 5); h < n; ++h) {
      // Past the first ten headers, the ten base names repeat with a suffix: h = 13 gives
      // X-Spam-Score-1. So each name appears at most once in a message.
      const std::string header = kHeaders[h % 10] + (h < 10 ? "" : "-" + std::to_string(h / 10));
      // Each header name is widened one char to one char16_t, which leaves these ASCII names
      // unchanged.
      add(Named(Text(0, "value " + std::to_string(random_() % 1000)), kInternetHeaders,
                std::u16string(header.begin(), header.end())));
    }
  }

  std::vector<std::vector<pst::Property>> Recipients() {
    // Index 3 has weight 1, so about 1% of messages get 20 to 60 recipient rows and the rest get 1
    // to 6.
    const int count = Pick({60, 30, 9, 1}) == 3 ? Between(20, 60) : Between(1, 6);
    std::vector<std::vector<pst::Property>> rows;
    for (int r = 0; r < count; ++r) {
      const std::string name = "Recipient " + std::to_string(r);
      const std::string address = Address("to" + std::to_string(r));
      // The first two rows have type 1 and the rest type 2; the row number goes into both 0x3000
      // and 0x5FDF.
      rows.push_back({Int32(0x3000, r), Int32(0x0C15, r < 2 ? 1 : 2), Text(0x3001, name),
                      Text(0x3002, "SMTP"), Text(0x3003, address), Text(0x39FE, address),
                      Binary(0x0FFF, EntryId(address)), Binary(0x300B, Bytes("SMTP:" + address)),
                      Int32(0x3900, 0), Text(0x5FF6, name), Int32(0x5FFD, 1), Int32(0x5FDF, r),
                      Bool(0x0E0F, true)});
    }
    return rows;
  }

  // Most mail has none; mail that has some has 2 to 11 (a signature logo
  // among them); contacts now and then a photo.
  int AttachmentCount(MailKind kind) {
    // A contact gets one attachment with chance 10% and none otherwise.
    if (kind == MailKind::kContact) return Pick({90, 10});
    if (Pick({75, 25}) == 0) return 0;
    // Pick over ten weights returns 0 to 9, so a message with attachments has 2 to 11 of them.
    return Pick({40, 25, 15, 8, 5, 3, 2, 1, 0.5, 0.5}) + 2;
  }

  // Mostly a few KB, some tens or hundreds, now and then several MB.
  int AttachmentSize() {
    // With weights 70, 25, 4.5 and 0.5, about one attachment in 200 is 1 to 6 MB.
    switch (Pick({70, 25, 4.5, 0.5})) {
      case 0:
        return Between(500, 8'000);
      case 1:
        return Between(8'000, 200'000);
      case 2:
        return Between(200'000, 1'000'000);
      default:
        return Between(1'000'000, 6'000'000);
    }
  }

  pst::AttachmentContent Attachment(int index, std::uint64_t time, bool inline_image) {
    const int size = inline_image ? Between(2'000, 12'000) : AttachmentSize();
    static const char* kExtensions[] = {".pdf", ".docx", ".xlsx", ".png", ".jpg", ".zip"};
    static const char* kMimeTypes[] = {"application/pdf", "application/msword", "application/excel",
                                       "image/png",       "image/jpeg",         "application/zip"};
    // An inline image is always type 3, the .png entry, so the two tables must stay in step by
    // index.
    const int type = inline_image ? 3 : Between(0, 5);
    const std::string name =
        (inline_image ? "image" : "document") + std::to_string(index) + kExtensions[type];
    pst::AttachmentContent attachment;
    // 0x3704 keeps only the first 8 characters of the name (document0.pdf gives document), and
    // 0x0E20 is the data size plus 200.
    attachment.properties = {Int32(0x3705, 1),
                             Text(0x3704, name.substr(0, 8)),
                             Text(0x3707, name),
                             Text(0x3001, name),
                             Text(0x3703, kExtensions[type]),
                             Text(0x370E, kMimeTypes[type]),
                             Int32(0x0E20, std::uint32_t(size + 200)),
                             Int32(0x370B, 0xFFFFFFFF),
                             Int32(0x0E21, std::uint32_t(index)),
                             Time(0x3007, time),
                             Time(0x3008, time),
                             Bool(0x7FFE, inline_image),
                             Binary(0x3701, RandomBytes(size))};
    // Only inline images get this extra string, the file name followed by @example.
    if (inline_image) attachment.properties.push_back(Text(0x3712, name + "@example"));
    return attachment;
  }

  // The only random source behind every draw in the class; it is seeded once, in the constructor.
  std::mt19937 random_;
  int senders_;
};

}  // namespace bench
