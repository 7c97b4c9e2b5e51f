#pragma once

// What the wizard's store wrappers and the store component agree on: the class
// name, the dispatch identifiers of each object's members, the status callers
// test for, and the numbers for a file's format, kind and encryption. Standard
// C++ only, so both sides include it and neither includes the other.

#include <cstdint>
#include <string_view>

namespace contract {

using DispId = std::int32_t;   // com::DispId
using Status = std::uint32_t;  // com::Status

// The session class every caller creates.
inline constexpr std::u16string_view kSessionProgId = u"Redemption.RDOSession";

// OpenPstStore's status for a file whose password was not given or is wrong
// (MAPI_E_FAILONEPROVIDER). Every other status is the component's own.
inline constexpr Status kStatusPstPasswordNeeded = 0x8004011D;

// A member asked for that is not there (MAPI_E_NOT_FOUND): a subfolder by
// position, a folder path, a profile. A subfolder asked for by name that is
// not there is answered with nothing (a null object) instead.
inline constexpr Status kStatusNotFound = 0x8004010F;

// Why a new file takes no more: its disk is full (ERROR_DISK_FULL as an
// HRESULT), or it has reached the largest size its format allows
// (STG_E_MEDIUMFULL). A job tells them apart to say what to do.
inline constexpr Status kStatusDiskFull = 0x80070070;
inline constexpr Status kStatusFileTooLarge = 0x80030070;

// Format number of OpenPstStore, AddPstStore and AddPstStoreWithPassword.
namespace PstStoreFormat {
inline constexpr int KeepSource = 1;  // open an existing file as it is
inline constexpr int Unicode = 2;     // create a new Unicode file
inline constexpr int Ansi = 3;        // create a new ANSI file
}  // namespace PstStoreFormat

// Kind of an existing store, as RdoStore::GetPstType reports it.
namespace PstType {
inline constexpr int Ansi = 1;
inline constexpr int Unicode = 2;
}  // namespace PstType

// PstEncryption: encryption number of a new file, OpenPstStore's fifth argument.
inline constexpr int kEncryptionNone = 0;
inline constexpr int kEncryptionCompressible = 1;
inline constexpr int kEncryptionHigh = 2;

// Dispatch identifiers, one namespace per object.
namespace session {
inline constexpr DispId kLoggedOn = 0x2;
inline constexpr DispId kLogonToProfile = 0x4;
inline constexpr DispId kStores = 0x6;
inline constexpr DispId kLogoff = 0x12;
inline constexpr DispId kFolderByPath = 0x60020016;
inline constexpr DispId kProfiles = 0x60020018;
inline constexpr DispId kOutlookVersion = 0x6002001D;
inline constexpr DispId kOpenPstStore = 0x6002001F;
}  // namespace session

namespace stores {
inline constexpr DispId kDefaultStore = 0x4;
inline constexpr DispId kAddPstStore = 0x5;
inline constexpr DispId kAddPstStoreWithPassword = 0x6002000E;
}  // namespace stores

namespace store {
inline constexpr DispId kPstType = 0x65;
inline constexpr DispId kRootFolder = 0x68;
}  // namespace store

namespace profiles {
inline constexpr DispId kItem = 0x0;
inline constexpr DispId kCount = 0x60020000;
inline constexpr DispId kDefaultProfileName = 0x60020004;
}  // namespace profiles

namespace folder {
inline constexpr DispId kName = 0x0;
inline constexpr DispId kDefaultMessageClass = 0x7;
inline constexpr DispId kItems = 0x11;
inline constexpr DispId kFolders = 0x12;
inline constexpr DispId kDelete = 0x14;
inline constexpr DispId kFolderPath = 0x60040001;
}  // namespace folder

// RdoFolders and RdoItems share their members' identifiers.
namespace folders {
inline constexpr DispId kItem = 0x0;
inline constexpr DispId kCount = 0x1;
inline constexpr DispId kAdd = 0x4;
}  // namespace folders

namespace items {
inline constexpr DispId kItem = folders::kItem;
inline constexpr DispId kCount = folders::kCount;
inline constexpr DispId kAdd = folders::kAdd;
}  // namespace items

namespace message {
inline constexpr DispId kSubject = 0x0;
inline constexpr DispId kCopyTo = 0x5;
inline constexpr DispId kSave = 0x6;
inline constexpr DispId kFallbackDate = 0x12;
inline constexpr DispId kMessageClass = 0x1E;
inline constexpr DispId kPrimaryDate = 0x29;
inline constexpr DispId kSenderEmailAddress = 0x32;
inline constexpr DispId kSenderName = 0x34;
inline constexpr DispId kCopiedFlag1 = 0x38;
inline constexpr DispId kSize = 0x3E;
inline constexpr DispId kCopiedFlag2 = 0x41;
}  // namespace message

}  // namespace contract
