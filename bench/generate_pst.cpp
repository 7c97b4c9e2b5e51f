// generate_pst: writes a synthetic PST file of about a given size through the
// engine, for the copy benchmark and the kill test: messages with bodies,
// recipients, a named property and attachments of mixed sizes, spread over
// a few folders.
//
//   generate_pst OUT [--size BYTES] [--format unicode|ansi] [--seed N] [--folders N]
//                [--senders N]
//
// The default size is 1 GB in 12 folders from 97 senders; one folder makes the
// large folder that a copy must handle in linear time, and a few thousand
// senders make the list the sender benchmark reads.

#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "pst/messaging/messaging.h"

namespace {

constexpr std::uint64_t kDefaultSize = 1ull << 30;
constexpr int kDefaultFolderCount = 12;
constexpr int kDefaultSenderCount = 97;
constexpr int kMessagesPerBatch = 64;

struct Options {
  std::filesystem::path out;
  std::uint64_t size = kDefaultSize;
  pst::Format format = pst::Format::kUnicode;
  unsigned seed = 1;
  int folders = kDefaultFolderCount;
  int senders = kDefaultSenderCount;
};

std::vector<std::byte> Utf16(const std::string& text) {
  std::vector<std::byte> bytes;
  for (char c : text) {
    bytes.push_back(static_cast<std::byte>(c));
    bytes.push_back(std::byte{0});
  }
  return bytes;
}

std::vector<std::byte> LittleEndian(std::uint64_t value, int size) {
  std::vector<std::byte> bytes;
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::byte>(value >> (8 * i)));
  return bytes;
}

pst::Property Text(std::uint16_t id, const std::string& text) {
  return {(std::uint32_t{id} << 16) | 0x001F, Utf16(text), {}};
}
pst::Property Int32(std::uint16_t id, std::uint32_t value) {
  return {(std::uint32_t{id} << 16) | 0x0003, LittleEndian(value, 4), {}};
}
pst::Property Time(std::uint16_t id, std::uint64_t filetime) {
  return {(std::uint32_t{id} << 16) | 0x0040, LittleEndian(filetime, 8), {}};
}

class Generator {
 public:
  Generator(unsigned seed, int senders) : random_(seed), senders_(senders) {}

  pst::MessageContent Message(int index) {
    pst::MessageContent message;
    const std::string sender_number = std::to_string(index % senders_);
    const std::uint64_t time = 132'000'000'000'000'000ull + std::uint64_t(index) * 600'000'000ull;
    message.properties = {
        Text(0x001A, "IPM.Note"),
        Text(0x0037, "Generated message " + std::to_string(index)),
        Text(0x0C1A, "Sender " + sender_number),
        Text(0x0C1F, "sender" + sender_number + "@example.com"),
        Text(0x0C1E, "SMTP"),
        Time(0x0E06, time),
        Time(0x0039, time - 50'000'000),
        Int32(0x0E07, 0x1),
        Text(0x1000, Words(Between(500, 20'000))),
    };
    pst::Property named = Text(0x8000, "generated");
    named.name = pst::PropertyName{kPublicStrings, std::nullopt, u"X-Generated-By"};
    message.properties.push_back(named);
    const int recipients = Between(1, 4);
    for (int r = 0; r < recipients; ++r)
      message.recipients.push_back(
          {Int32(0x3000, r), Int32(0x0C15, 1), Text(0x3001, "Recipient " + std::to_string(r)),
           Text(0x3002, "SMTP"), Text(0x3003, "to" + std::to_string(r) + "@example.com")});
    // Most mail has no attachment; a few have several.
    const int attachments = Pick({50, 30, 15, 5});
    for (int a = 0; a < attachments; ++a) message.attachments.push_back(Attachment(a));
    return message;
  }

 private:
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::string Words(int length) {
    static const char* kWords[] = {"mail ", "archive ", "quarterly ", "report ", "meeting ",
                                   "the ",  "and ",     "budget ",    "please ", "review "};
    std::string text;
    while (static_cast<int>(text.size()) < length) text += kWords[Between(0, 9)];
    return text;
  }

  // An index drawn with these weights.
  int Pick(std::initializer_list<double> weights) {
    return std::discrete_distribution<int>(weights)(random_);
  }

  pst::AttachmentContent Attachment(int index) {
    // Mostly small files, now and then a large one: about 48 KB on average.
    static const int kSizes[] = {2'000, 10'000, 40'000, 200'000, 1'000'000};
    const int size = kSizes[Pick({40, 30, 20, 8, 2})];
    std::vector<std::byte> data(size);
    for (auto& b : data) b = static_cast<std::byte>(random_() & 0xFF);
    const std::string name = "file" + std::to_string(index) + ".bin";
    pst::AttachmentContent attachment;
    attachment.properties = {
        Int32(0x3705, 1),          Text(0x3704, name),
        Text(0x3707, name),        Int32(0x0E20, static_cast<std::uint32_t>(size)),
        Int32(0x370B, 0xFFFFFFFF), {0x37010102, std::move(data), {}}};
    return attachment;
  }

  // PS_PUBLIC_STRINGS {00020329-0000-0000-C000-000000000046}, stored little-endian.
  static constexpr std::array<std::byte, 16> kPublicStrings = {
      std::byte{0x29}, std::byte{0x03}, std::byte{0x02}, std::byte{0},   std::byte{0}, std::byte{0},
      std::byte{0},    std::byte{0},    std::byte{0xC0}, std::byte{0},   std::byte{0}, std::byte{0},
      std::byte{0},    std::byte{0},    std::byte{0},    std::byte{0x46}};
  std::mt19937 random_;
  int senders_;
};

bool ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--size" && i + 1 < argc)
      options.size = std::stoull(argv[++i]);
    else if (argument == "--format" && i + 1 < argc)
      options.format =
          std::string(argv[++i]) == "ansi" ? pst::Format::kAnsi : pst::Format::kUnicode;
    else if (argument == "--seed" && i + 1 < argc)
      options.seed = std::stoul(argv[++i]);
    else if (argument == "--folders" && i + 1 < argc)
      options.folders = std::max(1, std::stoi(argv[++i]));
    else if (argument == "--senders" && i + 1 < argc)
      options.senders = std::max(1, std::stoi(argv[++i]));
    else if (options.out.empty())
      options.out = argument;
    else
      return false;
  }
  return !options.out.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) {
    std::cerr << "usage: generate_pst OUT [--size BYTES] [--format unicode|ansi] [--seed N] "
                 "[--folders N] [--senders N]\n";
    return 2;
  }
  try {
    auto store = pst::Store::Create(
        options.out, {options.format, pst::Encryption::kCompressible, u"Generated", u""});
    store->Publish();  // written where its size is watched
    std::vector<pst::Nid> folders;
    for (int f = 0; f < options.folders; ++f)
      folders.push_back(store->AddFolder(store->root_folder(),
                                         u"Folder " + std::u16string(1, u'A' + f), u"IPF.Note"));
    Generator generator(options.seed, options.senders);
    int count = 0;
    while (std::filesystem::file_size(options.out) < options.size) {
      // One batch per folder in turn.
      std::vector<pst::MessageContent> batch;
      for (int i = 0; i < kMessagesPerBatch; ++i) batch.push_back(generator.Message(count++));
      store->WriteMessages(folders[(count / kMessagesPerBatch) % options.folders], std::move(batch));
    }
    store->Publish();
    std::cout << count << " messages, " << std::filesystem::file_size(options.out) << " bytes\n";
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "generate_pst: " << error.what() << "\n";
    return 2;
  }
}
