/*
 * Reads the typed size the way wtol would, turns it into bytes by its unit, and checks it against
 * the megabyte minimum and the source size. Each problem maps to the page's message.
 */
#include "engines/size_limit.h"

#include <algorithm>
#include <limits>

namespace engines {

std::int64_t SizeNumber(const QString& text) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  qsizetype at = 0;
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = value * 10 + (text[at].unicode() - u'0');
    // Breaking just past kMax lets "-2147483648" still reach exactly kMin, and it keeps value far
    // from 64-bit overflow. For example, "99999999999" stops at 9999999999 and clamps to
    // 2147483647.
    if (value > kMax + 1) break;  // saturated either way; the rest cannot bring it back
  }
  value = negative ? -value : value;
  return std::clamp(value, kMin, kMax);
}

std::int64_t SizeLimitBytes(std::int64_t number, const QString& unit) {
  if (unit == u"MB") return number * (std::int64_t{1} << 20);
  if (unit == u"GB") return number * (std::int64_t{1} << 30);
  return number;
}

SizeLimitProblem CheckSizeLimit(std::int64_t number, const QString& unit,
                                std::int64_t source_size) {
  // The minimum applies only to "MB" and is checked first, so 3 MB reports the minimum even when
  // it also exceeds the source.
  if (unit == u"MB" && number < kMinimumMegabytes) return SizeLimitProblem::kBelowMinimum;
  if (SizeLimitBytes(number, unit) > source_size) return SizeLimitProblem::kAboveSource;
  return SizeLimitProblem::kNone;
}

QString SizeLimitMessage(SizeLimitProblem problem) {
  switch (problem) {
    case SizeLimitProblem::kBelowMinimum:
      return QStringLiteral("Please enter size greater than or equal to 5 MB");
    case SizeLimitProblem::kAboveSource:
      return QStringLiteral("Please select file size less than original PST file size.");
    case SizeLimitProblem::kNone:
      break;
  }
  return QString();
}

}  // namespace engines
