/*
 * Checks day numbers, date text and rectangle arithmetic against fixed values. Dates are turned
 * into a day number and back, with 0 as the number of a date that does not exist. Rectangles are
 * half-open, so sharing an edge is not an overlap, and Intersect, Overlaps and IsEmpty are held to
 * the same idea of area.
 */
#include "framework/cRZDate.h"

#include <gtest/gtest.h>

#include "framework/cRZRect.h"

namespace {

TEST(cRZDateTest, DayNumberVectors) {
  EXPECT_EQ(cRZDate::DayNumber(1, 1, 1900), 2415021u);
  EXPECT_EQ(cRZDate::DayNumber(1, 1, 2000), 2451545u);
  // 1900 is divisible by 100 but not by 400, so it has no 29 February; 2000 has one.
  EXPECT_EQ(cRZDate::DayNumber(2, 29, 1900), 0u);
  EXPECT_NE(cRZDate::DayNumber(2, 29, 2000), 0u);
  EXPECT_EQ(cRZDate::DayNumber(3, 1, 99), cRZDate::DayNumber(3, 1, 1999));
  EXPECT_EQ(cRZDate::DayNumber(13, 1, 2000), 0u);
  EXPECT_EQ(cRZDate::DayNumber(4, 31, 2000), 0u);
  EXPECT_EQ(cRZDate::DayNumber(4, 0, 2000), 0u);
  EXPECT_EQ(EarliestDate().GetDayNumber(), 2415386u);
  EXPECT_EQ(LatestDate().GetDayNumber(), 2465095u);
  EXPECT_EQ(cRZDate(1, 2000).GetDayNumber(), 2451545u);
}

TEST(cRZDateTest, RoundTripsEveryDayOfTheRange) {
  // Starts 800 days early, at 2415386 - 800 = 2414586, which is 435 days before 1 January 1900, so
  // dates before that year are tested too.
  for (uint32_t n = EarliestDate().GetDayNumber() - 800; n <= LatestDate().GetDayNumber(); ++n) {
    cRZDate date;
    date.SetDayNumber(n);
    int32_t m, d, y;
    date.GetMonthDayYear(&m, &d, &y);
    ASSERT_EQ(cRZDate::DayNumber(m, d, y), n) << m << "/" << d << "/" << y;
  }
}

TEST(cRZDateTest, FormatStyles) {
  struct Case {
    int32_t style;
    const char* text;
  } cases[] = {{1, " 2/ 5/37"}, {0, " 2/ 5/37"}, {-1, " 2/ 5/37"}, {3, " 5. 2.37"}, {11, " 5. 2.37"},
               {7, " 5- 2-37"}, {14, " 5- 2-37"}, {9, "37. 2. 5"}, {2, " 5/ 2/37"}};
  for (const Case& c : cases) {
    std::string out;
    LatestDate().Format(out, c.style);
    EXPECT_EQ(out, c.text) << c.style;
  }
  std::string out;
  // The year is cut to two digits and padded with a blank, so 2000 becomes a blank and 0.
  cRZDate(1, 2000).Format(out, 1);
  EXPECT_EQ(out, " 1/ 1/ 0");
}

TEST(cRZRectTest, IntersectAndUnion) {
  // Starts with ones so that the zero sum below shows that a failed Intersect clears the
  // rectangle.
  cRZRect r{1, 1, 1, 1};
  EXPECT_FALSE(r.Intersect({0, 0, 10, 10}, {10, 0, 20, 10}));  // touching only
  EXPECT_EQ(r.left + r.top + r.right + r.bottom, 0);
  ASSERT_TRUE(r.Intersect({0, 0, 10, 10}, {5, 5, 20, 20}));
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.bottom, 10);
  ASSERT_TRUE(r.Union({0, 0, 10, 10}, {5, 5, 20, 20}));
  EXPECT_EQ(r.right, 20);
  EXPECT_FALSE(r.Union({0, 0, 0, 10}, {0, 5, 0, 20}));  // no width
  cRZRect copy;
  copy.Assign(r);
  EXPECT_EQ(copy.bottom, 20);
  EXPECT_TRUE(copy == r);
  EXPECT_FALSE(copy == (cRZRect{0, 0, 20, 21}));
}

TEST(cRZRectTest, EmptyAndOverlapping) {
  struct Row {
    cRZRect a, b;
    bool overlaps;
  };
  const Row rows[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, true},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, false},  // touching at the right
      {{0, 0, 10, 10}, {0, 10, 10, 20}, false},  // touching below
      {{0, 0, 10, 10}, {2, 2, 3, 3}, true},      // inside
      {{0, 0, 10, 10}, {12, 2, 13, 3}, false},   // beside
      {{0, 0, 10, 10}, {-5, -5, 1, 1}, true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.a.Overlaps(row.b), row.overlaps) << row.b.left << " " << row.b.top;
    EXPECT_EQ(row.b.Overlaps(row.a), row.overlaps) << row.b.left << " " << row.b.top;
    cRZRect cut;
    EXPECT_EQ(cut.Intersect(row.a, row.b), row.overlaps);
  }
  EXPECT_TRUE((cRZRect{}).IsEmpty());
  EXPECT_TRUE((cRZRect{5, 5, 5, 9}).IsEmpty());
  // Height 2 - 9 = -7: reversed edges count as empty even though the width is 3.
  EXPECT_TRUE((cRZRect{5, 9, 8, 2}).IsEmpty());
  EXPECT_FALSE((cRZRect{5, 5, 6, 6}).IsEmpty());
}

}  // namespace
