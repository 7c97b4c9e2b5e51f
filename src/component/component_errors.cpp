#include "component/component_errors.h"

#include "com/text.h"
#include "contract/store_contract.h"

namespace component {
namespace {

std::u16string Detail(const pst::Error& error) { return com::FromUtf8(error.what()); }

com::DispatchError InputOutputError(const pst::Error& error, const std::filesystem::path& file,
                                    FileAction action) {
  const std::u16string name = Quoted(file);
  switch (action) {
    case FileAction::kCreate:
      return Refusal(kStatusCannotCreate, u"The file " + name + u" cannot be created (" +
                                              Detail(error) +
                                              u"). Check that its folder exists, that you may "
                                              u"write there and that the disk has room.");
    case FileAction::kWrite:
      return Refusal(kStatusCannotWrite, u"The file " + name + u" cannot be written (" +
                                             Detail(error) +
                                             u"). Check that you may write there and that the "
                                             u"disk has room.");
    case FileAction::kOpen:
    case FileAction::kRead:
      break;
  }
  return Refusal(kStatusUnreadable, u"The file " + name + u" cannot be read (" + Detail(error) +
                                        u"). Check that you may read it and that no other "
                                        u"program holds it locked.");
}

}  // namespace

com::DispatchError FileError(const pst::Error& error, const std::filesystem::path& file,
                             FileAction action) {
  const std::u16string name = Quoted(file);
  switch (error.kind()) {
    case pst::ErrorKind::kIo:
      return InputOutputError(error, file, action);
    case pst::ErrorKind::kWrongPassword:
      return Refusal(contract::kStatusPstPasswordNeeded,
                     u"The file " + name +
                         u" is protected by a password, and the password "
                         u"is missing or wrong.");
    case pst::ErrorKind::kCorrupt:
    case pst::ErrorKind::kNotFound:
      return Refusal(kStatusDamaged, u"The file " + name + u" is damaged or is not a PST file (" +
                                         Detail(error) +
                                         u"). Repair it with the mail client's repair tool, "
                                         u"then try again.");
    case pst::ErrorKind::kUnsupported:
      return Refusal(kStatusUnsupported, u"The file " + name +
                                             u" uses something this program cannot handle (" +
                                             Detail(error) + u").");
    case pst::ErrorKind::kLimit:
      return Refusal(kStatusFileTooLarge,
                     u"The file " + name + u" has reached the largest size its format allows (" +
                         Detail(error) + u"). Choose the Unicode format for large files.");
  }
  return Refusal(kStatusDamaged, u"The file " + name + u" failed: " + Detail(error));
}

com::DispatchError Refusal(com::Status status, const std::u16string& description) {
  return com::DispatchError(status, description);
}

std::u16string Quoted(const std::filesystem::path& file) {
  std::u16string quoted(1, u'"');
  quoted += file.u16string();
  quoted += u'"';
  return quoted;
}

}  // namespace component
