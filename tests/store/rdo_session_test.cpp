/*
 * Tests how RdoSession opens a PST store, and how the release helper behaves, against a scripted
 * double that fails a set number of calls with a chosen kind and status. The fixture registers the
 * double's ProgID once per suite. Each test then initialises COM, creates the session's object by
 * that ProgID, and in TearDown releases it before uninitialising COM. Opening a store raises on
 * two failures and raises at once for a disk that is full or a file at its limit. One failure is
 * retried and logged. RdoFolder::Delete is checked to raise on its first refusal without retrying.
 */
#include "store/rdo_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "com/apartment.h"
#include "com/registry.h"
#include "contract/store_contract.h"
#include "scripted_object.h"
#include "store/rdo_dispatch_exception.h"
#include "store/rdo_folder.h"
#include "store/release_dispatch_object.h"
#include "support/failure_log_capture.h"

namespace {

using com::Variant;
using store_test::ScriptedObject;

// The name SetUpTestSuite registers the double's factory under; CreateDispatch in SetUp and in the
// thread test look the class up by it.
constexpr char16_t kScriptedProgId[] = u"PstSplit.Test.Scripted";

// Sessions made as the wizard makes them: on the heap, by ProgID, here the test double's.
class ScriptedSession : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Done once for the suite; every SetUp then gets a new ScriptedObject from this factory, so no
    // scripted failures or recorded calls pass from one test to the next.
    com::RegisterClass(kScriptedProgId, [] { return com::MakeDispatch<ScriptedObject>(); });
  }
  void SetUp() override {
    com::Initialize();
    session_ = std::make_unique<RdoSession>();
    // ASSERT ends the test if creation fails, so object() is never reached on an empty session.
    ASSERT_TRUE(session_->CreateDispatch(kScriptedProgId));
  }
  void TearDown() override {
    // The object is released before Uninitialize, while COM is still initialised on this thread;
    // session_ is null afterwards.
    ReleaseDispatchObject(std::move(session_));
    com::Uninitialize();
  }

  // The downcast holds only because the registered factory made a ScriptedObject; it gives the
  // test the scripted fields of the session's own object.
  ScriptedObject& object() { return static_cast<ScriptedObject&>(*session_->dispatch().get()); }

  com::DispatchPtr Open() const {
    // Five arguments: path, I4(1) and three Missing; the retried call is later checked to carry
    // the same five.
    return session_->OpenPstStore("/data/source.pst", Variant::I4(1), Variant::Missing(),
                                  Variant::Missing(), Variant::Missing());
  }

  std::unique_ptr<RdoSession> session_;
};

// One row: the failure kind the double raises, plus the status and description the exception must
// then carry.
struct OpenFailureCase {
  const char* name;
  ScriptedObject::Failure failure;
  com::Status expected_status;
  const char16_t* expected_description;
};

class OpenPstStoreFailure : public ScriptedSession,
                            public testing::WithParamInterface<OpenFailureCase> {};

// With failures = 2 both tries fail; the rows show that only a kDispatch failure passes the
// scripted description through, kCall keeps the status with an empty description, and kMemory
// raises 0x8007000E whatever status was scripted.
TEST_P(OpenPstStoreFailure, SecondFailureRaisesDispatchExceptionWithStatusAndDescription) {
  const OpenFailureCase& row = GetParam();
  object().failures = 2;
  object().failure = row.failure;
  object().status = 0x8004011D;
  object().description = u"The file needs a password.";
  try {
    Open();
    FAIL() << "no exception";
  } catch (const RdoDispatchException& error) {
    EXPECT_EQ(error.m_scError, row.expected_status);
    EXPECT_EQ(error.m_strDescription, QString::fromUtf16(row.expected_description));
  }
  // Two calls: the first failure is retried once and the second raises.
  EXPECT_EQ(object().calls.size(), 2u);
}

const OpenFailureCase kOpenFailures[] = {
    {"ComponentRefusal", ScriptedObject::Failure::kDispatch, 0x8004011D,
     u"The file needs a password."},
    {"OtherCallFailure", ScriptedObject::Failure::kCall, 0x8004011D, u""},
    {"OutOfMemory", ScriptedObject::Failure::kMemory, 0x8007000E, u""},
};

