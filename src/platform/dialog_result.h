#pragma once

namespace platform {

// Results of a modal run and answers of a message box.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
// A modal run ended by PostQuit().
inline constexpr int kIdQuit = -1;

}  // namespace platform
