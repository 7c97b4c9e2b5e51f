/*
 * Tests DispatchPtr reference counting. Copy construction and copy assignment each add a
 * reference, self-assignment adds none, and leaving scope releases one. The last release deletes
 * the object. A Variant holding an object keeps its own reference until it is cleared.
 */
#include "com/dispatch_ptr.h"

#include <gtest/gtest.h>

#include "com/counted_object.h"
#include "com/variant.h"

namespace {

using com_test::CountedObject;

TEST(DispatchPtr, CopiesShareOneObjectAndTheLastReleaseDeletesIt) {
  int deleted = 0;
  {
    com::DispatchPtr first = com::MakeDispatch<CountedObject>(&deleted);
    EXPECT_EQ(first->ref_count(), 1u);
    {
      com::DispatchPtr second = first;
      EXPECT_EQ(first->ref_count(), 2u);
      com::DispatchPtr third;
      third = second;
      EXPECT_EQ(first->ref_count(), 3u);
      third = third;  // self-assignment changes nothing
      EXPECT_EQ(first->ref_count(), 3u);
    }
    // The second and third copies have released on leaving scope; the object survives because
    // first still holds it.
    EXPECT_EQ(first->ref_count(), 1u);
    EXPECT_EQ(deleted, 0);
  }
  EXPECT_EQ(deleted, 1);
}

TEST(DispatchPtr, VariantHoldsItsOwnReferenceUntilCleared) {
  int deleted = 0;
  com::DispatchPtr object = com::MakeDispatch<CountedObject>(&deleted);
  com::Variant value = com::Variant::Object(object);
  EXPECT_EQ(object->ref_count(), 2u);
  value.Clear();
  EXPECT_EQ(object->ref_count(), 1u);
}

}  // namespace
