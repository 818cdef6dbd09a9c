/*
 * Checks how careers are read from a tab-separated text table and from binary 'CARR' records, and
 * the lookups made on them afterwards. The table tests build their text with one generator, parse
 * it into a TextTable and hand that to ReadCareersTable, which fills the list or fails and leaves
 * it empty. The record test writes a career to a memory handle and reads it back. Both ways in
 * must refuse hours outside 0 to 23, since working hours and hourly rates are worked out from
 * them.
 */
#include "gamedata/Careers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/TextTable.h"
#include "resfile/MemHandle.h"
#include "resfile/ReconObject.h"

namespace tova {
namespace {

// A careers table of the given format: every career column holds
// `levels` complete levels (the eleventh column always one).
std::string MakeCareersText(int format, int levels) {
  // A format other than 1 gets the format 0 layout, so a table made for an unknown format is wrong
  // in its format number alone.
  const int first = format == 1 ? 5 : 4;
  const int stride = format == 1 ? 18 : 15;
  const int used = format == 1 ? 16 : 13;
  // The last level ends at its last used row and is not padded to a full stride: ten levels take 5
  // + 9 * 18 + 16 = 183 rows in format 1 and 4 + 9 * 15 + 13 = 152 in format 0.
  int rows = first + (levels - 1) * stride + used;
  std::vector<std::vector<std::string>> cells(static_cast<size_t>(rows), std::vector<std::string>(12));
  cells[2][0] = "format";
  cells[2][1] = std::to_string(format);
  for (int col = 1; col <= 11; ++col) {
    cells[0][static_cast<size_t>(col)] = "Career " + std::to_string(col);
    for (int j = 0; j < levels; ++j) {
      size_t r = static_cast<size_t>(first + j * stride);
      auto& c = cells;
      // The title stands one row above its level, in the gap the stride leaves: in format 1 level
      // 0 uses rows 5 to 20, and level 1's title is on row 22.
      c[r - 1][static_cast<size_t>(col)] = "Title " + std::to_string(col) + "." + std::to_string(j);
      // Seven neighbouring rows get different numbers, so a value taken from the wrong row shows;
      // level 1 holds 1 to 7.
      for (int v = 0; v < 7; ++v) c[r + static_cast<size_t>(v)][static_cast<size_t>(col)] = std::to_string(v + j);
      c[r + 7][static_cast<size_t>(col)] = std::to_string(100 * (j + 1));
      c[r + 8][static_cast<size_t>(col)] = "9a-5p";
      c[r + 10][static_cast<size_t>(col)] = "first";
      c[r + 11][static_cast<size_t>(col)] = "second";
      c[r + 12][static_cast<size_t>(col)] = "third";
      if (format == 1) {
        c[r + 13][static_cast<size_t>(col)] = "fourth";
        // Totals for the whole day, split by colons; the reader divides each by the 8 hours of
        // 9a-5p.
        c[r + 14][static_cast<size_t>(col)] = "80:/16:8";
        c[r + 15][static_cast<size_t>(col)] = "3";
      }
    }
  }
  std::string text;
  for (auto& row : cells) {
    for (size_t i = 0; i < row.size(); ++i) text += row[i] + (i + 1 < row.size() ? "\t" : "\n");
  }
  return text;
}

TEST(Careers, FormatOneTableReadsEveryField) {
  TextTable t;
  t.Parse(MakeCareersText(1, 10));
  std::vector<cCareer> careers;
  ASSERT_TRUE(ReadCareersTable(t, careers));
  ASSERT_EQ(careers.size(), 11u);
  EXPECT_EQ(careers[0].id, 1);
  // The generator fills this column with ten levels like the others; the reader takes one from it
  // and gives the career the id -1.
  EXPECT_EQ(careers[10].id, -1);
  EXPECT_EQ(careers[10].levels.size(), 1u);
  const CareerLevel& l = careers[2].levels[1];
  EXPECT_EQ(careers[2].name, "Career 3");
  EXPECT_EQ(l.title, "Title 3.1");
  EXPECT_EQ(l.values[0], 7);          // row r+6
  EXPECT_EQ(l.values[1], 100);        // row r, x 100
  // Row r+5 holds 5 + 1 = 6, times 100.
  EXPECT_EQ(l.values[6], 600);
  EXPECT_EQ(l.values[7], 0);
  EXPECT_EQ(l.pay, 200);
  EXPECT_EQ(l.startHour, 9);
  EXPECT_EQ(l.endHour, 17);
  EXPECT_EQ(l.hourly[0], 10);  // 80 over 8 hours
  EXPECT_EQ(l.hourly[1], -2);  // '/' stands for '-'
  EXPECT_EQ(l.hourly[2], 1);
  EXPECT_EQ(l.extra, 3);
  EXPECT_EQ(l.text1, "first");
  EXPECT_EQ(l.text4, "fourth");
}

TEST(Careers, FormatZeroReadsItsOwnRows) {
  TextTable t;
  t.Parse(MakeCareersText(0, 10));
  std::vector<cCareer> careers;
  ASSERT_TRUE(ReadCareersTable(t, careers));
  const CareerLevel& l = careers[0].levels[0];
  EXPECT_EQ(l.text1, "");
  EXPECT_EQ(l.text3, "second");  // row r+11
  EXPECT_EQ(l.text4, "third");
  // The generator writes a row of hourly totals in format 1 only, so the rates stay 0 here.
  EXPECT_EQ(l.hourly[0], 0);
}

TEST(Careers, ShortTableOrUnknownFormatFails) {
  TextTable t;
  // Nine levels make 5 + 8 * 18 + 16 = 165 rows, 18 short of the ten levels the reader wants.
  t.Parse(MakeCareersText(1, 9));
  std::vector<cCareer> careers;
  EXPECT_FALSE(ReadCareersTable(t, careers));
  EXPECT_TRUE(careers.empty());
  t.Parse(MakeCareersText(2, 10));
  EXPECT_FALSE(ReadCareersTable(t, careers));
}

TEST(Careers, HoursText) {
  const struct {
    const char* text;
    int start, end, work;
  } cases[] = {{"9a-3p", 9, 15, 6}, {"12p-8p", 12, 20, 8}, {"10p-6a", 22, 6, 8}, {"12a-12p", 0, 12, 12},
               {"9a-9a", 9, 9, 0}};
  // A shift may pass midnight: 10p-6a is 22 to 6, which is 24 - 22 + 6 = 8 hours. Equal hours
  // count as 0 and not as 24, and 12a is hour 0 while 12p is hour 12.
  for (const auto& c : cases) {
    int32_t s = -1, e = -1;
    ASSERT_TRUE(ParseCareerHours(c.text, s, e)) << c.text;
    EXPECT_EQ(s, c.start) << c.text;
    EXPECT_EQ(e, c.end) << c.text;
    EXPECT_EQ(CareerWorkHours(s, e), c.work) << c.text;
  }
}

// Hours that are no hours of the day are refused, leaving the level's as they
// were: the table that holds them does not read.
TEST(Careers, HoursOutsideTheDayAreRefused) {
  for (const char* text : {"9a-13p", "24-5", "9-", "-5", "9x-5p", "123-5", "9a5p", "", "9a-5p-"}) {
    SCOPED_TRACE(text);
    // No accepted text can give -1, so finding it afterwards proves that neither output was
    // written.
    int32_t s = -1, e = -1;
    EXPECT_FALSE(ParseCareerHours(text, s, e));
    EXPECT_EQ(s, -1);
    EXPECT_EQ(e, -1);
  }
  std::string text = MakeCareersText(1, 10);
  // The text is laid out row by row, so the first match is level 0 of career 1. That one bad cell
  // is enough to refuse the whole table.
  const size_t at = text.find("9a-5p");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 5, "9a-13p");
  TextTable t;
  t.Parse(text);
  std::vector<cCareer> careers;
  EXPECT_FALSE(ReadCareersTable(t, careers));
  EXPECT_TRUE(careers.empty());
}

TEST(Careers, NoWorkingHoursGivesNoHourlyRate) {
  std::string text = MakeCareersText(1, 10);
  size_t at = 0;
  while ((at = text.find("9a-5p", at)) != std::string::npos) text.replace(at, 5, "9a-9a");
  TextTable t;
  t.Parse(text);
  std::vector<cCareer> careers;
  ASSERT_TRUE(ReadCareersTable(t, careers));
  // 9a-9a is 0 working hours, so the day's total of 80 has nothing to be divided by and the rate
  // is 0.
  EXPECT_EQ(careers[0].levels[0].hourly[0], 0);
}

TEST(Careers, ValuesByWhat) {
  std::vector<CareerLevel> levels(2);
  levels[1].pay = 55;
  levels[1].values[9] = 4;
  levels[1].hourly[6] = 2;
  levels[1].text1 = "x";
  int32_t v = 0;
  EXPECT_TRUE(GetCareerValue(levels, 1, 0, v));
  EXPECT_EQ(v, 2);
  EXPECT_TRUE(GetCareerValue(levels, 1, 1, v));
  EXPECT_EQ(v, 55);
  EXPECT_TRUE(GetCareerValue(levels, 1, 11, v));
  EXPECT_EQ(v, 4);
  EXPECT_TRUE(GetCareerValue(levels, 1, 20, v));
  EXPECT_EQ(v, 2);
  EXPECT_TRUE(GetCareerValue(levels, 1, 22, v));
  EXPECT_EQ(v, 1);
  // The selector after 22 is refused, and so is a level index past either end; with two levels
  // those are 2 and -1.
  EXPECT_FALSE(GetCareerValue(levels, 1, 23, v));
  EXPECT_FALSE(GetCareerValue(levels, 2, 1, v));
  EXPECT_FALSE(GetCareerValue(levels, -1, 1, v));
}

TEST(Careers, ScaleWordsAndGradeNames) {
  CareerList& list = CareerList::Instance();
  // The list is one instance shared by the whole process, so it is cleared before use and again at
  // the end to keep these words out of other tests.
  list.Clear();
  list.SetScaleWords({"awful", "poor", "fair", "good", "great"});
  list.SetGradeNames({"F", "D"});
  // A bound belongs to the word above it: -60 is already poor and 60 already great.
  EXPECT_EQ(list.GetScaleWord(-61), "awful");
  EXPECT_EQ(list.GetScaleWord(-60), "poor");
  EXPECT_EQ(list.GetScaleWord(0), "fair");
  EXPECT_EQ(list.GetScaleWord(59), "good");
  EXPECT_EQ(list.GetScaleWord(60), "great");
  EXPECT_EQ(list.GetGradeName(1), "D");
  EXPECT_EQ(list.GetGradeName(2), "");
  // 60 asks for the fifth word, which is gone now; the answer is an empty string.
  list.SetScaleWords({"only"});
  EXPECT_EQ(list.GetScaleWord(60), "");
  list.Clear();
}

TEST(Careers, AlternateTextsFallBack) {
  CareerLevel l;
  l.title = "Cook";
  EXPECT_EQ(l.GetTitle(true), "Cook");
  l.alternateTitle = "Chef";
  EXPECT_EQ(l.GetTitle(true), "Chef");
  EXPECT_EQ(l.GetTitle(false), "Cook");
}

}  // namespace
}  // namespace tova

