#pragma once

// The size limit of the size split: the number typed on the size page and its
// unit turned into bytes, and the bounds it must keep.

#include <cstdint>
#include <optional>

#include <QString>

namespace engines {

// A limit given in megabytes is at least this many; gigabytes and bytes have no
// minimum, so 0 GB is a limit of 0 bytes: every message then closes its file.
inline constexpr std::int64_t kMinimumMegabytes = 5;

// The typed number as the C library's wtol reads it: leading blanks skipped,
// an optional sign, digits up to the first other character; past the 32-bit
// range it stays at the nearest end. No digits give 0.
std::int64_t SizeNumber(const QString& text);

// The number in the unit: "MB" and "GB" (exact, with case) multiply by 2^20 and
// 2^30; any other unit leaves a number of bytes.
std::int64_t SizeLimitBytes(std::int64_t number, const QString& unit);

enum class SizeLimitProblem { kNone, kBelowMinimum, kAboveSource };

// What is wrong with the typed number in its unit for a source of source_size
// bytes: below 5 in megabytes, or larger than the source (equal to it is fine).
SizeLimitProblem CheckSizeLimit(std::int64_t number, const QString& unit, std::int64_t source_size);

// The message the size page shows for a problem; empty for none.
QString SizeLimitMessage(SizeLimitProblem problem);

}  // namespace engines
