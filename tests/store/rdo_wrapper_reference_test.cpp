#include <gtest/gtest.h>

#include "scripted_object.h"
#include "store/rdo_folder.h"

namespace {

using store_test::ScriptedObject;

// The test keeps one reference of its own through `kept`, so counts start at 1.
class WrapperReferences : public testing::Test {
 protected:
  ScriptedObject* object_ = new ScriptedObject;
  const com::DispatchPtr kept_{object_};
  std::uint32_t refs() const { return object_->ref_count(); }
};

TEST_F(WrapperReferences, ConstructionFromAResultTakesOverItsReference) {
  com::DispatchPtr result = kept_;  // a result carries one reference
  EXPECT_EQ(refs(), 2u);
  const RdoFolder folder(std::move(result));
  EXPECT_EQ(refs(), 2u);
}

TEST_F(WrapperReferences, CopyHoldsAndReleasesAReferenceOfItsOwn) {
  RdoFolder first(kept_);
  {
    const RdoFolder copy(first);  // as when a folder is passed by value
    EXPECT_EQ(refs(), 3u);
  }
  EXPECT_EQ(refs(), 2u);
  first.ReleaseDispatch();
  EXPECT_EQ(refs(), 1u);
  EXPECT_TRUE(first.empty());
  first.ReleaseDispatch();  // nothing on an empty wrapper
  EXPECT_EQ(refs(), 1u);
}

TEST_F(WrapperReferences, AssignmentTakesTheNewObjectAndReleasesTheOldOne) {
  auto* other = new ScriptedObject;
  const com::DispatchPtr other_kept(other);
  RdoFolder target{com::DispatchPtr(other)};
  EXPECT_EQ(other->ref_count(), 2u);
  const RdoFolder source(kept_);
  target = source;
  EXPECT_EQ(refs(), 3u);
  EXPECT_EQ(other->ref_count(), 1u);
  EXPECT_EQ(target.dispatch(), source.dispatch());
}

TEST_F(WrapperReferences, SelfAssignmentChangesNothing) {
  RdoFolder folder(kept_);
  RdoFolder& same = folder;
  folder = same;
  EXPECT_EQ(refs(), 2u);
  EXPECT_EQ(folder.dispatch().get(), object_);
}

}  // namespace
