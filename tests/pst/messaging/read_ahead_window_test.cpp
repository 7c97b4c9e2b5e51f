// The window of messages read ahead, without threads: claims in listing
// order within bounds, reads of a dropped walk left out, reads for another
// use claimed again, and a walk that passes messages over.

#include "pst/messaging/read_ahead_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace pst::messaging {
namespace {

using State = ReadAheadWindow::Slot::State;

const ContentUse kUse{true, Encryption::kCompressible, nullptr, nullptr};
const ContentUse kOtherUse{false, Encryption::kNone, nullptr, nullptr};

std::shared_ptr<const std::vector<Nid>> Listing(std::size_t count) {
  auto nids = std::make_shared<std::vector<Nid>>();
  for (std::size_t i = 0; i < count; ++i) nids->push_back(Nid(0x200024 + 32 * i));
  return nids;
}

MessageRead Facts() {
  MessageRead read;
  read.info.emplace();
  return read;
}

// Claims and stores every message it may, each holding `bytes`.
std::vector<ReadAheadWindow::Work> ReadAll(ReadAheadWindow& window, std::size_t bytes = 0) {
  std::vector<ReadAheadWindow::Work> claimed;
  while (auto work = window.ClaimWork()) {
    EXPECT_NE(window.Store(*work, Facts(), bytes), nullptr);
    claimed.push_back(*work);
  }
  EXPECT_FALSE(window.HasWork());
  return claimed;
}

TEST(ReadAheadWindowTest, ClaimsInListingOrderWithinDepthAndMemory) {
  struct Case {
    std::size_t bytes_each;
    std::size_t most_claimed;
  };
  for (const Case& c : {Case{0, ReadAheadWindow::kDepth}, Case{ReadAheadWindow::kBytes / 4, 4}}) {
    SCOPED_TRACE(c.bytes_each);
    const auto listing = Listing(40);
    ReadAheadWindow window;
    window.Start(listing, 3, kUse);
    const auto claimed = ReadAll(window, c.bytes_each);
    ASSERT_EQ(claimed.size(), c.most_claimed);
    for (std::size_t i = 0; i < claimed.size(); ++i) {
      EXPECT_EQ(claimed[i].position, 3 + i);
      EXPECT_EQ(claimed[i].nid, (*listing)[3 + i]);
      EXPECT_EQ(claimed[i].use, kUse);
    }
    // Taking one makes room for the next in the listing.
    EXPECT_TRUE(window.TakeFront().info);
    EXPECT_EQ(window.base(), 4u);
    const auto next = window.ClaimWork();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->position, 3 + c.most_claimed);
  }
}

TEST(ReadAheadWindowTest, LeavesOutReadsOfAWalkDroppedMeanwhile) {
  const auto listing = Listing(4);
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart);
    ReadAheadWindow window;
    window.Start(listing, 0, kUse);
    const auto work = window.ClaimWork();
    ASSERT_TRUE(work);
    if (restart) {
      window.Start(listing, 0, kUse);
      ASSERT_TRUE(window.ClaimWork());  // the same position, claimed afresh
    } else {
      window.Stop();
      EXPECT_FALSE(window.active());
    }
    EXPECT_EQ(window.Store(*work, Facts(), 100), nullptr);
  }
}

TEST(ReadAheadWindowTest, ReadsAgainWhatWasReadForAnotherUse) {
  ReadAheadWindow window;
  window.Start(Listing(3), 0, kUse);
  const auto first = window.ClaimWork();
  const auto second = window.ClaimWork();
  ASSERT_TRUE(first && second);
  ASSERT_NE(window.Store(*first, Facts(), 0), nullptr);

  // The one read is read again; the one under way is, once its read is in.
  EXPECT_TRUE(window.Use(kOtherUse));
  const auto again = window.ClaimWork();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->position, 0u);
  EXPECT_EQ(again->use, kOtherUse);
  const auto* stale = window.Store(*second, Facts(), 0);
  ASSERT_NE(stale, nullptr);
  EXPECT_EQ(stale->state, State::kReadAgain);
  EXPECT_TRUE(stale->read.info);  // its facts serve meanwhile
  EXPECT_EQ(window.Store(*again, Facts(), 0)->state, State::kReady);
  EXPECT_FALSE(window.Use(kOtherUse));  // nothing read for another use
}

TEST(ReadAheadWindowTest, PassingMessagesOverDropsThemAndReadsOnlyFacts) {
  const auto listing = Listing(40);
  ReadAheadWindow window;
  window.Start(listing, 0, kUse);
  ReadAll(window);

  using Ahead = ReadAheadWindow::Ahead;
  EXPECT_EQ(window.PassOverTo((*listing)[2]), Ahead::kAtFront);
  EXPECT_EQ(window.base(), 2u);
  EXPECT_EQ(window.front().nid, (*listing)[2]);
  EXPECT_EQ(window.PassOverTo((*listing)[0]), Ahead::kNotComing);  // behind: nothing dropped
  EXPECT_EQ(window.base(), 2u);
  // Beyond those claimed: all of them are dropped, in the way of reading it.
  EXPECT_EQ(window.PassOverTo((*listing)[ReadAheadWindow::kDepth + 1]), Ahead::kComing);
  EXPECT_EQ(window.base(), ReadAheadWindow::kDepth);

  // Many passed over in a row: only the facts of the next ones are read.
  const auto work = window.ClaimWork();
  ASSERT_TRUE(work);
  EXPECT_FALSE(work->use);

  // A message taken again reads content for its use.
  window.ResetPassedOver();
  window.Use(kUse);
  ASSERT_NE(window.Store(*work, Facts(), 0), nullptr);
  const auto next = window.ClaimWork();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->use, kUse);
}

}  // namespace
}  // namespace pst::messaging
