/*
 * Picks the code page of a message's 8-bit strings, either from its stored property context or
 * from a list of properties read from one; both overloads pass the two code-page properties
 * through the same Choose.
 */
#include "pst/messaging/message_code_page.h"

#include <algorithm>
#include <optional>

#include "pst/ltp/text_encoding.h"
#include "pst/messaging/property_tags.h"

namespace pst::messaging {
namespace {

// Windows' ANSI code pages: Thai, Japanese, Simplified Chinese, Korean,
// Traditional Chinese, then 1250 to 1258 (Central European to Vietnamese).
bool IsWindowsAnsiCodePage(std::uint32_t code_page) {
  constexpr std::uint32_t kEastAsian[] = {874, 932, 936, 949, 950};
  return std::ranges::find(kEastAsian, code_page) != std::end(kEastAsian) ||
         (code_page >= 1250 && code_page <= 1258);
}

// A value of any type but Int32 counts as absent.
std::optional<std::uint32_t> CodePageOf(const std::optional<ltp::PropertyValue>& value) {
  if (!value || value->type() != ltp::PropType::kInt32) return std::nullopt;
  return static_cast<std::uint32_t>(value->AsInt32());
}

std::uint32_t Choose(std::optional<std::uint32_t> message, std::optional<std::uint32_t> internet,
                     std::uint32_t fallback) {
  // The message code page wins when the text encoding supports it: message 1252 with internet 932
  // gives 1252.
  if (message && ltp::IsSupportedCodePage(*message)) return *message;
  // With no usable message code page, internet 1251 gives 1251; an internet code page outside the
  // Windows ANSI list gives the fallback.
  if (internet && IsWindowsAnsiCodePage(*internet)) return *internet;
  return fallback;
}

// Named properties are skipped: only an unnamed property's id is the tag sought.
std::optional<ltp::PropertyValue> Find(std::span<const Property> properties, std::uint16_t id) {
  for (const Property& property : properties)
    if (ltp::TagId(property.tag) == id && !property.name)
      return ltp::PropertyValue(property.tag, property.value);
  return std::nullopt;
}

}  // namespace

std::uint32_t MessageCodePage(const ltp::PropertyContext& message, std::uint32_t fallback) {
  return Choose(CodePageOf(message.Get(id::kMessageCodepage)),
                CodePageOf(message.Get(id::kInternetCodepage)), fallback);
}

std::uint32_t MessageCodePage(std::span<const Property> properties, std::uint32_t fallback) {
  return Choose(CodePageOf(Find(properties, id::kMessageCodepage)),
                CodePageOf(Find(properties, id::kInternetCodepage)), fallback);
}

}  // namespace pst::messaging
