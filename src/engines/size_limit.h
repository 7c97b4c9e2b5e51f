#pragma once

// The size limit of the size split: the number typed on the size page and its
// unit turned into bytes, and the bounds it must keep.

#include <cstdint>
#include <optional>

#include <QString>

namespace engines {

// No output file is made smaller than this, whatever unit the limit was given in.
inline constexpr std::int64_t kMinimumSizeLimit = std::int64_t{5} << 20;

// The typed number as the C library's wtol reads it: leading blanks skipped,
// an optional sign, digits up to the first other character; past the 32-bit
// range it stays at the nearest end. No digits give 0.
std::int64_t SizeNumber(const QString& text);

// The number in the unit: "MB" and "GB" (exact, with case) multiply by 2^20 and
// 2^30; any other unit leaves a number of bytes.
std::int64_t SizeLimitBytes(std::int64_t number, const QString& unit);

enum class SizeLimitProblem { kNone, kBelowMinimum, kAboveSource };

// What is wrong with a limit for a source of source_size bytes: below 5 MB, or
// larger than the source (a limit equal to it is fine).
SizeLimitProblem CheckSizeLimit(std::int64_t limit, std::int64_t source_size);

// The message the size page shows for a problem; empty for none.
QString SizeLimitMessage(SizeLimitProblem problem);

}  // namespace engines
