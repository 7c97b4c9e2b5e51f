#include "dated_source.h"

#include <QString>

#include "pst/byte_writer.h"
#include "pst/messaging/messaging.h"

namespace {

// FILETIME counts 100 ns ticks from 1601; the Unix epoch is 11644473600 s later.
constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kUnixEpochTicks = 116'444'736'000'000'000;

// Property values as stored: UTF-16LE text, little-endian numbers. A tag is the
// property id << 16 | its type (0x001F text, 0x0003 integer, 0x0040 time).
pst::Property Text(std::uint16_t id, const std::string& text) {
  const std::u16string utf16 = QString::fromStdString(text).toStdU16String();
  std::vector<std::byte> bytes(utf16.size() * 2);
  pst::ByteWriter writer(bytes);
  for (std::size_t i = 0; i < utf16.size(); ++i) writer.U16(2 * i, utf16[i]);
  return {(std::uint32_t{id} << 16) | 0x001F, std::move(bytes), {}};
}
pst::Property Integer(std::uint16_t id, std::uint32_t value) {
  std::vector<std::byte> bytes(4);
  pst::ByteWriter(bytes).U32(0, value);
  return {(std::uint32_t{id} << 16) | 0x0003, std::move(bytes), {}};
}
pst::Property Time(std::uint16_t id, const QDateTime& moment) {
  std::vector<std::byte> bytes(8);
  const std::int64_t ticks = moment.toMSecsSinceEpoch() * kTicksPerMillisecond + kUnixEpochTicks;
  pst::ByteWriter(bytes).U64(0, static_cast<std::uint64_t>(ticks));
  return {(std::uint32_t{id} << 16) | 0x0040, std::move(bytes), {}};
}

pst::MessageContent Mail(const DatedMail& mail) {
  pst::MessageContent message;
  message.properties = {
      Text(0x001A, "IPM.Note"),
      Text(0x0037, mail.subject),
      Text(0x0C1A, "Dated Sender"),
      Text(0x0C1F, "dated@example.org"),
      Text(0x0C1E, "SMTP"),
      Integer(0x0E07, 0x1),  // read
      Text(0x1000, "Body of " + mail.subject),
  };
  if (mail.delivered.isValid()) message.properties.push_back(Time(0x0E06, mail.delivered));
  if (mail.submitted.isValid()) message.properties.push_back(Time(0x0039, mail.submitted));
  return message;
}

}  // namespace

void WriteDatedSource(const std::filesystem::path& path, const std::vector<DatedFolder>& folders) {
  const auto store = pst::Store::Create(path, {.display_name = u"Dated"});
  for (const DatedFolder& folder : folders) {
    const pst::Nid nid = store->AddFolder(store->root_folder(), folder.name, u"IPF.Note");
    std::vector<pst::MessageContent> mail;
    for (const DatedMail& one : folder.mail) mail.push_back(Mail(one));
    store->WriteMessages(nid, std::move(mail));
  }
  store->Flush();
}
