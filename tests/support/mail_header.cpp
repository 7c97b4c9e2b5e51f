/*
 * Reads the header block of a message file and decodes values. ReadHeaders collects the headers up
 * to the first empty line; DecodeHeader turns RFC 2047 UTF-8 encoded words back into bytes through
 * the Base64 and Q decoders; SenderName then cuts the address off a From value.
 */
#include "support/mail_header.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Characters outside the alphabet, padding '=' included, are skipped; each byte is taken once
// eight bits have gathered, and leftover bits are dropped. "QQ==" gives bits 1040 after two 'Q's,
// and 1040 >> 4 is 65, so "A".
std::string DecodeBase64(const std::string& text) {
  static const std::string kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned bits = 0, count = 0;
  for (char c : text) {
    auto at = kAlphabet.find(c);
    if (at == std::string::npos) continue;
    bits = (bits << 6) | static_cast<unsigned>(at);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return out;
}

// '_' is a space and "=XX" a hex byte: "caf=C3=A9_x" gives "caf", 0xC3, 0xA9, " x". An '=' with
// fewer than two characters after it stays as it is.
std::string DecodeQuotedPrintableWord(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_') {
      out.push_back(' ');
    } else if (text[i] == '=' && i + 2 < text.size()) {
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::map<std::string, std::string> ReadHeaders(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::map<std::string, std::string> headers;
  std::string line, name;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) break;
    // A folded line is appended with its leading blanks removed and nothing in between: "Subject:
    // a" then " b" gives "ab". After a repeated header name is cleared, so its folded lines are
    // dropped too.
    if ((line[0] == ' ' || line[0] == '\t') && !name.empty()) {
      headers[name] += line.substr(line.find_first_not_of(" \t"));
      continue;
    }
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    if (headers.count(name)) {
      name.clear();  // the first occurrence is the message's own
      continue;
    }
    // The value starts two characters after the colon, for ": "; the min keeps "X:" at an empty
    // value.
    headers[name] = line.substr(std::min(line.size(), colon + 2));
  }
  return headers;
}

std::string DecodeHeader(const std::string& value) {
  // Only UTF-8 words match, in any case; words in other charsets are left as they are. Blanks
  // after a word are consumed, so adjacent words join without a space.
  static const std::regex kEncodedWord(R"(=\?[Uu][Tt][Ff]-8\?([BbQq])\?([^?]*)\?=\s*)");
  std::string out;
  auto begin = value.cbegin();
  for (std::smatch match; std::regex_search(begin, value.cend(), match, kEncodedWord);) {
    out.append(begin, match[0].first);
    const std::string payload = match[2];
    out += (match[1] == "B" || match[1] == "b") ? DecodeBase64(payload)
                                                : DecodeQuotedPrintableWord(payload);
    begin = match[0].second;
  }
  out.append(begin, value.cend());
  return out;
}

// Without '<' the value is returned whole; otherwise trailing spaces and one pair of enclosing
// quotes are removed: "\"Doe, J\" <j@x>" gives Doe, J, and "<j@x>" gives an empty name.
std::string SenderName(const std::string& from) {
  auto angle = from.find('<');
  if (angle == std::string::npos) return from;
  std::string name = from.substr(0, angle);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
    name = name.substr(1, name.size() - 2);
  return name;
}

}  // namespace testing_support
