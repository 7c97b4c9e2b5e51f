/*
 * Reads an item's text, date, size and flag properties through the wrapper's getters. The two
 * copied-flag setters, CopyTo and Save all write through InvokeRetried.
 */
#include "store/rdo_message.h"

#include "contract/store_contract.h"

namespace {

using com::CallKind;
using com::ParamType;
using com::VarType;

using namespace contract::message;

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
  // An empty return counts as false, so lost characters are reported only when the component
  // explicitly answers true.
  return !lost_characters.is_empty() && lost_characters.boolean();
}

// The default caller argument is evaluated where SetBool is called. The location passed on to
// InvokeRetried is therefore the line inside SetCopiedFlag1 or SetCopiedFlag2, not this one.
void RdoMessage::SetBool(com::DispId id, bool value, std::source_location caller) const {
  InvokeRetried(id, CallKind::kPut, VarType::kEmpty, {ParamType::kBool},
                {com::Variant::Bool(value)}, caller);
}
