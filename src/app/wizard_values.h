#pragma once

#include <QString>

#include "store/pst_store_format.h"

// The value sets the wizard's pages and engines hand each other as plain ints.

// The split the user chose on the split-option page (theApp.m_nSplitMode; 0: none yet).
namespace SplitMode {
inline constexpr int BySize = 1;
inline constexpr int ByDateRange = 2;
inline constexpr int BySender = 3;
inline constexpr int SinglePst = 4;
inline constexpr int SeparateFolders = 5;
}  // namespace SplitMode

// Output of the date-range split (theApp.m_nDateOutputMode; 0: none yet).
namespace DateOutputMode {
inline constexpr int SeparatePsts = 1;
inline constexpr int SinglePst = 2;
}  // namespace DateOutputMode

// Kind of an existing store as the store component reports it.
namespace PstType = contract::PstType;

// "ANSI PST", "UNICODE PST", or "" for any other value.
QString PstTypeText(int pst_type);
