/*
 * Tests the dispatch driver against a class registered under a test ProgID, whose objects answer
 * every call with its dispatch id and count their own deletion. The tests cover creation by
 * ProgID, failure for an unknown class or a thread that has not initialised, nested Initialize and
 * Uninitialize, release, type and argument errors raised as CallError with a status, and an
 * object's own DispatchError reaching the caller intact. Each test initialises on its own thread
 * in SetUp and uninitialises in TearDown.
 */
#include "com/dispatch_driver.h"

#include <gtest/gtest.h>

#include <thread>

#include "com/apartment.h"
#include "com/counted_object.h"
#include "com/dispatch_error.h"
#include "com/registry.h"

namespace {

using com::CallKind;
using com::ParamType;
using com::Variant;
using com::VarType;

// The class is registered once for the whole suite, in SetUpTestSuite.
constexpr char16_t kProgId[] = u"PstSplit.Test.Counted";

// Refuses every call with a status and a description of its own.
class RefusingObject : public com::Dispatch {
 public:
  Variant Invoke(com::DispId, CallKind, std::span<const Variant>) override {
    // The refusal test checks this status and this text verbatim.
    throw com::DispatchError(0x8004011D, u"The file needs a password.");
  }
};

class DispatchDriverTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Every object shares the one static counter, so its count builds up across tests.
    com::RegisterClass(kProgId,
                       [] { return com::MakeDispatch<com_test::CountedObject>(&deleted_); });
  }
  void SetUp() override { com::Initialize(); }
  void TearDown() override { com::Uninitialize(); }

  static inline int deleted_ = 0;
};

TEST_F(DispatchDriverTest, CreatesByProgIdAndCalls) {
  com::DispatchDriver driver;
  ASSERT_TRUE(driver.CreateDispatch(kProgId));
  // The object echoes the dispatch id, so a result of 0x41 shows the call reached it with that id.
  const Variant result = driver.InvokeHelper(0x41, CallKind::kGet, VarType::kI4, {}, {});
  EXPECT_EQ(result.i4(), 0x41);
}

TEST_F(DispatchDriverTest, CreatingAnUnknownClassFails) {
  com::DispatchDriver driver;
  EXPECT_FALSE(driver.CreateDispatch(u"PstSplit.Test.NoSuchClass"));
  // A failed creation leaves the driver empty.
  EXPECT_TRUE(driver.empty());
}

TEST_F(DispatchDriverTest, CreatingOnAThreadThatHasNotInitialisedFails) {
  bool created = true;
  // The new thread has not called Initialize, so creation fails there even though the test thread
  // has.
  std::thread([&] {
    com::DispatchDriver driver;
    created = driver.CreateDispatch(kProgId);
  }).join();
  EXPECT_FALSE(created);
}

TEST_F(DispatchDriverTest, InitialiseNestsUntilTheLastUninitialise) {
  std::thread([] {
    // A second Initialize on the same thread reports kAlreadyInitialized. The thread stays
    // initialised after the first Uninitialize, and only the second one ends it.
    EXPECT_EQ(com::Initialize(), com::kOk);
    EXPECT_EQ(com::Initialize(), com::kAlreadyInitialized);
    com::Uninitialize();
    EXPECT_TRUE(com::IsInitialized());
    com::Uninitialize();
    EXPECT_FALSE(com::IsInitialized());
  }).join();
}

TEST_F(DispatchDriverTest, ReleaseDeletesTheObject) {
  // deleted_ keeps counting across tests, so the test compares against a snapshot rather than
  // zero.
  const int before = deleted_;
  com::DispatchDriver driver;
  ASSERT_TRUE(driver.CreateDispatch(kProgId));
  driver.ReleaseDispatch();
  EXPECT_TRUE(driver.empty());
  EXPECT_EQ(deleted_, before + 1);
}

struct FailureCase {
  const char* name;
  VarType result;
  std::vector<ParamType> params;
  std::vector<Variant> args;
  com::Status expected;
};

class DriverCallError : public DispatchDriverTest,
                        public testing::WithParamInterface<FailureCase> {};

TEST_P(DriverCallError, RaisesCallErrorWithStatus) {
  const FailureCase& row = GetParam();
  com::DispatchDriver driver;
  ASSERT_TRUE(driver.CreateDispatch(kProgId));
  try {
    // Every row calls dispatch id 1 as a property get; only the declared result type, the
    // parameter types and the arguments differ between rows.
    driver.InvokeHelper(1, CallKind::kGet, row.result, row.params, row.args);
    FAIL() << "no failure raised";
  } catch (const com::CallError& error) {
    EXPECT_EQ(error.status(), row.expected);
  }
}

// The object returns an I4, so asking for text is a mismatch. Text passed for an I4 parameter is a
// mismatch. One declared parameter with no argument is a wrong count.
const FailureCase kFailures[] = {
    {"ResultOfWrongType", VarType::kBstr, {}, {}, com::kTypeMismatch},
    {"TextForAnI4Parameter",
     VarType::kI4,
     {ParamType::kI4},
     {Variant::Bstr(u"1")},
     com::kTypeMismatch},
    {"MissingArgument", VarType::kI4, {ParamType::kBstr}, {}, com::kBadParamCount},
};

INSTANTIATE_TEST_SUITE_P(Com, DriverCallError, testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatchDriverTest, ObjectsRefusalReachesTheCallerWithStatusAndDescription) {
  // The driver is built directly around an object, without a ProgID or CreateDispatch.
  com::DispatchDriver driver(com::MakeDispatch<RefusingObject>());
  try {
    driver.InvokeHelper(1, CallKind::kMethod, VarType::kEmpty, {}, {});
    FAIL() << "no failure raised";
  } catch (const com::DispatchError& error) {
    EXPECT_EQ(error.status(), 0x8004011Du);
    EXPECT_EQ(error.description(), u"The file needs a password.");
    // what() gives the same description as narrow text.
    EXPECT_STREQ(error.what(), "The file needs a password.");
  }
}

TEST_F(DispatchDriverTest, CallOnAnEmptyDriverFails) {
  const com::DispatchDriver driver;
  // A driver with no object throws CallError instead of calling anything.
  EXPECT_THROW(driver.InvokeHelper(1, CallKind::kGet, VarType::kI4, {}, {}), com::CallError);
}

}  // namespace
