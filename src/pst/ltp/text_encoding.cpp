#include "pst/ltp/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "pst/byte_reader.h"
#include "pst/error.h"
#include "pst/ltp/le_bytes.h"

namespace pst::ltp {
namespace {

constexpr char kUtf16Le[] = "UTF-16LE";
constexpr std::uint16_t kReplacementCharacter = 0xFFFD;
constexpr std::byte kQuestionMark{'?'};

// Windows code pages are 16-bit numbers; the cache holds no more than these.
constexpr std::uint32_t kLargestCodePage = 0xFFFF;

// The iconv name of a Windows code page; empty for one that holds no 8-bit text.
std::string IconvName(std::uint32_t code_page) {
  if (code_page > kLargestCodePage) return {};
  switch (code_page) {
    case 1200:
    case 1201:
    case 12000:
    case 12001:  // UTF-16 and UTF-32
      return {};
    case 65001:
      return "UTF-8";
    case 20127:
      return "ASCII";
    case 20866:
      return "KOI8-R";
    case 21866:
      return "KOI8-U";
    case 50220:
    case 50221:
    case 50222:
      return "ISO-2022-JP";
    case 51932:
      return "EUC-JP";
    case 51936:
      return "EUC-CN";
    case 51949:
      return "EUC-KR";
    case 54936:
      return "GB18030";
    case 10000:
      return "MACINTOSH";
  }
  if (code_page >= 28591 && code_page <= 28605)
    return "ISO-8859-" + std::to_string(code_page - 28590);
  return "CP" + std::to_string(code_page);
}

// One iconv descriptor, closed with it.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : descriptor_(to.empty() || from.empty() ? kInvalid : iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (valid()) iconv_close(descriptor_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return descriptor_ != kInvalid; }
  iconv_t get() const { return descriptor_; }

 private:
  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
  iconv_t descriptor_;
};

enum class Direction { kDecode, kEncode };

// A descriptor converts one string at a time, so each thread keeps its own
// (the wizard reads on worker threads), opened once per code page: opening
// one costs far more than a subject's conversion.
const Converter& CachedConverter(std::uint32_t code_page, Direction direction) {
  if (code_page > kLargestCodePage) code_page = 0;  // one entry for every number no code page has
  thread_local std::map<std::pair<std::uint32_t, Direction>, std::unique_ptr<Converter>> cache;
  auto& converter = cache[{code_page, direction}];
  if (!converter) {
    const std::string name = IconvName(code_page);
    converter = direction == Direction::kDecode ? std::make_unique<Converter>(kUtf16Le, name)
                                                : std::make_unique<Converter>(name, kUtf16Le);
  }
  return *converter;
}

iconv_t ConverterFor(std::uint32_t code_page, Direction direction) {
  if (const Converter& converter = CachedConverter(code_page, direction); converter.valid())
    return converter.get();
  if (code_page != kCodePageWindows1252) return ConverterFor(kCodePageWindows1252, direction);
  throw Error(ErrorKind::kUnsupported, "the C library cannot convert Windows-1252 text");
}

// Room enough for the sequence that returns a stateful code page (ISO-2022-JP)
// to its initial state.
constexpr std::size_t kLongestShiftSequence = 16;

// Runs bytes through a descriptor. At a sequence it cannot convert, the
// output takes `substitute` and the input moves on by skip(position).
template <typename Skip>
std::vector<std::byte> Convert(iconv_t converter, std::span<const std::byte> input,
                               std::span<const std::byte> substitute, Skip skip, bool* replaced) {
  std::vector<std::byte> output(input.size() * 2 + kLongestShiftSequence);
  std::size_t written = 0;
  const auto make_room = [&](std::size_t bytes) {
    if (output.size() - written < bytes)
      output.resize(std::max(output.size() * 2, written + bytes));
  };
  const auto run = [&](char** in, std::size_t* in_left) {
    char* out = reinterpret_cast<char*>(output.data()) + written;
    std::size_t out_left = output.size() - written;
    const std::size_t result = iconv(converter, in, in_left, &out, &out_left);
    written = output.size() - out_left;
    return result != static_cast<std::size_t>(-1);
  };
  // Back to the initial shift state: at the end, and before a substitute, which
  // must read as itself.
  const auto reset_state = [&] {
    make_room(kLongestShiftSequence);
    run(nullptr, nullptr);
  };
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  auto* in = const_cast<char*>(reinterpret_cast<const char*>(input.data()));
  std::size_t in_left = input.size();
  while (in_left > 0 && !run(&in, &in_left)) {
    if (errno == E2BIG) {
      make_room(output.size());
      continue;
    }
    // EILSEQ, or EINVAL for a sequence cut off at the end.
    const std::size_t skipped = std::min(in_left, skip(input.size() - in_left));
    in += skipped;
    in_left -= skipped;
    reset_state();
    make_room(substitute.size());
    std::copy(substitute.begin(), substitute.end(), output.begin() + written);
    written += substitute.size();
    if (replaced != nullptr) *replaced = true;
  }
  reset_state();
  output.resize(written);
  return output;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

std::u16string DecodeUtf16Le(std::span<const std::byte> bytes) {
  ByteReader reader(bytes, "UTF-16 string");
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(reader.U16(2 * i));
  return text;
}

std::vector<std::byte> EncodeUtf16Le(std::u16string_view text) {
  std::vector<std::byte> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) AppendU16(bytes, unit);
  return bytes;
}

bool IsSupportedCodePage(std::uint32_t code_page) {
  return CachedConverter(code_page, Direction::kDecode).valid() &&
         CachedConverter(code_page, Direction::kEncode).valid();
}

std::u16string DecodeCodePage(std::span<const std::byte> bytes, std::uint32_t code_page) {
  std::vector<std::byte> replacement;
  AppendU16(replacement, kReplacementCharacter);
  // A byte that starts no character stands for one bad character.
  const auto one_byte = [](std::size_t) { return std::size_t{1}; };
  return DecodeUtf16Le(
      Convert(ConverterFor(code_page, Direction::kDecode), bytes, replacement, one_byte, nullptr));
}

EncodedText EncodeCodePage(std::u16string_view text, std::uint32_t code_page) {
  const std::vector<std::byte> utf16 = EncodeUtf16Le(text);
  // A character the code page lacks is one code unit, or two for a surrogate pair.
  const auto one_character = [&](std::size_t position) {
    const std::size_t unit = position / 2;
    const bool pair =
        IsHighSurrogate(text[unit]) && unit + 1 < text.size() && IsLowSurrogate(text[unit + 1]);
    return std::size_t{pair ? 4u : 2u};
  };
  EncodedText encoded;
  const std::byte question_mark[] = {kQuestionMark};
  encoded.bytes = Convert(ConverterFor(code_page, Direction::kEncode), utf16, question_mark,
                          one_character, &encoded.replaced);
  return encoded;
}

}  // namespace pst::ltp
