/*
 * Fills a career list from a text table or, failing that, from the records of a resource file,
 * then lays the file's string tables over it. LoadCareersFrom must run first; CareerTextsProblem
 * then compares the loaded list with the tables in the file, and WriteCareersTo saves the list
 * back as records. Careers and their string tables are tied together by resource id: career n has
 * its texts in table n and its titles in table n + 1000 or further down in table n.
 */
#include "gamedata/CareerFile.h"

#include <algorithm>
#include <memory>

#include "gamedata/Careers.h"
#include "gamedata/TextTable.h"
#include "resfile/ReconObject.h"
#include "resfile/StringSet.h"

namespace tova {

namespace {

constexpr ResType kCareerType = TypeCode("CARR");

// String n lands at index n - 1, and empty strings are kept so that the positions hold. A table
// that does not load gives an empty list.
std::vector<std::string> LoadWords(iResFile& file, int id) {
  std::vector<std::string> words;
  StringSet set;
  if (set.LoadFromFile(&file, static_cast<ResId>(id), false) != 0) return words;
  for (int i = 1; i <= set.GetCount(); ++i) words.emplace_back(set.GetString(i));
  return words;
}

// Replaces `target` only when the entry exists and holds text.
void Take(const StringSet& set, int n, std::string& target, size_t capacity = 0) {
  const char* s = set.GetString(n);
  // An empty string leaves the text that came from the text table or the record in place.
  if (!s || !*s) return;
  target = s;
  // The capacity includes a terminator, so 64 would allow 63 characters; 0 means no limit.
  if (capacity && target.size() > capacity - 1) target.resize(capacity - 1);
}

// Level j (from 0) has its second title at string 4 + 2j, its description at 5 + 2j and its
// alternate title at 24 + j. Ten levels thus fill strings 4 to 23 and 24 to 33.
void FillTexts(iResFile& file, cCareer& career) {
  StringSet own;
  if (own.LoadFromFile(&file, static_cast<ResId>(career.id), false) != 0) return;
  StringSet titles;
  bool haveTitles = titles.LoadFromFile(&file, static_cast<ResId>(career.id + 1000), false) == 0;
  const StringSet& titleSet = haveTitles ? titles : own;
  // Titles use the same numbers in a table of their own, or numbers 1000 higher in the career's
  // table. The first title of career 3 is string 4 of table 1003, else string 1004 of table 3.
  const int titleShift = haveTitles ? 0 : 1000;
  Take(own, 1, career.name, cCareer::kNameLength);
  Take(own, 2, career.text);
  Take(own, 3, career.alternateText);
  for (size_t j = 0; j < career.levels.size(); ++j) {
    CareerLevel& l = career.levels[j];
    int jj = static_cast<int>(j);
    Take(own, 4 + 2 * jj, l.secondTitle, CareerLevel::kTitleLength);
    Take(own, 5 + 2 * jj, l.description);
    Take(own, 24 + jj, l.secondAlternateTitle, CareerLevel::kTitleLength);
    Take(titleSet, 4 + 2 * jj + titleShift, l.title, CareerLevel::kTitleLength);
    Take(titleSet, 24 + jj + titleShift, l.alternateTitle, CareerLevel::kTitleLength);
  }
}

}  // namespace

bool LoadCareersFrom(iResFile& file, const std::string& textPath, CareerList& list) {
  list.Clear();
  std::vector<cCareer>& careers = list.Careers();
  TextTable table;
  // A table that is refused leaves the careers empty, so the records below start from a clean
  // list.
  bool fromText = table.Read(textPath) == 0 && ReadCareersTable(table, careers);
  if (!fromText) {
    int count = file.CountResources(kCareerType);
    for (int i = 1; i <= count; ++i) {
      MemHandle h = file.GetIndexedResource(kCareerType, i, SwapReconHeader);
      if (!h) return false;
      ResId id = 0;
      file.GetId(h, id);
      cCareer career;
      SimpleReconObject<cCareer> record(&career, kCareerType);
      int status = ReconObject::ReadFromHandle(record, h);
      // Released before the status is looked at, so the failure return below does not leave the
      // handle held.
      file.ReleaseResource(h);
      // A career with no levels has no job to give: its record was emptied.
      if (status != 0 || career.levels.empty()) return false;
      // The id is not part of the record's body; it comes from the resource and is what later
      // finds the string tables.
      career.id = id;
      careers.push_back(std::move(career));
    }
  }
  list.SetScaleWords(LoadWords(file, kCareerScaleWordsTable));
  list.SetGradeNames(LoadWords(file, kCareerGradeNamesTable));
  // Only the first ten get strings. In a list from the text table the school is the eleventh, so
  // it keeps the texts it was read with.
  for (size_t i = 0; i < careers.size() && i < 10; ++i) FillTexts(file, careers[i]);
  return true;
}

std::string CareerTextsProblem(iResFile& file, CareerList& list) {
  const std::vector<cCareer>& careers = list.Careers();
  if (std::none_of(careers.begin(), careers.end(), [](const cCareer& c) { return c.id == kCareerSchool; }))
    return "the school is missing";
  // A table that reads and holds at least one string with text; its count.
  const auto texts = [&file](int id) {
    StringSet set;
    if (set.LoadFromFile(&file, static_cast<ResId>(id), false) != 0) return -1;
    for (int n = 1; n <= set.GetCount(); ++n)
      if (set.GetString(n) && *set.GetString(n)) return set.GetCount();
    return -1;
  };
  // Each career's texts name a career the file must give.
  const ResType strings = TypeCode("STR#");
  // Works from the file back to the list: a string table with an id from 1 to 999 must belong to a
  // loaded career. Title and word tables have ids of 1000 or more and are passed over. Only the id
  // is needed, so no swap function is given.
  for (int n = 1; n <= file.CountResources(strings); ++n) {
    MemHandle h = file.GetIndexedResource(strings, n, nullptr);
    if (!h) continue;
    ResId id = 0;
    file.GetId(h, id);
    file.ReleaseResource(h);
    if (id >= 1 && id < 1000 &&
        std::none_of(careers.begin(), careers.end(), [id](const cCareer& c) { return c.id == id; }))
      return "career " + std::to_string(id) + " is missing";
  }
  for (int id : {kCareerScaleWordsTable, kCareerGradeNamesTable})
    if (texts(id) < 0) return "the table of career words " + std::to_string(id) + " is missing or empty";
  for (size_t i = 0; i < careers.size() && i < 10; ++i) {
    const int id = careers[i].id;
    if (id == kCareerSchool) continue;
    const int own = texts(id);
    if (own < 0) return "the texts of career " + std::to_string(id) + " are missing or empty";
    // More than 1000 strings means the table reaches the range where FillTexts looks for titles,
    // so a separate title table is required only for shorter ones.
    if (own <= 1000 && texts(id + 1000) < 0) return "the titles of career " + std::to_string(id) + " are missing or empty";
  }
  return "";
}

// Stops at the first career that fails; those before it have already been saved to the file.
bool WriteCareersTo(iResFile& file, CareerList& list) {
  for (cCareer& career : list.Careers()) {
    SimpleReconObject<cCareer> record(&career, kCareerType);
    if (ReconObject::SaveToResFile(record, 0, file, static_cast<ResId>(career.id)) != 0) return false;
  }
  return true;
}

}  // namespace tova
