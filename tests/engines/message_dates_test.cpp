/*
 * Tests engines::MessageDates, which returns the date of an item, named by folder path, item index
 * and item count, and calls the given reader only when it holds no date for that item. The tests
 * show four things: dates last across passes, items skipped earlier are read when first asked for,
 * a changed count reads the folder afresh, and stored dates come back unrounded.
 */
#include "engines/message_dates.h"

#include <gtest/gtest.h>

namespace {

using platform::OleDateTime;

TEST(MessageDates, ReadsEachItemOnceAcrossPasses) {
  engines::MessageDates dates;
  int reads = 0;
  const auto read = [&](double value) {
    return [&reads, value] {
      ++reads;
      return OleDateTime(value);
    };
  };
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(dates.DateOf("\\\\P\\Inbox", 1, 2, read(46000.25)), OleDateTime(46000.25));
    EXPECT_EQ(dates.DateOf("\\\\P\\Inbox", 2, 2, read(46001.5)), OleDateTime(46001.5));
    EXPECT_EQ(dates.DateOf("\\\\P\\Sent", 1, 1, read(45000.0)), OleDateTime(45000.0));
  }
  // Three distinct items over three passes: only the first pass reads.
  EXPECT_EQ(reads, 3);
}

TEST(MessageDates, ItemsLeftUnreadByAnEarlierPassAreReadLater) {
  engines::MessageDates dates;
  int reads = 0;
  const auto read = [&] {
    ++reads;
    return OleDateTime(46000.0 + reads);
  };
  // The first read stores 46001 for item 1. Item 3 then reads 46002, and item 1 comes back without
  // a read.
  dates.DateOf("F", 1, 3, read);  // the first pass stopped after item 1
  EXPECT_EQ(dates.DateOf("F", 3, 3, read), OleDateTime(46002.0));
  EXPECT_EQ(dates.DateOf("F", 1, 3, read), OleDateTime(46001.0));
  EXPECT_EQ(reads, 2);
}

TEST(MessageDates, AFolderWhoseCountChangedIsReadAfresh) {
  engines::MessageDates dates;
  dates.DateOf("F", 1, 1, [] { return OleDateTime(1.0); });
  EXPECT_EQ(dates.DateOf("F", 1, 2, [] { return OleDateTime(2.0); }), OleDateTime(2.0));
}

TEST(MessageDates, KeepsDatesWithoutRounding) {
  engines::MessageDates dates;
  const OleDateTime last(2026, 3, 29, 23, 59, 59, 999);
  dates.DateOf("F", 1, 1, [&] { return last; });
  // A reader giving a default date would show if the stored date were not used.
  EXPECT_EQ(dates.DateOf("F", 1, 1, [] { return OleDateTime(); }), last);
}

}  // namespace