// A 'CARR' record is a file's: a level whose hours are no hours of the day
// does not read, and figures at the ends of 32 bits are held inside the
// bounds the text table's are, so the day's sums over them cannot overflow.
TEST(Careers, ExtremeRecordValuesAreRefusedOrBounded) {
  // Writes a career of one level as a record, reads it back into out and returns the status of the
  // read, 0 for success. The handle is disposed of here, so callers look only at out and the
  // status.
  auto roundTrip = [](const CareerLevel& level, cCareer& out) {
    cCareer career;
    career.name = "Odd";
    career.levels.push_back(level);
    SimpleReconObject<cCareer> written(&career, TypeCode("CARR"));
    MemHandle h = ReconObject::WriteToHandle(written, 0);
    EXPECT_NE(h, nullptr);
    SimpleReconObject<cCareer> read(&out, TypeCode("CARR"));
    const int status = ReconObject::ReadFromHandle(read, h);
    DisposeMemHandle(h);
    return status;
  };
  // Its hours keep their defaults, which have to pass the hour check for the figures to be reached
  // at all.
  CareerLevel wide;
  wide.pay = INT32_MIN;
  wide.extra = INT32_MAX;
  for (int32_t& v : wide.values) v = INT32_MAX;
  for (int32_t& v : wide.hourly) v = INT32_MIN;
  cCareer read;
  ASSERT_EQ(roundTrip(wide, read), 0);
  ASSERT_EQ(read.levels.size(), 1u);
  EXPECT_EQ(read.levels[0].pay, -1000000000);
  EXPECT_EQ(read.levels[0].extra, 1000000000);
  EXPECT_EQ(read.levels[0].values[9], 1000000000);
  EXPECT_EQ(read.levels[0].hourly[6], -1000000000);
  // One hour of each pair is bad and the other good, so the start and the end are each shown to be
  // checked, below 0 as well as above 23.
  for (const auto& [start, end] : {std::pair{25, 5}, std::pair{9, -1}, std::pair{INT32_MIN, 3}, std::pair{3, 24}}) {
    SCOPED_TRACE(std::to_string(start) + "-" + std::to_string(end));
    CareerLevel away;
    away.startHour = start;
    away.endHour = end;
    cCareer refused;
    EXPECT_NE(roundTrip(away, refused), 0);
  }
}
