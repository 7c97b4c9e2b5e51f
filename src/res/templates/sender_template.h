/*
 * Control ids of the sender page. Numbers such as 1019 or 1093 also appear on other pages, because
 * ids only need to be unique within one template.
 */
#pragma once

#include "platform/dialog_template.h"

// The sender page, template 173.
namespace res::sender {

inline constexpr int kSenderList = 1068;
inline constexpr int kHelpMenu = 1008;
inline constexpr int kHome = 1020;
inline constexpr int kBack = 1022;
inline constexpr int kNext = 1023;
inline constexpr int kStop = 1019;
inline constexpr int kClose = 2;
inline constexpr int kProgress = 1093;
inline constexpr int kStatus = 1116;
inline constexpr int kPercentage = 1120;

const platform::DialogTemplate& Template();

}  // namespace res::sender
