/*
 * Holds the careers and their levels, reads them from a text table or a record stream, and answers
 * queries about them. ReadCareersTable and Reconstitute are two ways in to the same structures,
 * and both refuse hours outside 0 to 23, because work hours are computed from them. CareerList is
 * the process-wide store: the loader fills it, and lookups return empty or null when an entry does
 * not exist.
 */
#include "gamedata/Careers.h"

#include <cstdlib>

#include "gamedata/TextTable.h"
#include "resfile/ReconStream.h"

namespace tova {

namespace {

// The capacity includes the terminator, so at most capacity - 1 characters stay. A null text
// becomes an empty one.
std::string Bounded(const char* text, size_t capacity) {
  std::string s = text ? text : "";
  if (s.size() > capacity - 1) s.resize(capacity - 1);
  return s;
}

// Table numbers are kept well inside 32 bits so that the arithmetic on them
// cannot overflow.
int32_t Bounded32(long long v) {
  // Two values at this limit add up to 2,000,000,000, which still fits below 2,147,483,647.
  constexpr long long kLimit = 1000000000;
  return static_cast<int32_t>(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
}

int32_t ParseHour(std::string_view part) {
  std::string s(part);
  int32_t n = Bounded32(std::strtoll(s.c_str(), nullptr, 10));
  size_t ap = s.find_first_of("apAP");
  // Twelve must become 0 before the afternoon's 12 is added: "12a" gives 0, "12p" gives 12 and
  // "9p" gives 21. A number without a letter is taken as it is, except that 12 gives 0 here as
  // well.
  if (n == 12) n = 0;
  if (ap != std::string::npos && (s[ap] == 'p' || s[ap] == 'P')) n += 12;
  return n;
}

// The ':'-separated hourly list; '/' stands for '-'.
void ReadHourly(const char* cell, int32_t workHours, int32_t (&out)[7]) {
  // Each item is an amount for the whole shift and is divided by its hours: "/80:160" over 8 hours
  // gives -10 and 20. Fractions are cut off, and entries with no item keep what they held.
  std::string text = cell ? cell : "";
  for (char& c : text) {
    if (c == '/') c = '-';
  }
  size_t pos = 0;
  // The position may equal the length: a list ending in ':' has one last empty item, which reads
  // as 0.
  for (int i = 0; i < 7 && pos <= text.size(); ++i) {
    size_t colon = text.find(':', pos);
    std::string item = text.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
    int32_t v = Bounded32(std::strtoll(item.c_str(), nullptr, 10));
    // A level with no working hours has no hourly rate.
    out[i] = workHours != 0 ? v / workHours : 0;
    if (colon == std::string::npos) break;
    pos = colon + 1;
  }
}

}  // namespace

const std::string& CareerLevel::GetTitle(bool alternate) const {
  // This getter and the three below fall back to the normal text when the alternate one is empty,
  // so a caller may ask for the alternate without checking that it exists.
  return alternate && !alternateTitle.empty() ? alternateTitle : title;
}

const std::string& CareerLevel::GetSecondTitle(bool alternate) const {
  return alternate && !secondAlternateTitle.empty() ? secondAlternateTitle : secondTitle;
}

const std::string& CareerLevel::GetText(bool alternate) const {
  return alternate && !text2.empty() ? text2 : text1;
}

const std::string& cCareer::GetText(bool alternate) const {
  return alternate && !alternateText.empty() ? alternateText : text;
}

namespace {

// A text kept in a fixed field of `capacity` bytes (the terminator included).
void SerializeBounded(ReconStream& s, std::string& text, size_t capacity) {
  // Cut before writing so that the record stays within the field, and after reading so that a
  // longer stored text does not get in. Writing therefore shortens the text in the career itself.
  if (!s.IsReading() && text.size() > capacity - 1) text.resize(capacity - 1);
  s.SerializeString(text);
  if (s.IsReading() && text.size() > capacity - 1) text.resize(capacity - 1);
}

}  // namespace

// The same code reads and writes, so the order of the calls is the record's layout and cannot be
// changed without making existing records unreadable.
void cCareer::Reconstitute(ReconStream& s, int32_t /*version*/) {
  // Written as true; on reading, the stored flag replaces it. It has to be settled first, since
  // SetPacked is called before any other field passes through the stream.
  bool packed = true;
  s.SerializeBool(&packed);
  if (packed) s.SetPacked();
  SerializeBounded(s, name, kNameLength);
  int32_t count = static_cast<int32_t>(levels.size());
  s.SerializeLongs(&count, 1);
  // The 21 numbers of a level are 10 values, 7 hourly figures, pay, start, end and extra; at 4
  // bytes each the check asks for 84 bytes a level.
  if (s.IsReading()) {
    // Each level is at least 21 numbers; a damaged count fails before it allocates.
    if (!s.CheckCount(count, 21 * 4)) return;
    // Fresh levels replace the old ones, so nothing of a career read earlier into the same object
    // remains.
    levels.assign(static_cast<size_t>(count), CareerLevel{});
  }
  for (CareerLevel& l : levels) {
    s.SerializeLongs(l.values, 10);
    s.SerializeLongs(l.hourly, 7);
    s.SerializeLongs(&l.pay, 1);
    s.SerializeLongs(&l.startHour, 1);
    s.SerializeLongs(&l.endHour, 1);
    s.SerializeLongs(&l.extra, 1);
    SerializeBounded(s, l.title, CareerLevel::kTitleLength);
    SerializeBounded(s, l.text1, CareerLevel::kTextLength);
    SerializeBounded(s, l.text2, CareerLevel::kTextLength);
    SerializeBounded(s, l.text3, CareerLevel::kTextLength);
    SerializeBounded(s, l.text4, CareerLevel::kTextLength);
    // Leaves before the hours are judged, as a failed stream may not have filled them.
    if (s.Failed()) return;
    if (s.IsReading()) {
      // Hours that are no hours of the day would keep a worker away for
      // ever: the record does not read.
      if (l.startHour < 0 || l.startHour > 23 || l.endHour < 0 || l.endHour > 23) {
        // Marking the stream failed is how the refusal reaches the caller, since this method
        // returns nothing.
        s.Fail();
        return;
      }
      // The figures are kept inside the bounds the table's are, so the
      // day's sums over them stay inside 32 bits.
      for (int32_t& v : l.values) v = Bounded32(v);
      for (int32_t& v : l.hourly) v = Bounded32(v);
      l.pay = Bounded32(l.pay);
      l.extra = Bounded32(l.extra);
    }
  }
}

namespace {

// One or two digits and an optional 'a' or 'p', naming an hour of the day.
bool IsHourText(std::string_view part) {
  while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  // Only one letter is taken off, and it must follow the digits directly: " 12p " and "9" pass,
  // while "9 a" and "9am" do not.
  if (!part.empty() && std::string_view("apAP").find(part.back()) != std::string_view::npos) part.remove_suffix(1);
  if (part.empty() || part.size() > 2) return false;
  for (char c : part)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// "9a-5p" gives 9 and 17. Both outputs are written only after both halves pass, so a refused text
// leaves the caller's values alone.
bool ParseCareerHours(std::string_view text, int32_t& start, int32_t& end) {
  size_t dash = text.find('-');
  if (dash == std::string_view::npos) return false;
  // The split is at the first dash; a second one falls into the end part and fails its digit test.
  const std::string_view from = text.substr(0, dash), to = text.substr(dash + 1);
  if (!IsHourText(from) || !IsHourText(to)) return false;
  const int32_t s = ParseHour(from), e = ParseHour(to);
  // "13p" would be hour 25: a worker would wait for it for ever.
  if (s < 0 || s > 23 || e < 0 || e > 23) return false;
  start = s;
  end = e;
  return true;
}

int32_t CareerWorkHours(int32_t start, int32_t end) {
  int32_t h = end - start;
  // A shift past midnight has an end below its start: 22 to 6 gives -16, then 8 hours. Equal hours
  // count as 0, not 24.
  return h < 0 ? h + 24 : h;
}

bool ReadCareersTable(const TextTable& table, std::vector<cCareer>& out) {
  // The careers are built in a local list and moved over at the end, so any refusal leaves the
  // output empty rather than half filled.
  out.clear();
  int format = table.GetCellInt(1, 2);
  if (format != 0 && format != 1) return false;
  // Row r is the first number row of a level and its title stands one row above. Format 1 has 18
  // rows a level and format 0 has 15.
  const int firstRow = format == 1 ? 5 : 4;
  const int stride = format == 1 ? 18 : 15;
  const int lastOffset = format == 1 ? 15 : 12;  // the lowest row a level reads
  std::vector<cCareer> careers;
  for (int col = 1; col <= 11; ++col) {
    cCareer career;
    // Columns 1 to 10 are the careers with ten levels each; column 11 is the school, stored under
    // id -1 with a single level.
    career.id = col <= 10 ? col : -1;
    career.name = Bounded(table.GetCell(col, 0), cCareer::kNameLength);
    int levelCount = col <= 10 ? 10 : 1;
    for (int j = 0; j < levelCount; ++j) {
      int r = firstRow + j * stride;
      // The whole table is refused if a level would run past its end. In format 1 the tenth level
      // starts at row 5 + 9 * 18 = 167 and reads down to row 182, so 183 rows are needed.
      if (r + lastOffset >= table.GetRowCount()) return false;
      CareerLevel level;
      level.values[0] = table.GetCellInt(col, r + 6);
      // Rows r to r + 5 fill values 1 to 6, while value 0 comes from the row after them. A cell of
      // 3 is stored as 300; the product is formed in 64 bits and then bounded, so it cannot
      // overflow.
      for (int v = 1; v <= 6; ++v) level.values[v] = Bounded32(static_cast<long long>(table.GetCellInt(col, r + v - 1)) * 100);
      level.pay = table.GetCellInt(col, r + 7);
      // Hours that are no hours of the day refuse the table.
      if (table.HasText(col, r + 8) && !ParseCareerHours(table.GetCell(col, r + 8), level.startHour, level.endHour))
        return false;
      level.title = Bounded(table.GetCell(col, r - 1), CareerLevel::kTitleLength);
      if (format == 1) {
        // Needs the start and end hours parsed above, because the amounts are divided by the
        // length of the shift.
        ReadHourly(table.GetCell(col, r + 14), CareerWorkHours(level.startHour, level.endHour), level.hourly);
        level.extra = table.GetCellInt(col, r + 15);
        level.text1 = Bounded(table.GetCell(col, r + 10), CareerLevel::kTextLength);
        level.text2 = Bounded(table.GetCell(col, r + 11), CareerLevel::kTextLength);
        level.text3 = Bounded(table.GetCell(col, r + 12), CareerLevel::kTextLength);
        level.text4 = Bounded(table.GetCell(col, r + 13), CareerLevel::kTextLength);
      } else {
        // This format has no rows for hourly figures, the extra number or the first two texts, so
        // those fields keep their initial state.
        level.text3 = Bounded(table.GetCell(col, r + 11), CareerLevel::kTextLength);
        level.text4 = Bounded(table.GetCell(col, r + 12), CareerLevel::kTextLength);
      }
      career.levels.push_back(std::move(level));
    }
    careers.push_back(std::move(career));
  }
  out = std::move(careers);
  return true;
}

// Returns one field of a level by number and leaves the output alone on failure. The index must be
// valid even for field 0, the level count, so an empty career cannot be asked for it.
bool GetCareerValue(const std::vector<CareerLevel>& levels, int index, int what, int32_t& out) {
  if (index < 0 || index >= static_cast<int>(levels.size())) return false;
  const CareerLevel& level = levels[static_cast<size_t>(index)];
  if (what == 0) {
    out = static_cast<int32_t>(levels.size());
  } else if (what == 1) {
    out = level.pay;
  } else if (what >= 2 && what <= 11) {
    // Fields 2 to 11 are values 0 to 9, and below, fields 14 to 20 are hourly figures 0 to 6.
    out = level.values[what - 2];
  } else if (what == 12) {
    out = level.startHour;
  } else if (what == 13) {
    out = level.endHour;
  } else if (what >= 14 && what <= 20) {
    out = level.hourly[what - 14];
  } else if (what == 21) {
    out = level.extra;
  } else if (what == 22) {
    // Tells only whether the first text exists, not what it says.
    out = level.text1.empty() ? 0 : 1;
  } else {
    return false;
  }
  return true;
}

CareerList& CareerList::Instance() {
  static CareerList list;
  return list;
}

// The pointer refers into the list's own storage, so it must not be kept across a reload or Clear.
// The first career with the id wins.
const cCareer* CareerList::FindCareer(int32_t id) const {
  for (const cCareer& c : careers_) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

// Counts from 0 while the string table counts from 1, so grade 0 is the table's first string.
std::string CareerList::GetGradeName(int n) const {
  if (n < 0 || n + 1 > static_cast<int>(gradeNames_.size())) return {};
  return gradeNames_[static_cast<size_t>(n)];
}

std::string CareerList::GetScaleWord(int value) const {
  // The bands are below -60, -60 to -31, -30 to 29, 30 to 59, and 60 up. A value of -30 is thus in
  // the middle band, but 30 is already in the fourth.
  int entry = value < -60 ? 1 : value < -30 ? 2 : value < 30 ? 3 : value < 60 ? 4 : 5;
  if (entry > static_cast<int>(scaleWords_.size())) return {};
  return scaleWords_[static_cast<size_t>(entry - 1)];
}

void CareerList::Clear() {
  careers_.clear();
  gradeNames_.clear();
  scaleWords_.clear();
}

}  // namespace tova
