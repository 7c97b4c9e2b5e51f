/*
 * Tests the retry-once rule the store wrappers share, using a table of wrapper operations run
 * against a ScriptedObject that fails its first N calls. Each Operation row gives the dispatch
 * identifier, call kind and argument count the double must record, along with the type it answers.
 * Op and With turn a wrapper member into a callable that builds the wrapper around a given object
 * and reports whether the result was non-empty. The parameterised tests cover one call on success,
 * a retry after one failure, an empty result without exception after two, no retry for disk-full
 * or file-too-large statuses, and the log line written for each failed try. Further tests cover
 * RdoMessage::last_failure, a result of the wrong type, and look-ups by name where not found is an
 * answer.
 */
#include "store/rdo_wrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "contract/store_contract.h"
#include "scripted_object.h"
#include "store/rdo_folder.h"
#include "store/rdo_folders.h"
#include "store/rdo_items.h"
#include "store/rdo_message.h"
#include "store/rdo_profiles.h"
#include "store/rdo_session.h"
#include "store/rdo_store.h"
#include "store/rdo_stores.h"
#include "support/failure_log_capture.h"

namespace {

using com::CallKind;
using com::Variant;
using com::VarType;
using store_test::ScriptedObject;

// One operation of the store contract: made on a wrapper around `object`, it
// reports whether it gave a non-empty result.
struct Operation {
  const char* name;
  // The identifier the double must record for the call, compared in the first test.
  com::DispId id;
  CallKind kind;
  // Arguments the wrapper passes, checked on both the first call and the retried call.
  std::size_t arg_count;
  VarType result;  // what the scripted object answers
  // Returns false for members that give nothing, so an operation counts as answered exactly when
  // result is not kEmpty.
  std::function<bool(const com::DispatchPtr& object)> call;
};

// Each non-empty answer is chosen so that the operation reports true: a non-empty string, 42,
// true, a non-zero date or a live object. The default gives an empty Variant for kEmpty rows.
Variant Answer(VarType type) {
  switch (type) {
    case VarType::kBstr:
      return Variant::Bstr(u"answer");
    case VarType::kI4:
      return Variant::I4(42);
    case VarType::kBool:
      return Variant::Bool(true);
    case VarType::kDate:
      return Variant::Date(45000.5);
    case VarType::kDispatch:
      return Variant::Object(com::MakeDispatch<ScriptedObject>());
    default:
      return Variant();
  }
}

// Builds a fresh wrapper around the object on each call; a QString counts as answered when
// non-empty, and any other result through its bool conversion, so 0, false or a null pointer all
// read as not answered.
template <typename Wrapper, typename Result>
std::function<bool(const com::DispatchPtr&)> Op(Result (Wrapper::*get)() const) {
  return [get](const com::DispatchPtr& object) {
    const Result value = (Wrapper(object).*get)();
    if constexpr (std::is_same_v<Result, QString>)
      return !value.isEmpty();
    else
      return static_cast<bool>(value);
  };
}

// For members that take arguments or return nothing; the lambda gets a temporary wrapper built
// from the object.
template <typename Wrapper, typename F>
std::function<bool(const com::DispatchPtr&)> With(F call) {
  return [call](const com::DispatchPtr& object) { return call(Wrapper(object)); };
}

// Shared arguments for rows whose values do not matter, only their count.
const Variant kText = Variant::Bstr(u"x");
const Variant kMissing = Variant::Missing();

// Every operation that follows the retry-once rule, with its identifier and kind.
const Operation kOperations[] = {
    {"SessionGetOutlookVersion", 0x6002001D, CallKind::kGet, 0, VarType::kBstr,
     Op(&RdoSession::GetOutlookVersion)},
    {"SessionGetStores", 0x6, CallKind::kGet, 0, VarType::kDispatch, Op(&RdoSession::GetStores)},
    {"SessionGetProfiles", 0x60020018, CallKind::kGet, 0, VarType::kDispatch,
     Op(&RdoSession::GetProfiles)},
    {"SessionLogoff", 0x12, CallKind::kMethod, 0, VarType::kEmpty,
     With<RdoSession>([](const RdoSession& s) {
       // Logoff returns nothing, so false keeps answered equal to result != kEmpty.
       s.Logoff();
       return false;
     })},
    {"SessionGetFolderByPath", 0x60020016, CallKind::kMethod, 1, VarType::kDispatch,
     With<RdoSession>([](const RdoSession& s) { return bool(s.GetFolderByPath("\\\\A")); })},
    {"SessionLogonToProfile", 0x4, CallKind::kMethod, 6, VarType::kEmpty,
     With<RdoSession>([](const RdoSession& s) {
       // Six arguments, matching the row's arg_count of 6.
       s.LogonToProfile(kText, kMissing, kMissing, kMissing, kMissing, kMissing);
       return false;
     })},
    {"SessionIsLoggedOn", 0x2, CallKind::kGet, 0, VarType::kBool, Op(&RdoSession::IsLoggedOn)},
    {"StoresGetDefaultStore", 0x4, CallKind::kGet, 0, VarType::kDispatch,
     Op(&RdoStores::GetDefaultStore)},
    {"StoresAddPstStore", 0x5, CallKind::kMethod, 3, VarType::kDispatch,
     With<RdoStores>([](const RdoStores& s) {
       // Three arguments: path, I4(2) and kText.
       return bool(s.AddPstStore("/tmp/a.pst", Variant::I4(2), kText));
     })},
    {"StoresAddPstStoreWithPassword", 0x6002000E, CallKind::kMethod, 6, VarType::kDispatch,
     With<RdoStores>([](const RdoStores& s) {
       return bool(s.AddPstStoreWithPassword("/tmp/a.pst", Variant::I4(2), kText, kText,
                                             Variant::Int(1), kMissing));
     })},
    {"StoreGetRootFolder", 0x68, CallKind::kGet, 0, VarType::kDispatch,
     Op(&RdoStore::GetRootFolder)},
    {"StoreGetPstType", 0x65, CallKind::kGet, 0, VarType::kI4, Op(&RdoStore::GetPstType)},
    {"ProfilesGetCount", 0x60020000, CallKind::kGet, 0, VarType::kI4, Op(&RdoProfiles::GetCount)},
    {"ProfilesGetDefaultProfileName", 0x60020004, CallKind::kGet, 0, VarType::kBstr,
     Op(&RdoProfiles::GetDefaultProfileName)},
    {"ProfilesGetItem", 0x0, CallKind::kGet, 1, VarType::kBstr,
     With<RdoProfiles>([](const RdoProfiles& p) { return !p.GetItem(1).isEmpty(); })},
    {"FolderGetName", 0x0, CallKind::kGet, 0, VarType::kBstr, Op(&RdoFolder::GetName)},
    {"FolderGetDefaultMessageClass", 0x7, CallKind::kGet, 0, VarType::kBstr,
     Op(&RdoFolder::GetDefaultMessageClass)},
    {"FolderGetItems", 0x11, CallKind::kGet, 0, VarType::kDispatch, Op(&RdoFolder::GetItems)},
    {"FolderGetFolders", 0x12, CallKind::kGet, 0, VarType::kDispatch, Op(&RdoFolder::GetFolders)},
    {"FolderGetFolderPath", 0x60040001, CallKind::kGet, 0, VarType::kBstr,
     Op(&RdoFolder::GetFolderPath)},
    {"FoldersGetItem", 0x0, CallKind::kGet, 1, VarType::kDispatch,
     With<RdoFolders>([](const RdoFolders& f) { return bool(f.GetItem(Variant::UI4(1))); })},
    {"FoldersGetCount", 0x1, CallKind::kGet, 0, VarType::kI4, Op(&RdoFolders::GetCount)},
    {"FoldersAdd", 0x4, CallKind::kMethod, 2, VarType::kDispatch,
     With<RdoFolders>([](const RdoFolders& f) { return bool(f.Add("Inbox", kMissing)); })},
    {"ItemsGetCount", 0x1, CallKind::kGet, 0, VarType::kI4, Op(&RdoItems::GetCount)},
    {"ItemsGetItem", 0x0, CallKind::kGet, 1, VarType::kDispatch,
     With<RdoItems>([](const RdoItems& i) { return bool(i.GetItem(Variant::UI4(1))); })},
    {"ItemsAdd", 0x4, CallKind::kMethod, 1, VarType::kDispatch,
     With<RdoItems>([](const RdoItems& i) { return bool(i.Add(Variant::Bstr(u"IPM.Note"))); })},
    {"MessageGetSubject", 0x0, CallKind::kGet, 0, VarType::kBstr, Op(&RdoMessage::GetSubject)},
    {"MessageGetFallbackDate", 0x12, CallKind::kGet, 0, VarType::kDate,
     Op(&RdoMessage::GetFallbackDate)},
    {"MessageGetMessageClass", 0x1E, CallKind::kGet, 0, VarType::kBstr,
     Op(&RdoMessage::GetMessageClass)},
    {"MessageGetPrimaryDate", 0x29, CallKind::kGet, 0, VarType::kDate,
     Op(&RdoMessage::GetPrimaryDate)},
    {"MessageGetSenderEmailAddress", 0x32, CallKind::kGet, 0, VarType::kBstr,
     Op(&RdoMessage::GetSenderEmailAddress)},
    {"MessageGetSenderName", 0x34, CallKind::kGet, 0, VarType::kBstr,
     Op(&RdoMessage::GetSenderName)},
    {"MessageGetCopiedFlag1", 0x38, CallKind::kGet, 0, VarType::kBool,
     Op(&RdoMessage::GetCopiedFlag1)},
    {"MessageSetCopiedFlag1", 0x38, CallKind::kPut, 1, VarType::kEmpty,
     With<RdoMessage>([](const RdoMessage& m) {
       // A put with the single value argument, recorded as kPut with one arg.
       m.SetCopiedFlag1(true);
       return false;
     })},
    {"MessageGetSize", 0x3E, CallKind::kGet, 0, VarType::kI4, Op(&RdoMessage::GetSize)},
    {"MessageGetCopiedFlag2", 0x41, CallKind::kGet, 0, VarType::kBool,
     Op(&RdoMessage::GetCopiedFlag2)},
    {"MessageSetCopiedFlag2", 0x41, CallKind::kPut, 1, VarType::kEmpty,
     With<RdoMessage>([](const RdoMessage& m) {
       m.SetCopiedFlag2(false);
       return false;
     })},
    {"MessageCopyTo", 0x5, CallKind::kMethod, 1, VarType::kEmpty,
     With<RdoMessage>([](const RdoMessage& m) {
       // A new double is passed as the copy target, so the call has a live object argument.
       m.CopyTo(Variant::Object(com::MakeDispatch<ScriptedObject>()));
       return false;
     })},
    {"MessageSave", 0x6, CallKind::kMethod, 0, VarType::kBool, Op(&RdoMessage::Save)},
};

class RetryOnce : public testing::TestWithParam<Operation> {
 protected:
  // The object, failing its first `failures` calls with `kind` and `status`.
  com::DispatchPtr Scripted(int failures, ScriptedObject::Failure kind,
                            com::Status status = 0x80040107) {
    // The raw pointer is kept so object() can read the recorded calls; the returned handle holds
    // the reference, and object() is valid only while the test keeps that handle.
    auto* object = new ScriptedObject;
    com::DispatchPtr handle(object);
    object->failures = failures;
    object->failure = kind;
    object->status = status;
    // The answer type comes from the row, so the second try of a retried call can be seen to
    // return a value.
    object->answer = Answer(GetParam().result);
    object_ = object;
    return handle;
  }
  const ScriptedObject& object() const { return *object_; }

