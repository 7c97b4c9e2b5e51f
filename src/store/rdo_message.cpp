#include "store/rdo_message.h"

namespace {

using com::CallKind;
using com::ParamType;
using com::VarType;

constexpr com::DispId kSubject = 0x0;
constexpr com::DispId kFallbackDate = 0x12;
constexpr com::DispId kMessageClass = 0x1E;
constexpr com::DispId kPrimaryDate = 0x29;
constexpr com::DispId kSenderEmailAddress = 0x32;
constexpr com::DispId kSenderName = 0x34;
constexpr com::DispId kCopiedFlag1 = 0x38;
constexpr com::DispId kSize = 0x3E;
constexpr com::DispId kCopiedFlag2 = 0x41;
constexpr com::DispId kCopyTo = 0x5;
constexpr com::DispId kSave = 0x6;

}  // namespace

QString RdoMessage::GetSubject() const { return GetText(kSubject); }
double RdoMessage::GetFallbackDate() const { return GetDate(kFallbackDate); }
QString RdoMessage::GetMessageClass() const { return GetText(kMessageClass); }
double RdoMessage::GetPrimaryDate() const { return GetDate(kPrimaryDate); }
QString RdoMessage::GetSenderEmailAddress() const { return GetText(kSenderEmailAddress); }
QString RdoMessage::GetSenderName() const { return GetText(kSenderName); }
bool RdoMessage::GetCopiedFlag1() const { return GetBool(kCopiedFlag1); }
void RdoMessage::SetCopiedFlag1(bool value) const { SetBool(kCopiedFlag1, value); }
std::int32_t RdoMessage::GetSize() const { return GetLong(kSize); }
bool RdoMessage::GetCopiedFlag2() const { return GetBool(kCopiedFlag2); }
void RdoMessage::SetCopiedFlag2(bool value) const { SetBool(kCopiedFlag2, value); }

void RdoMessage::CopyTo(const com::Variant& target) const {
  InvokeRetried(kCopyTo, CallKind::kMethod, VarType::kEmpty, {ParamType::kVariant}, {target});
}

bool RdoMessage::Save() const {
  const com::Variant lost_characters = InvokeRetried(kSave, CallKind::kMethod, VarType::kBool);
  return !lost_characters.is_empty() && lost_characters.boolean();
}

void RdoMessage::SetBool(com::DispId id, bool value) const {
  InvokeRetried(id, CallKind::kPut, VarType::kEmpty, {ParamType::kBool},
                {com::Variant::Bool(value)});
}