INSTANTIATE_TEST_SUITE_P(Store, OpenPstStoreFailure, testing::ValuesIn(kOpenFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// A disk with no room for the new file: the failure is raised at once, not
// after a second try that would be refused the same way.
TEST_F(ScriptedSession, OpenPstStoreRefusedForWantOfRoomRaisesAfterOneTry) {
  // One session object serves both statuses, so its recorded calls must be cleared on each pass.
  for (const com::Status status : {contract::kStatusDiskFull, contract::kStatusFileTooLarge}) {
    SCOPED_TRACE(status);
    object().calls.clear();
    object().failures = 2;
    object().status = status;
    try {
      Open();
      FAIL() << "no exception";
    } catch (const RdoDispatchException& error) {
      EXPECT_EQ(error.m_scError, status);
    }
    // A single call shows these two statuses are never retried.
    EXPECT_EQ(object().calls.size(), 1u);
  }
}

TEST_F(ScriptedSession, OpenPstStoreFailingOnceRaisesNothingAndLogsTheFailure) {
  // The first try fails and the second answers a new ScriptedObject, so Open returns a non-empty
  // store.
  object().failures = 1;
  object().answer = Variant::Object(com::MakeDispatch<ScriptedObject>());
  com::DispatchPtr store;
  const FailureLogCapture log;
  EXPECT_NO_THROW(store = Open());
  EXPECT_TRUE(store);
  ASSERT_EQ(log.messages().size(), 1);
  // The status and text come from the double's own defaults, since this test sets neither.
  EXPECT_EQ(log.messages()[0],
            QStringLiteral("RdoSession::OpenPstStore: store call 0x6002001F failed (try 1 of 2, "
                           "retrying): 0x80040107 Scripted failure"));
  ASSERT_EQ(object().calls.size(), 2u);
  // The second, retried call is checked, showing the retry repeats the identifier, kind and all
  // arguments.
  const auto& call = object().calls[1];
  EXPECT_EQ(call.id, 0x6002001F);
  EXPECT_EQ(call.kind, com::CallKind::kMethod);
  ASSERT_EQ(call.args.size(), 5u);
  EXPECT_EQ(call.args[0].text(), u"/data/source.pst");
  EXPECT_EQ(call.args[1].i4(), 1);
  EXPECT_TRUE(call.args[2].is_missing());
}

// A default-constructed session has no object: OpenPstStore makes no call, gives an empty pointer
// and throws nothing.
TEST(RdoSessionEmpty, OpenPstStoreOnAnEmptySessionReachesNothing) {
  const RdoSession session;
  EXPECT_NO_THROW(EXPECT_FALSE(session.OpenPstStore("/x.pst", Variant::I4(1), Variant::Missing(),
                                                    Variant::Missing(), Variant::Missing())));
}

// The new thread never calls com::Initialize (the fixture did so only on the main thread), so
// creation fails and leaves the session empty.
TEST_F(ScriptedSession, CreatingOnAThreadThatHasNotInitialisedFails) {
  std::thread([] {
    RdoSession session;
    EXPECT_FALSE(session.CreateDispatch(kScriptedProgId));
    EXPECT_TRUE(session.empty());
  }).join();
}

TEST(ReleaseDispatchObject, NullSessionDoesNothing) {
  EXPECT_NO_THROW(ReleaseDispatchObject(nullptr));
}

// Counts: kept holds 1 and the session adds 1, giving 2; the release drops the session's reference
// to 1, and kept keeps the object alive for the check.
TEST(ReleaseDispatchObject, ReleasesTheSessionsObject) {
  auto* object = new ScriptedObject;
  const com::DispatchPtr kept(object);
  auto session = std::make_unique<RdoSession>(kept);
  EXPECT_EQ(object->ref_count(), 2u);
  ReleaseDispatchObject(std::move(session));
  EXPECT_EQ(object->ref_count(), 1u);
}

struct DeleteCase {
  const char* name;
  ScriptedObject::Failure failure;
};

class FolderDelete : public testing::TestWithParam<DeleteCase> {};

// Delete does not follow the retry-once rule: one failure of any kind raises, and the double
// records a single method call 0x14.
TEST_P(FolderDelete, RefusalRaisesAtOnceAndTheComponentIsAskedOnce) {
  auto* object = new ScriptedObject;
  const RdoFolder folder{com::DispatchPtr(object)};
  object->failures = 1;
  object->failure = GetParam().failure;
  EXPECT_ANY_THROW(folder.Delete());
  ASSERT_EQ(object->calls.size(), 1u);
  EXPECT_EQ(object->calls[0].id, 0x14);
  EXPECT_EQ(object->calls[0].kind, com::CallKind::kMethod);
}

const DeleteCase kDeleteFailures[] = {
    {"ComponentRefusal", ScriptedObject::Failure::kDispatch},
    {"OtherCallFailure", ScriptedObject::Failure::kCall},
    {"OutOfMemory", ScriptedObject::Failure::kMemory},
};

INSTANTIATE_TEST_SUITE_P(Store, FolderDelete, testing::ValuesIn(kDeleteFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FolderDeleteOnce, SuccessIsOneCall) {
  auto* object = new ScriptedObject;
  const RdoFolder folder{com::DispatchPtr(object)};
  EXPECT_NO_THROW(folder.Delete());
  EXPECT_EQ(object->calls.size(), 1u);
}

// A default RdoFolder has no object, so Delete makes no call and raises nothing.
TEST(FolderDeleteOnce, EmptyFolderReachesNothing) { EXPECT_NO_THROW(RdoFolder().Delete()); }

}  // namespace
