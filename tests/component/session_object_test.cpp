// The session object called directly through the late-bound client, for the
// calls the wizard's wrappers never get wrong but another client could.

#include "component/session_object.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "com/dispatch_driver.h"
#include "com/dispatch_error.h"
#include "component/component_errors.h"
#include "contract/store_contract.h"
#include "pst/messaging/messaging.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

namespace {

using com::CallKind;
using com::ParamType;
using com::Variant;
using com::VarType;

using contract::session::kOpenPstStore;
// The open call's five parameters are all declared as VARIANT for InvokeHelper. The refusal rows
// do not use this list; they pass raw arguments straight to Invoke.
const std::vector<ParamType> kOpenParams(5, ParamType::kVariant);

// args builds each row's arguments from the test's temporary folder. That way any file a wrongly
// accepted call creates lands where the test checks that the folder stays empty.
struct RefusalCase {
  const char* name;
  com::DispId id;
  CallKind kind;
  std::function<std::vector<Variant>(const std::filesystem::path& dir)> args;
  com::Status expected;
};

// Paths travel as BSTR text built from the path's UTF-16 form.
Variant Text(const std::filesystem::path& path) { return Variant::Bstr(path.u16string()); }

// The first four rows are dispatch-level refusals: an unknown id, a property id called as a
// method, a wrong argument count and a wrong argument type. The rest are the component's own
// refusals of argument values: format 4 and encryption 3, a parent folder that does not exist, and
// a folder lookup while no store is open.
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
       // The trailing optional parameters are passed as Missing, the variant that marks an omitted
       // argument.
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

// A refusal may come as a DispatchError, which must also carry a non-empty description, or as a
// CallError, which is checked only for its status.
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
  // Even a refused create must leave nothing behind, so the folder is checked after every row,
  // whichever error was thrown.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Each row's name becomes the test name suffix, so the names must be unique and contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Component, SessionRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The version text is compared exactly, and the boolean read through 0x2 starts out false.
TEST(SessionObject, ReportsItsOwnVersionAndNotLoggedOnAtFirst) {
  const com::DispatchDriver session(component::MakeSessionObject());
  EXPECT_EQ(session.InvokeHelper(0x6002001D, CallKind::kGet, VarType::kBstr, {}, {}).text(),
            u"1.0");
  EXPECT_FALSE(session.InvokeHelper(0x2, CallKind::kGet, VarType::kBool, {}, {}).boolean());
}

// With no display name given, the store's name comes from the file stem. Here archive.pst gives
// the root folder the path two backslashes followed by archive, as the escaped literal shows.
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
  // Once a store has been opened, the same boolean read through 0x2 turns true.
  EXPECT_TRUE(session.InvokeHelper(0x2, CallKind::kGet, VarType::kBool, {}, {}).boolean());
}

// The engine commits in batches; Logoff must leave every saved item on disk.
TEST(SessionObject, LogoffCompletesTheFileWithEverySavedItem) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "saved.pst";
  const com::DispatchDriver session(component::MakeSessionObject());
  const com::DispatchDriver store(
      session
          .InvokeHelper(
              kOpenPstStore, CallKind::kMethod, VarType::kDispatch, kOpenParams,
              {Text(path), Variant::I4(2), Variant::Missing(), Variant::Missing(), Variant::I4(1)})
          .object());
  const com::DispatchDriver root(
      store.InvokeHelper(0x68, CallKind::kGet, VarType::kDispatch, {}, {}).object());
  const com::DispatchDriver items(
      root.InvokeHelper(0x11, CallKind::kGet, VarType::kDispatch, {}, {}).object());
  // Five items are created through the root folder's items collection and saved one by one. None
  // is read back before the final call.
  constexpr int kSaved = 5;
  for (int i = 0; i < kSaved; ++i) {
    const com::DispatchDriver item(items
                                       .InvokeHelper(0x4, CallKind::kMethod, VarType::kDispatch,
                                                     {ParamType::kVariant}, {Variant::Missing()})
                                       .object());
    item.InvokeHelper(0x6, CallKind::kMethod, VarType::kEmpty, {}, {});
  }
  // Until the closing call the new store is kept elsewhere, so nothing stands at path yet.
  EXPECT_FALSE(std::filesystem::exists(path)) << "a store not yet complete stands under its name";
  session.InvokeHelper(0x12, CallKind::kMethod, VarType::kEmpty, {}, {});

  // The read-back checks both the message list and the folder's item_count, so neither can lag
  // behind the other, and CheckFile must report no problems.
  const auto written = pst::Store::Open(path);
  EXPECT_EQ(written->Messages(written->root_folder()).size(), std::size_t{kSaved});
  EXPECT_EQ(written->ReadFolder(written->root_folder()).item_count, std::uint32_t{kSaved});
  EXPECT_TRUE(pst::CheckFile(path).empty());
}

// The new store takes its name at Logoff: a file that appeared there
// meanwhile is kept, and the refusal says where the store is instead.
TEST(SessionObject, LogoffNeverReplacesAFileThatAppearedMeanwhile) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "taken.pst";
  const com::DispatchPtr session = component::MakeSessionObject();
  const std::vector<Variant> open = {Text(path), Variant::I4(2), Variant::Missing(),
                                     Variant::Missing(), Variant::I4(1)};
  // The store is opened first. Only afterwards does a plain file take its path, before the closing
  // call tries to give the store that name.
  const Variant store = session->Invoke(kOpenPstStore, CallKind::kMethod, open);
  std::ofstream(path) << "came first";
  try {
    session->Invoke(0x12, CallKind::kMethod, std::vector<Variant>{});
    FAIL() << "Logoff replaced a file that was there";
  } catch (const com::DispatchError& error) {
    EXPECT_NE(error.description().find(u"kept as"), std::u16string::npos) << error.what();
  }
  // The file that appeared first must keep its exact bytes.
  EXPECT_EQ(testing_support::ReadFileBytes(path), "came first");
  // Two entries are expected: the untouched file and the new store, kept under another name that
  // the description reports after "kept as".
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);
}

}  // namespace
