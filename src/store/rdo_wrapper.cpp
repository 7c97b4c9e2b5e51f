/*
 * Runs every late-bound call of the store wrappers through one loop, Invoke, which makes at most
 * kTries attempts. Any failure becomes an empty com::Variant, and its status is kept in
 * last_failure_. The typed getters and GetObjectAt go through InvokeRetried, which treats the
 * component's "not found" as a failure. LookUpObject goes through InvokeLookUp, which returns the
 * empty result at once on "not found". Each failed try is logged with the calling member's name,
 * the dispatch identifier and the failure's text. ObjectOf and TextOf turn a result of any other
 * type, the empty one included, into a null object or empty text.
 */
#include "store/rdo_wrapper.h"

#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "com/dispatch_error.h"
#include "contract/store_contract.h"
#include "store/failure_log.h"
#include "store/write_refusal.h"

namespace {

// Two tries in all, the call and one retry; the log prints it as "try N of 2".
constexpr int kTries = 2;

// "0x6002001F": dispatch identifiers read as the contract writes them.
std::string DispIdText(com::DispId id) {
  char text[16];
  // snprintf cuts the text to the buffer rather than writing past it.
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(id));
  return text;
}

// "RdoSession::OpenPstStore" out of the caller's whole signature.
std::string_view MemberName(const std::source_location& caller) {
  // The text's form depends on the compiler. For "com::DispatchPtr RdoSession::OpenPstStore(const
  // QString&) const", cutting at '(' leaves "com::DispatchPtr RdoSession::OpenPstStore", and the
  // part after the last space is "RdoSession::OpenPstStore".
  std::string_view name = caller.function_name();
  name = name.substr(0, name.find('('));
  const std::size_t space = name.rfind(' ');
  return space == std::string_view::npos ? name : name.substr(space + 1);
}

// Only a DispatchError carrying kStatusNotFound counts. A CallError or any other exception with
// that status still follows the retry rule.
bool IsNotFound(const std::exception& error) {
  const auto* refusal = dynamic_cast<const com::DispatchError*>(&error);
  return refusal != nullptr && refusal->status() == contract::kStatusNotFound;
}

// The component's status of a failure; 0 when it gave none.
com::Status StatusOf(const std::exception& error) {
  // A bad_alloc or any other exception gives 0. WriteRefusalOf(0) is kNone, so such a failure is
  // retried.
  if (const auto* refusal = dynamic_cast<const com::DispatchError*>(&error))
    return refusal->status();
  if (const auto* failure = dynamic_cast<const com::CallError*>(&error)) return failure->status();
  return 0;
}

// The failure's status and the component's description, when it gave them.
QString FailureText(const std::exception& error) {
  // The status text and the component's description are joined by one space.
  if (const auto* refusal = dynamic_cast<const com::DispatchError*>(&error)) {
    return QString::fromStdString(com::StatusText(refusal->status())) + QStringLiteral(" ") +
           QString::fromStdU16String(refusal->description());
  }
  if (dynamic_cast<const std::bad_alloc*>(&error)) return QStringLiteral("out of memory");
  return QString::fromStdString(error.what());  // CallError's text carries its status
}

}  // namespace

com::Variant RdoWrapper::InvokeRetried(com::DispId id, com::CallKind kind, com::VarType result,
                                       const std::vector<com::ParamType>& params,
                                       const std::vector<com::Variant>& args,
                                       std::source_location caller) const {
  return Invoke(id, kind, result, params, args, NotFound::kFailure, caller);
}

com::Variant RdoWrapper::Invoke(com::DispId id, com::CallKind kind, com::VarType result,
                                const std::vector<com::ParamType>& params,
                                const std::vector<com::Variant>& args, NotFound not_found,
                                const std::source_location& caller) const {
  // Cleared first, so an empty wrapper or a "not found" answer leaves 0 rather than the status of
  // an earlier call.
  last_failure_ = 0;
  if (empty()) return com::Variant();
  // A failed first try with a status outside WriteRefusal is logged as "retrying" and loops. If
  // the second try also fails, it is logged as "giving the empty result" and breaks. A disk-full
  // status on the first try is logged once and breaks at once.
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    try {
      com::Variant answer = InvokeHelper(id, kind, result, params, args);
      // A success on the second try clears the status the first failed try recorded.
      last_failure_ = 0;
      return answer;
    } catch (const std::exception& error) {
      // The same lookup would not find it either.
      if (not_found == NotFound::kAnswer && IsNotFound(error)) return com::Variant();
      // Set before the refusal test, which reads it.
      last_failure_ = StatusOf(error);
      // A file that takes no more refuses the same write again.
      const bool retried = attempt < kTries && WriteRefusalOf(last_failure_) == WriteRefusal::kNone;
      // Dropped on purpose: the caller goes on with the empty result.
      LogFailedTry(id, attempt, retried, error, caller);
      if (!retried) break;
    }
  }
  // Reached only after a failure that was not retried.
  return com::Variant();
}

