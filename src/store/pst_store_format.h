#pragma once

// Format number handed to the store component when a store is opened or made.
namespace PstStoreFormat {
inline constexpr int KeepSource = 1;
inline constexpr int Unicode = 2;
inline constexpr int Ansi = 3;
}  // namespace PstStoreFormat
