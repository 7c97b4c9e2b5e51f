#pragma once

// The controls the two pages that start split jobs (size, output option) both
// have, under the same ids in both templates. The encryption list, Stop and
// the information buttons differ in id; each template names those itself.
namespace res::split_job {

inline constexpr int kDestination = 1081;
inline constexpr int kBrowse = 1078;
inline constexpr int kApplyPassword = 1031;
inline constexpr int kPassword = 1091;
inline constexpr int kShowPassword = 1105;
inline constexpr int kUnicode = 1063;
inline constexpr int kAnsi = 1062;
inline constexpr int kAddToProfile = 1118;
inline constexpr int kProfile = 1117;
inline constexpr int kWaitText = 1094;
inline constexpr int kBack = 1022;
inline constexpr int kSplit = 1082;
inline constexpr int kClose = 2;
inline constexpr int kHome = 1020;

}  // namespace res::split_job
