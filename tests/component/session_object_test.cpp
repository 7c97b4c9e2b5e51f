// The session object called directly through the late-bound client, for the
// calls the wizard's wrappers never get wrong but another client could.

#include "component/session_object.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "com/dispatch_driver.h"
#include "com/dispatch_error.h"
#include "component/component_errors.h"
#include "support/test_paths.h"

namespace {

using com::CallKind;
using com::ParamType;
using com::Variant;
using com::VarType;

constexpr com::DispId kOpenPstStore = 0x6002001F;
const std::vector<ParamType> kOpenParams(5, ParamType::kVariant);

struct RefusalCase {
  const char* name;
  com::DispId id;
  CallKind kind;
  std::function<std::vector<Variant>(const std::filesystem::path& dir)> args;
  com::Status expected;
};

Variant Text(const std::filesystem::path& path) { return Variant::Bstr(path.u16string()); }

const RefusalCase kRefusals[] = {
    {"UnknownMember", 0x7777, CallKind::kGet, [](auto&) { return std::vector<Variant>{}; },
     com::kMemberNotFound},
    {"PropertyCalledAsMethod", 0x2, CallKind::kMethod, [](auto&) { return std::vector<Variant>{}; },
     com::kMemberNotFound},
    {"OpenWithFourArguments", kOpenPstStore, CallKind::kMethod,
     [](auto& dir) { return std::vector<Variant>(4, Text(dir / "a.pst")); }, com::kBadParamCount},
    {"OpenWithANumberForThePath", kOpenPstStore, CallKind::kMethod,
     [](auto&) { return std::vector<Variant>(5, Variant::I4(1)); }, com::kTypeMismatch},
    {"FormatFour", kOpenPstStore, CallKind::kMethod,
     [](auto& dir) {
       return std::vector<Variant>{Text(dir / "a.pst"), Variant::I4(4), Variant::Missing(),
                                   Variant::Missing(), Variant::Missing()};
     },
     component::kStatusInvalidArgument},
    {"EncryptionThree", kOpenPstStore, CallKind::kMethod,
     [](auto& dir) {
       return std::vector<Variant>{Text(dir / "a.pst"), Variant::I4(2), Variant::Missing(),
                                   Variant::Missing(), Variant::I4(3)};
     },
     component::kStatusInvalidArgument},
    {"CreateInAMissingFolder", kOpenPstStore, CallKind::kMethod,
     [](auto& dir) {
       return std::vector<Variant>{Text(dir / "no" / "a.pst"), Variant::I4(2), Variant::Missing(),
                                   Variant::Missing(), Variant::Missing()};
     },
     component::kStatusCannotCreate},
    {"FolderByPathWithNothingOpen", 0x60020016, CallKind::kMethod,
     [](auto&) { return std::vector<Variant>{Variant::Bstr(u"\\\\A")}; },
     component::kStatusNotFound},
};

class SessionRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(SessionRefusal, RaisesItsStatusAndCreatesNothing) {
  const RefusalCase& row = GetParam();
  testing_support::TempDir dir;
  const com::DispatchPtr session = component::MakeSessionObject();
  try {
    session->Invoke(row.id, row.kind, row.args(dir.path()));
    FAIL() << "no refusal";
  } catch (const com::DispatchError& error) {
    EXPECT_EQ(error.status(), row.expected) << error.what();
    EXPECT_FALSE(error.description().empty());
  } catch (const com::CallError& error) {
    EXPECT_EQ(error.status(), row.expected) << error.what();
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(Component, SessionRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SessionObject, ReportsItsOwnVersionAndNotLoggedOnAtFirst) {
  const com::DispatchDriver session(component::MakeSessionObject());
  EXPECT_EQ(session.InvokeHelper(0x6002001D, CallKind::kGet, VarType::kBstr, {}, {}).text(),
            u"1.0");
  EXPECT_FALSE(session.InvokeHelper(0x2, CallKind::kGet, VarType::kBool, {}, {}).boolean());
}

TEST(SessionObject, NewFileIsNamedAfterItsStemWithoutADisplayName) {
  testing_support::TempDir dir;
  const com::DispatchDriver session(component::MakeSessionObject());
  const Variant store =
      session.InvokeHelper(kOpenPstStore, CallKind::kMethod, VarType::kDispatch, kOpenParams,
                           {Text(dir.path() / "archive.pst"), Variant::I4(3), Variant::Missing(),
                            Variant::Missing(), Variant::I4(0)});
  const com::DispatchDriver opened(store.object());
  const com::DispatchDriver root(
      opened.InvokeHelper(0x68, CallKind::kGet, VarType::kDispatch, {}, {}).object());
  EXPECT_EQ(root.InvokeHelper(0x60040001, CallKind::kGet, VarType::kBstr, {}, {}).text(),
            u"\\\\archive");
  EXPECT_EQ(opened.InvokeHelper(0x65, CallKind::kGet, VarType::kI4, {}, {}).i4(), 1);
  EXPECT_TRUE(session.InvokeHelper(0x2, CallKind::kGet, VarType::kBool, {}, {}).boolean());
}

}  // namespace
