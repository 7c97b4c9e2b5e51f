/*
 * Turns engine failures into dispatch errors whose description names the file, says what to try
 * and, for most kinds, adds the engine's own message on a last line. FileError picks the status
 * from the error's kind. Only an input/output failure also looks at the FileAction, through
 * InputOutputError, to choose between create, write and read wording. Every message here is built
 * with Quoted and handed out through Refusal.
 */
#include "component/component_errors.h"

#include "com/text.h"
#include "contract/store_contract.h"

namespace component {
namespace {

// The technical reason goes on a line of its own after the sentence the user reads.
std::u16string Detail(const pst::Error& error) {
  // Example: an engine message "bad block" gives "\nbad block", appended straight after the
  // sentence's full stop.
  std::u16string detail(1, u'\n');
  detail += com::FromUtf8(error.what());
  return detail;
}

com::DispatchError InputOutputError(const pst::Error& error, const std::filesystem::path& file,
                                    FileAction action) {
  const std::u16string name = Quoted(file);
  switch (action) {
    case FileAction::kCreate:
      return Refusal(kStatusCannotCreate, u"The file " + name +
                                              u" cannot be created. Check that its folder "
                                              u"exists, that you may write there and that the "
                                              u"disk has room." +
                                              Detail(error));
    case FileAction::kWrite:
      return Refusal(kStatusCannotWrite, u"The file " + name +
                                             u" cannot be written. Check that you may write "
                                             u"there and that the disk has room." +
                                             Detail(error));
    // Opening and reading leave the switch and share the read message below, which also serves an
    // action outside the enum.
    case FileAction::kOpen:
    case FileAction::kRead:
      break;
  }
  return Refusal(kStatusUnreadable, u"The file " + name +
                                        u" cannot be read. Check that you may read it and that "
                                        u"no other program holds it locked." +
                                        Detail(error));
}

}  // namespace

com::DispatchError FileError(const pst::Error& error, const std::filesystem::path& file,
                             FileAction action) {
  const std::u16string name = Quoted(file);
  switch (error.kind()) {
    case pst::ErrorKind::kIo:
      return InputOutputError(error, file, action);
    // A password failure carries no engine detail: the sentence alone says what is wrong.
    case pst::ErrorKind::kWrongPassword:
      return Refusal(contract::kStatusPstPasswordNeeded,
                     u"The file " + name +
                         u" is protected by a password, and the password "
                         u"is missing or wrong.");
    case pst::ErrorKind::kCorrupt:
    // A missing node is told the same way as damage, with the same status.
    case pst::ErrorKind::kNotFound:
      return Refusal(kStatusDamaged, u"The file " + name +
                                         u" is damaged or is not a PST file. Repair it with the "
                                         u"mail client's repair tool, then try again." +
                                         Detail(error));
    case pst::ErrorKind::kUnsupported:
      return Refusal(
          kStatusUnsupported,
          u"The file " + name + u" uses something this program cannot handle." + Detail(error));
    case pst::ErrorKind::kDiskFull:
      return Refusal(kStatusDiskFull, u"The disk holding the file " + name +
                                          u" is full. Free some space on it, or choose a "
                                          u"folder on another disk, and try again." +
                                          Detail(error));
    case pst::ErrorKind::kLimit:
      return Refusal(kStatusFileTooLarge,
                     u"The file " + name +
                         u" has reached the largest size its format allows. Choose the Unicode "
                         u"format for large files." +
                         Detail(error));
  }
  // Reached only for a kind outside the listed enumerators, which still gets a status and the
  // detail.
  return Refusal(kStatusDamaged, u"The file " + name + u" could not be used." + Detail(error));
}

com::DispatchError Refusal(com::Status status, const std::u16string& description) {
  return com::DispatchError(status, description);
}

std::u16string Quoted(const std::filesystem::path& file) {
  // The path is not escaped, so quote marks inside it are kept as they are.
  std::u16string quoted(1, u'"');
  quoted += file.u16string();
  quoted += u'"';
  return quoted;
}

}  // namespace component