 private:
  ScriptedObject* object_ = nullptr;  // borrowed from the handle the test keeps
};

TEST_P(RetryOnce, MakesOneCallWithItsIdentifierKindAndArguments) {
  const Operation& op = GetParam();
  // No failures are scripted; the kind does not matter here.
  const com::DispatchPtr handle = Scripted(0, ScriptedObject::Failure::kDispatch);
  const bool answered = op.call(handle);
  ASSERT_EQ(object().calls.size(), 1u);
  EXPECT_EQ(object().calls[0].id, op.id);
  EXPECT_EQ(object().calls[0].kind, op.kind);
  EXPECT_EQ(object().calls[0].args.size(), op.arg_count);
  EXPECT_EQ(answered, op.result != VarType::kEmpty);
}

TEST_P(RetryOnce, FirstFailureIsRetriedAndTheSecondValueReturned) {
  const Operation& op = GetParam();
  // Each pass calls Scripted again, giving a new object and moving object_ to it, so the count of
  // 2 is per kind.
  for (const auto kind : {ScriptedObject::Failure::kDispatch, ScriptedObject::Failure::kCall,
                          ScriptedObject::Failure::kMemory}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const com::DispatchPtr handle = Scripted(1, kind);
    const bool answered = op.call(handle);
    ASSERT_EQ(object().calls.size(), 2u);
    // The retry repeats the same number of arguments.
    EXPECT_EQ(object().calls[1].args.size(), op.arg_count);
    EXPECT_EQ(answered, op.result != VarType::kEmpty);
  }
}

// Both tries fail; unlike RdoSession::OpenPstStore, these operations give the empty result and
// throw nothing.
TEST_P(RetryOnce, TwoFailuresGiveTheEmptyResultAndRaiseNothing) {
  const Operation& op = GetParam();
  const com::DispatchPtr handle = Scripted(2, ScriptedObject::Failure::kDispatch);
  bool answered = true;
  EXPECT_NO_THROW(answered = op.call(handle));
  EXPECT_EQ(object().calls.size(), 2u);
  EXPECT_FALSE(answered);
}

// A full disk, or a file at its format's limit, refuses the same write again:
// a retry only costs time, item after item.
TEST_P(RetryOnce, AWriteRefusedForWantOfRoomIsNotMadeAgain) {
  const Operation& op = GetParam();
  for (const com::Status status : {contract::kStatusDiskFull, contract::kStatusFileTooLarge}) {
    SCOPED_TRACE(status);
    // Only kDispatch and kCall are tried with these statuses; a single call and a single log line
    // saying the empty result is given show that no retry is made.
    for (const auto kind : {ScriptedObject::Failure::kDispatch, ScriptedObject::Failure::kCall}) {
      const com::DispatchPtr handle = Scripted(2, kind, status);
      const FailureLogCapture log;
      bool answered = true;
      EXPECT_NO_THROW(answered = op.call(handle));
      EXPECT_EQ(object().calls.size(), 1u);
      EXPECT_FALSE(answered);
      ASSERT_EQ(log.messages().size(), 1);
      EXPECT_TRUE(
          log.messages()[0].contains(QStringLiteral("try 1 of 2, giving the empty result")));
    }
  }
}

// Format, for example id 0x60040001: "Rdo...: store call 0x60040001 failed (try 1 of 2, retrying):
// 0x80040107 Scripted failure", then a second line for try 2.
TEST_P(RetryOnce, EachFailedTryIsLoggedWithTheCallAndTheStatus) {
  const Operation& op = GetParam();
  const com::DispatchPtr handle = Scripted(2, ScriptedObject::Failure::kDispatch);
  const FailureLogCapture log;
  op.call(handle);
  ASSERT_EQ(log.messages().size(), 2);
  // The hex is upper case with no leading zeros, so 0x6 becomes "store call 0x6 "; the trailing
  // space keeps it from matching inside 0x60020018.
  const QString call = QStringLiteral("store call 0x%1 ")
                           .arg(QString::number(static_cast<unsigned>(op.id), 16).toUpper());
  for (const QString& message : log.messages()) {
    SCOPED_TRACE(message.toStdString());
    EXPECT_TRUE(message.startsWith(QStringLiteral("Rdo")));
    EXPECT_TRUE(message.contains(call));
    EXPECT_TRUE(message.endsWith(QStringLiteral("0x80040107 Scripted failure")));
  }
  EXPECT_TRUE(log.messages()[0].contains(QStringLiteral("try 1 of 2, retrying")));
  EXPECT_TRUE(log.messages()[1].contains(QStringLiteral("try 2 of 2, giving the empty result")));
}

TEST_P(RetryOnce, ACallThatSucceedsLogsNothing) {
  const com::DispatchPtr handle = Scripted(0, ScriptedObject::Failure::kDispatch);
  const FailureLogCapture log;
  GetParam().call(handle);
  EXPECT_TRUE(log.messages().isEmpty());
}

// A null DispatchPtr gives an empty wrapper: no call is made, no exception is raised and the
// result is not answered.
TEST_P(RetryOnce, EmptyWrapperReachesNothing) {
  bool answered = true;
  EXPECT_NO_THROW(answered = GetParam().call(nullptr));
  EXPECT_FALSE(answered);
}

INSTANTIATE_TEST_SUITE_P(Store, RetryOnce, testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RetryOnce, LogNamesTheWrapperMemberAndTheKindOfFailure) {
  struct Row {
    const char* name;
    ScriptedObject::Failure failure;
    const char* logged;
  };
  // The tail differs by kind: kDispatch logs status then description, kCall logs its own text with
  // the status in parentheses, and kMemory logs only out of memory.
  constexpr Row kRows[] = {
      {"refusal", ScriptedObject::Failure::kDispatch, "0x80040107 Scripted failure"},
      {"call failure", ScriptedObject::Failure::kCall, "Scripted call failure (0x80040107)"},
      {"memory", ScriptedObject::Failure::kMemory, "out of memory"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    auto* object = new ScriptedObject;
    const RdoFolder folder{com::DispatchPtr(object)};
    object->failures = 1;
    object->failure = row.failure;
    const FailureLogCapture log;
    folder.GetFolderPath();
    ASSERT_EQ(log.messages().size(), 1);
    // The prefix names the wrapper class and member, then the call identifier and the try.
    EXPECT_EQ(log.messages()[0], QStringLiteral("RdoFolder::GetFolderPath: store call 0x60040001 "
                                                "failed (try 1 of 2, retrying): ") +
                                     QString::fromUtf8(row.logged));
  }
}

// The caller of a call that gave the empty result can tell why: a save
// refused for a full disk is told apart from one at the format's limit.
TEST(LastFailure, IsTheStatusOfTheFailureThatEndedTheLastCall) {
  struct Row {
    const char* name;
    int failures;
    com::Status status;
    com::Status expected;
  };
  // Traced: 1 failure at 0x80040107 is retried and the second try saves, giving 0; 1 failure with
  // a disk-full status is not retried, so that status ends the call and stays in last_failure.
  constexpr Row kRows[] = {
      {"saved", 0, 0x80040107, 0},
      {"saved on the second try", 1, 0x80040107, 0},
      {"refused twice", 2, 0x80040107, 0x80040107},
      {"disk full, not retried", 1, contract::kStatusDiskFull, contract::kStatusDiskFull},
      {"file at its limit, not retried", 1, contract::kStatusFileTooLarge,
       contract::kStatusFileTooLarge},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    auto* object = new ScriptedObject;
    const RdoMessage message{com::DispatchPtr(object)};
    object->failures = row.failures;
    object->status = row.status;
    // Save answers false even on success, so last_failure reflects only the scripted status and
    // not the returned value.
    object->answer = Variant::Bool(false);
    // Captures the failure lines; they are not checked here.
    const FailureLogCapture quiet;
    message.Save();
    EXPECT_EQ(message.last_failure(), row.expected);
    // The next call that succeeds clears it.
    message.Save();
    // By now every scripted failure is spent (refused twice used both on the first Save), so this
    // Save succeeds and resets it to 0.
    EXPECT_EQ(message.last_failure(), 0u);
  }
}

TEST(RetryOnce, ResultOfTheWrongTypeCountsAsAFailure) {
  auto* object = new ScriptedObject;
  const RdoFolders folders{com::DispatchPtr(object)};
  object->answer = Variant::Bstr(u"not a count");
  // failures is left at 0, yet two calls are made: a string answer to a count getter is treated as
  // a failure, retried, and given as 0.
  EXPECT_EQ(folders.GetCount(), 0);
  EXPECT_EQ(object->calls.size(), 2u);
}

// The tree copy asks for every folder by name before it makes it, and a split
// asks a finished file for folders its empty-folder removal may have taken:
// "not found" is then the answer, not a failure. Any other failure, and "not
// found" for a position, keep the retry-once rule.
TEST(FolderLookUpByName, NotFoundIsAnAnswerAndOtherFailuresAreRetried) {
  // Builds the RdoFolders::GetItem operation for a given index, so one table can compare look-ups
  // by name and by position.
  const auto folder_item = [](Variant index) {
    return With<RdoFolders>([index](const RdoFolders& f) { return bool(f.GetItem(index)); });
  };
  const auto folder_by_path =
      With<RdoSession>([](const RdoSession& s) { return bool(s.GetFolderByPath("\\\\A\\B")); });
  struct Row {
    const char* name;
    std::function<bool(const com::DispatchPtr&)> call;
    com::Status status;
    std::size_t calls;
    int logged;
  };
  // With failures = 2: a name or path with the status these rows call not found stops after one
  // call and logs nothing, while a position with the same status is retried and logged twice.
  const Row kRows[] = {
      {"name not found", folder_item(Variant::Bstr(u"Inbox")), 0x8004010F, 1, 0},
      {"name refused otherwise", folder_item(Variant::Bstr(u"Inbox")), 0x80040107, 2, 2},
      {"position not found", folder_item(Variant::UI4(3)), 0x8004010F, 2, 2},
      {"path not found", folder_by_path, 0x8004010F, 1, 0},
      {"path refused otherwise", folder_by_path, 0x80040107, 2, 2},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    auto* object = new ScriptedObject;
    const com::DispatchPtr handle(object);
    object->failures = 2;
    object->status = row.status;
    // A folder is set as the answer, so only the scripted failures can make the result empty.
    object->answer = Variant::Object(com::MakeDispatch<ScriptedObject>());
    const FailureLogCapture log;
    EXPECT_FALSE(row.call(handle));
    EXPECT_EQ(object->calls.size(), row.calls);
    EXPECT_EQ(log.messages().size(), row.logged);
  }
}

TEST(FolderLookUpByName, AFolderFoundByNameIsReturned) {
  auto* object = new ScriptedObject;
  const RdoFolders folders{com::DispatchPtr(object)};
  object->answer = Variant::Object(com::MakeDispatch<ScriptedObject>());
  EXPECT_TRUE(folders.GetItem(Variant::Bstr(u"Inbox")));
  ASSERT_EQ(object->calls.size(), 1u);
  EXPECT_EQ(object->calls[0].id, 0x0);
  // The name reaches the component as a string argument, not turned into a position.
  EXPECT_EQ(object->calls[0].args.at(0).type(), VarType::kBstr);
}

}  // namespace