void RdoWrapper::LogFailedTry(com::DispId id, int attempt, bool retried,
                              const std::exception& error, const std::source_location& caller) {
  // noquote and nospace print the text as written, giving a line such as "Member: store call 0x1
  // failed (try 1 of 2, retrying): text".
  qCWarning(lcFailures).noquote().nospace()
      << QLatin1String(MemberName(caller)) << ": store call " << DispIdText(id).c_str()
      << " failed (try " << attempt << " of " << kTries
      << (retried ? ", retrying" : ", giving the empty result") << "): " << FailureText(error);
}

com::DispatchPtr RdoWrapper::GetObject(com::DispId id, std::source_location caller) const {
  // A failed call or a result that is not a dispatch object gives nullptr.
  return ObjectOf(InvokeRetried(id, com::CallKind::kGet, com::VarType::kDispatch, {}, {}, caller));
}

QString RdoWrapper::GetText(com::DispId id, std::source_location caller) const {
  return TextOf(InvokeRetried(id, com::CallKind::kGet, com::VarType::kBstr, {}, {}, caller));
}

std::int32_t RdoWrapper::GetLong(com::DispId id, std::source_location caller) const {
  const com::Variant value =
      InvokeRetried(id, com::CallKind::kGet, com::VarType::kI4, {}, {}, caller);
  // A failure gives 0. last_failure() tells a failure that carried a status apart from a real 0.
  return value.is_empty() ? 0 : value.i4();
}

bool RdoWrapper::GetBool(com::DispId id, std::source_location caller) const {
  const com::Variant value =
      InvokeRetried(id, com::CallKind::kGet, com::VarType::kBool, {}, {}, caller);
  // A failure reads as false.
  return !value.is_empty() && value.boolean();
}

double RdoWrapper::GetDate(com::DispId id, std::source_location caller) const {
  const com::Variant value =
      InvokeRetried(id, com::CallKind::kGet, com::VarType::kDate, {}, {}, caller);
  // A failure reads as 0.0.
  return value.is_empty() ? 0.0 : value.date();
}

com::DispatchPtr RdoWrapper::GetObjectAt(com::DispId id, const com::Variant& index,
                                         std::source_location caller) const {
  // Here "not found" is a failure and is retried and logged, unlike LookUpObject.
  return ObjectOf(InvokeRetried(id, com::CallKind::kGet, com::VarType::kDispatch,
                                {com::ParamType::kVariant}, {index}, caller));
}

com::Variant RdoWrapper::InvokeLookUp(com::DispId id, com::CallKind kind, com::VarType result,
                                      const std::vector<com::ParamType>& params,
                                      const std::vector<com::Variant>& args,
                                      std::source_location caller) const {
  return Invoke(id, kind, result, params, args, NotFound::kAnswer, caller);
}

com::DispatchPtr RdoWrapper::LookUpObject(com::DispId id, const com::Variant& name,
                                          std::source_location caller) const {
  return ObjectOf(InvokeLookUp(id, com::CallKind::kGet, com::VarType::kDispatch,
                               {com::ParamType::kVariant}, {name}, caller));
}

com::DispatchPtr RdoWrapper::ObjectOf(const com::Variant& value) {
  // The empty Variant, and any other type, give nullptr.
  return value.type() == com::VarType::kDispatch ? value.object() : nullptr;
}

QString RdoWrapper::TextOf(const com::Variant& value) {
  // The empty Variant and non-text results give an empty QString.
  return value.type() == com::VarType::kBstr ? QString::fromStdU16String(value.text()) : QString();
}

com::Variant RdoWrapper::Bstr(const QString& text) {
  // A QString goes out as UTF-16 text for a BSTR argument.
  return com::Variant::Bstr(text.toStdU16String());
}
