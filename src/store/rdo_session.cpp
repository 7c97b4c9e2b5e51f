/*
 * Wraps one session of the store component: opening or creating a PST file, logging on to a
 * profile, reaching its stores, profiles and folders, and logging off. OpenPstStore runs its own
 * two-try logic on InvokeHelper and turns failures into RdoDispatchException. Every other call
 * here goes through the wrapper's InvokeRetried, InvokeLookUp or getter paths.
 */
#include "store/rdo_session.h"

#include <exception>
#include <new>
#include <source_location>

#include "com/dispatch_error.h"
#include "contract/store_contract.h"
#include "store/rdo_dispatch_exception.h"
#include "store/write_refusal.h"

namespace {

using com::CallKind;
using com::ParamType;
using com::VarType;

using namespace contract::session;

}  // namespace

com::DispatchPtr RdoSession::OpenPstStore(const QString& path, const com::Variant& format,
                                          const com::Variant& display_name,
                                          const com::Variant& password,
                                          const com::Variant& encryption) const {
  // An empty session returns null without calling the component or throwing.
  if (empty()) return nullptr;
  // Built once and captured by reference, so both tries send the same five arguments in the same
  // order.
  const std::vector<com::Variant> args{Bstr(path), format, display_name, password, encryption};
  const auto call = [&] {
    return ObjectOf(InvokeHelper(kOpenPstStore, CallKind::kMethod, VarType::kDispatch,
                                 {ParamType::kBstr, ParamType::kVariant, ParamType::kVariant,
                                  ParamType::kVariant, ParamType::kVariant},
                                 args));
  };
  // On the first try, a write refusal ends the call at once. Any other DispatchError or
  // std::exception is logged as try 1, and the second try follows. Exceptions not derived from
  // std::exception leave this function as they are.
  try {
    return call();
  } catch (const com::DispatchError& error) {
    // A disk with no room for the new file refuses it the same way again.
    if (WriteRefusalOf(error.status()) != WriteRefusal::kNone)
      throw RdoDispatchException(error.status(), QString::fromStdU16String(error.description()));
    // The first failure is dropped; only the second reaches the caller.
    LogFailedTry(kOpenPstStore, 1, true, error, std::source_location::current());
  } catch (const std::exception& error) {
    LogFailedTry(kOpenPstStore, 1, true, error, std::source_location::current());
  }
  // Whatever kind of failure the second try raised, the caller sees one type.
  try {
    // The second try maps three kinds of failure. A DispatchError keeps its status and
    // description, a CallError keeps only its status, and a bad_alloc becomes kOutOfMemory. For
    // the last two, what() falls back to the status text.
    return call();
  } catch (const com::DispatchError& error) {
    throw RdoDispatchException(error.status(), QString::fromStdU16String(error.description()));
  } catch (const com::CallError& error) {
    throw RdoDispatchException(error.status(), QString());
  } catch (const std::bad_alloc&) {
    throw RdoDispatchException(com::kOutOfMemory, QString());
  }
}

QString RdoSession::GetOutlookVersion() const { return GetText(kOutlookVersion); }

com::DispatchPtr RdoSession::GetStores() const { return GetObject(kStores); }

com::DispatchPtr RdoSession::GetProfiles() const { return GetObject(kProfiles); }

void RdoSession::Logoff() const { InvokeRetried(kLogoff, CallKind::kMethod, VarType::kEmpty); }

// Goes through InvokeLookUp rather than InvokeRetried, with the path converted to a BSTR.
com::DispatchPtr RdoSession::GetFolderByPath(const QString& folder_path) const {
  return ObjectOf(InvokeLookUp(kFolderByPath, CallKind::kMethod, VarType::kDispatch,
                               {ParamType::kBstr}, {Bstr(folder_path)}));
}

void RdoSession::LogonToProfile(const com::Variant& profile_name, const com::Variant& password,
                                const com::Variant& show_dialog, const com::Variant& new_session,
                                const com::Variant& parent_window,
                                const com::Variant& no_mail) const {
  // All six arguments pass through as variants in the order given, and no result is kept.
  InvokeRetried(kLogonToProfile, CallKind::kMethod, VarType::kEmpty,
                {ParamType::kVariant, ParamType::kVariant, ParamType::kVariant, ParamType::kVariant,
                 ParamType::kVariant, ParamType::kVariant},
                {profile_name, password, show_dialog, new_session, parent_window, no_mail});
}

bool RdoSession::IsLoggedOn() const { return GetBool(kLoggedOn); }
