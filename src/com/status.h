#pragma once

#include <cstdint>

namespace com {

// A 32-bit automation status (HRESULT bits): the top bit set means failure.
using Status = std::uint32_t;

inline constexpr Status kOk = 0x00000000;                  // S_OK
inline constexpr Status kAlreadyInitialized = 0x00000001;  // S_FALSE from a nested initialise
inline constexpr Status kMemberNotFound = 0x80020003;      // DISP_E_MEMBERNOTFOUND
inline constexpr Status kParamNotFound = 0x80020004;       // DISP_E_PARAMNOTFOUND
inline constexpr Status kTypeMismatch = 0x80020005;        // DISP_E_TYPEMISMATCH
inline constexpr Status kBadParamCount = 0x8002000E;       // DISP_E_BADPARAMCOUNT
inline constexpr Status kClassNotRegistered = 0x80040154;  // REGDB_E_CLASSNOTREG
inline constexpr Status kNotInitialized = 0x800401F0;      // CO_E_NOTINITIALIZED
inline constexpr Status kOutOfMemory = 0x8007000E;         // E_OUTOFMEMORY
inline constexpr Status kInvalidArgument = 0x80070057;     // E_INVALIDARG

}  // namespace com
