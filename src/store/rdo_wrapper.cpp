#include "store/rdo_wrapper.h"

#include <exception>

com::Variant RdoWrapper::InvokeRetried(com::DispId id, com::CallKind kind, com::VarType result,
                                       const std::vector<com::ParamType>& params,
                                       const std::vector<com::Variant>& args) const {
  if (empty()) return com::Variant();
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      return InvokeHelper(id, kind, result, params, args);
    } catch (const std::exception&) {
      // Dropped on purpose: the caller goes on with the empty result.
    }
  }
  return com::Variant();
}

com::DispatchPtr RdoWrapper::GetObject(com::DispId id) const {
  return ObjectOf(InvokeRetried(id, com::CallKind::kGet, com::VarType::kDispatch));
}

QString RdoWrapper::GetText(com::DispId id) const {
  return TextOf(InvokeRetried(id, com::CallKind::kGet, com::VarType::kBstr));
}

std::int32_t RdoWrapper::GetLong(com::DispId id) const {
  const com::Variant value = InvokeRetried(id, com::CallKind::kGet, com::VarType::kI4);
  return value.is_empty() ? 0 : value.i4();
}

bool RdoWrapper::GetBool(com::DispId id) const {
  const com::Variant value = InvokeRetried(id, com::CallKind::kGet, com::VarType::kBool);
  return !value.is_empty() && value.boolean();
}

double RdoWrapper::GetDate(com::DispId id) const {
  const com::Variant value = InvokeRetried(id, com::CallKind::kGet, com::VarType::kDate);
  return value.is_empty() ? 0.0 : value.date();
}

com::DispatchPtr RdoWrapper::GetObjectAt(com::DispId id, const com::Variant& index) const {
  return ObjectOf(InvokeRetried(id, com::CallKind::kGet, com::VarType::kDispatch,
                                {com::ParamType::kVariant}, {index}));
}

com::DispatchPtr RdoWrapper::ObjectOf(const com::Variant& value) {
  return value.type() == com::VarType::kDispatch ? value.object() : nullptr;
}

QString RdoWrapper::TextOf(const com::Variant& value) {
  return value.type() == com::VarType::kBstr ? QString::fromStdU16String(value.text()) : QString();
}

com::Variant RdoWrapper::Bstr(const QString& text) {
  return com::Variant::Bstr(text.toStdU16String());
}
