/*
 * Control ids of the date-range page and its template accessor. Back (1022) and Close (2) match
 * empty_page and file_info, while Next here is 1020 and the Help menu button 1019, not the 1008
 * the file-info and main pages use.
 */
#pragma once

#include "platform/dialog_template.h"

// The date-range page, template 172.
namespace res::date_range {

inline constexpr int kRangeGroup = 1113;
inline constexpr int kPredefined = 1125;
inline constexpr int kPeriod = 1073;
inline constexpr int kManual = 1126;
inline constexpr int kStartDate = 1122;
inline constexpr int kEndDate = 1123;
inline constexpr int kRangeList = 1059;
inline constexpr int kAdd = 1060;
inline constexpr int kRemove = 1061;
inline constexpr int kSinglePst = 1124;
inline constexpr int kSeparatePst = 1017;
inline constexpr int kHelpMenu = 1019;
inline constexpr int kHome = 1023;
inline constexpr int kBack = 1022;
inline constexpr int kNext = 1020;
inline constexpr int kClose = 2;

const platform::DialogTemplate& Template();

}  // namespace res::date_range
