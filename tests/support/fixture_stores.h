#pragma once

// PST files the engine writes from a short description in a test, so that the
// repository's tests need no file from elsewhere. A description names what a
// reader should find: folders, messages with their senders, dates, bodies,
// recipients and attachments, contacts, distribution lists, named properties.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pst/messaging/messaging.h"

namespace testing_support {

struct FixtureRecipient {
  std::u16string name{};
  std::u16string address{};  // SMTP
  std::int32_t type = 1;     // PidTagRecipientType: 1 To, 2 Cc, 3 Bcc
};

struct FixtureMessage;

struct FixtureAttachment {
  std::u16string file_name{};
  std::string data{};                                // attached by value
  std::u16string content_id{};                       // set: shown inline in the HTML body
  std::shared_ptr<const FixtureMessage> embedded{};  // set: an attached message instead of data
};

// Names of named properties ([MS-PST] 2.4.7) in a property set (its GUID as stored).
pst::PropertyName NumberedName(const std::array<std::byte, 16>& set, std::uint32_t number);
pst::PropertyName StringName(const std::array<std::byte, 16>& set, std::u16string_view text);

// A named property holding a string.
struct FixtureNamedProperty {
  pst::PropertyName name{};
  std::u16string value{};
};

struct FixtureMessage {
  std::u16string message_class = u"IPM.Note";
  std::u16string subject{};
  std::u16string sender_name{};
  std::u16string sender_address{};  // SMTP
  std::optional<pst::FileTime> delivery_time{};
  std::optional<pst::FileTime> submit_time{};
  std::optional<pst::FileTime> creation_time{};
  std::u16string body{};
  std::string html_body{};
  bool read = true;
  std::vector<FixtureRecipient> recipients{};
  std::vector<FixtureAttachment> attachments{};
  std::vector<FixtureNamedProperty> named_properties{};
  // Further string properties by id, stored as the format stores strings.
  std::vector<std::pair<std::uint16_t, std::u16string>> other_texts{};
  std::vector<pst::Property> other_properties{};  // any further property, as stored
};

struct FixtureFolder {
  std::u16string name{};
  std::u16string container_class = u"IPF.Note";
  std::vector<FixtureMessage> messages{};
  std::vector<FixtureFolder> subfolders{};
  std::vector<FixtureMessage> hidden_messages{};  // views, rules, settings
  std::vector<pst::Property> properties{};        // further properties of the folder itself
};

struct FixtureStore {
  pst::Format format = pst::Format::kUnicode;
  pst::Encryption encryption = pst::Encryption::kCompressible;
  std::u16string display_name = u"Personal Folders";
  std::u16string password{};
  // Below the top of the visible folder tree. "Deleted Items", which every new
  // store has, is filled rather than added again; any other name given twice
  // makes two folders.
  std::vector<FixtureFolder> folders{};
};

// Writes the store at path, replacing any file there.
void WriteFixtureStore(const std::filesystem::path& path, const FixtureStore& store);

// FILETIME of a UTC moment.
pst::FileTime FileTimeOf(int year, int month, int day, int hour = 0, int minute = 0,
                         int second = 0);

// A plain e-mail from Pat Sender to Robin Reader with a body, submitted,
// created and delivered at one moment.
FixtureMessage Mail(std::u16string_view subject, pst::FileTime delivered);
// count such e-mails "<subject_stem> 1".., delivered a minute apart from delivered_first on.
std::vector<FixtureMessage> NumberedMails(int count, std::u16string_view subject_stem,
                                          pst::FileTime delivered_first);

// An IPM.Contact with its e-mail address in the address book's named property.
FixtureMessage Contact(std::u16string_view name, std::u16string_view address);
// An IPM.DistList whose members are one-off entries of the contacts given.
FixtureMessage DistributionList(std::u16string_view name,
                                const std::vector<FixtureRecipient>& members);
// An IPM.Appointment of an hour from start.
FixtureMessage Appointment(std::u16string_view subject, pst::FileTime start);

}  // namespace testing_support
