#pragma once

#include <filesystem>
#include <string>

#include "com/dispatch_error.h"
#include "com/status.h"
#include "contract/store_contract.h"
#include "pst/error.h"

namespace component {

// The statuses the component reports besides those of the contract, each
// with its own meaning.
inline constexpr com::Status kStatusFileMissing = 0x80030002;   // STG_E_FILENOTFOUND
inline constexpr com::Status kStatusAccessDenied = 0x80030005;  // STG_E_ACCESSDENIED
inline constexpr com::Status kStatusUnreadable = 0x8003001E;    // STG_E_READFAULT
inline constexpr com::Status kStatusFileTooLarge = contract::kStatusFileTooLarge;
inline constexpr com::Status kStatusDiskFull = contract::kStatusDiskFull;
inline constexpr com::Status kStatusCannotCreate = 0x80030103;  // STG_E_CANTSAVE
inline constexpr com::Status kStatusCannotWrite = 0x8003001D;   // STG_E_WRITEFAULT
inline constexpr com::Status kStatusUnsupported = 0x80040102;   // MAPI_E_NO_SUPPORT
inline constexpr com::Status kStatusNotFound = contract::kStatusNotFound;
inline constexpr com::Status kStatusDamaged = 0x8004011B;          // MAPI_E_CORRUPT_DATA
inline constexpr com::Status kStatusNotLoggedOn = 0x80040111;      // MAPI_E_LOGON_FAILED
inline constexpr com::Status kStatusInvalidArgument = 0x80070057;  // E_INVALIDARG
inline constexpr com::Status kStatusFailed = 0x80004005;           // E_FAIL

// What the component was doing with the file when the engine failed; it
// decides how an input/output failure is told.
enum class FileAction { kOpen, kCreate, kRead, kWrite };

// The dispatch error for an engine failure: its status and a description that
// names the file and says what to do.
com::DispatchError FileError(const pst::Error& error, const std::filesystem::path& file,
                             FileAction action);

// A refusal of the component's own, such as a folder or profile that is not there.
com::DispatchError Refusal(com::Status status, const std::u16string& description);

// "\"/home/me/mail.pst\"" as it reads in a description.
std::u16string Quoted(const std::filesystem::path& file);

}  // namespace component
