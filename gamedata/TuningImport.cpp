/*
 * Moves tuning values between a text table and the tree tables and constant tables in memory, in
 * both directions. The import walks the text as blocks: a heading row with a file and "ads:<guid>"
 * or "<id>:constants", then value rows up to a row with an empty first column. Advertisement rows
 * change the tree table in place, while constant rows build a list that the file takes as an
 * override. Saving compares both with the stored tables and writes those that differ. The export
 * shares the slot and modifier mappings, so a change to them or to the row layout must suit both
 * directions.
 */
#include "gamedata/TuningImport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gamedata/TextTable.h"
#include "platform/FileDoor.h"
#include "platform/Path.h"
#include "platform/TextFile.h"

namespace tova {

namespace {

// This bound also keeps the count that ImportConstants puts before the values well inside a 16-bit
// word.
constexpr int kMaxConstants = 256;

class Reporter {
 public:
  Reporter(const TextTable& table, std::string& report) : table_(table), report_(report) {}
  void At(const char* message, int row, int col) {
    const char* cell = table_.GetCell(col, row);
    report_ += message;
    report_ += " (line " + std::to_string(row) + ", col " + std::to_string(col) + ", text:\"";
    report_ += cell ? cell : "";
    report_ += "\")\n";
  }

 private:
  const TextTable& table_;
  std::string& report_;
};

// A cell's text; "" where the table has no such cell.
const char* Cell(const TextTable& t, int col, int row) {
  const char* cell = t.GetCell(col, row);
  return cell ? cell : "";
}

// A cell read as a number, held to 32 bits so that no arithmetic on it can
// overflow and no cast can turn a huge number into a small valid one; false
// when the cell does not start with a number.
bool CellNumber(const TextTable& t, int col, int row, long& out) {
  const char* cell = t.GetCell(col, row);
  if (!cell || !*cell) return false;
  char* end = nullptr;
  out = std::clamp<long>(std::strtol(cell, &end, 10), INT32_MIN, INT32_MAX);
  // When no digits were read, strtol leaves `end` at the start of the cell and `out` is 0.
  return end != cell;
}

// Codes are the word's position counted from 1: "none" gives 1 and "high" gives 4. A null word
// gives -1, so a cell that is not there needs no check by the caller.
int AttenuationCode(const char* word) {
  static const char* const kWords[] = {"none", "low", "medium", "high"};
  for (int i = 0; i < 4; ++i) {
    if (word && platform::EqualsNoCase(word, kWords[i])) return i + 1;
  }
  return -1;
}

// A row reads: entry number, motive 1-9, type, value. Entry and motive are checked before the
// type, so even an "att" row, which sets a value of the whole entry, must name a motive the entry
// has a slot for.
void ApplyAdRow(const TextTable& t, int row, TreeTableData& table, Reporter& r) {
  long number = 0;
  TreeTableEntry* entry = CellNumber(t, 0, row, number) ? table.FindByNumber(static_cast<int32_t>(number)) : nullptr;
  if (!entry) return r.At("Tree table entry not found.", row, 0);
  long motive = 0;
  int slot = CellNumber(t, 1, row, motive) ? TuningMotiveSlot(static_cast<int>(motive)) : -1;
  if (slot < 0 || slot >= static_cast<int>(entry->motives.size())) return r.At("Invalid motive specified.", row, 1);
  // SaveTuning passes over entries that do not carry this mark.
  entry->tuningMark = TreeTableEntry::kTuned;
  MotiveEntry& ad = entry->motives[static_cast<size_t>(slot)];
  const char* type = Cell(t, 2, row);
  long value = 0;
  // The result is not tested because an "att" row holds a word here. For "mod", a cell without a
  // number leaves 0, which TuningModifierCode refuses.
  CellNumber(t, 3, row, value);
  // The text gives the top of the range, the slot holds its width above `base`: with base 20, a
  // "max" of 80 stores range 60.
  if (platform::EqualsNoCase(type, "max")) {
    // A maximum the stored word cannot hold gives the widest range it can.
    ad.range = static_cast<int16_t>(std::clamp<long>(value - ad.base, INT16_MIN, INT16_MAX));
  } else if (platform::EqualsNoCase(type, "mod")) {
    int code = TuningModifierCode(static_cast<int>(value));
    if (code < 0) return r.At("Invalid advertisement specified.", row, 3);
    ad.modifier = static_cast<int16_t>(code);
  } else if (platform::EqualsNoCase(type, "att")) {
    int code = AttenuationCode(t.GetCell(3, row));
    if (code < 0) return r.At("Invalid attenuation specified.", row, 3);
    entry->attenuationCode = code;
  } else {
    r.At("Invalid constant type specified.", row, 2);
  }
}

// An "ads" block from its first row; returns the row after the last one used.
int ImportAds(TuningHost& host, const TextTable& t, int row, const std::string& value, Reporter& r) {
  // GUIDs are unsigned: values above 2^31 are common.
  unsigned long guid = std::strtoul(value.c_str(), nullptr, 10);
  // strtoul gives 0 for text without a number, so 0 stands for a failed read. The upper bound
  // matters where unsigned long has 64 bits, as the cast below would drop the high part.
  if (guid == 0 || guid > 0xFFFFFFFFul) {
    r.At("Could not parse guid.", row, 1);
    return row + 1;
  }
  TuningHost::Lookup found = TuningHost::Lookup::kNoObject;
  // The GUID alone selects the table; the file named in the heading row is not passed in.
  TreeTableData* table = host.FindTreeTable(static_cast<uint32_t>(guid), found);
  if (found == TuningHost::Lookup::kNoObject) {
    r.At("Could not find object with guid.", row, 1);
    return row + 1;
  }
  if (!table || found == TuningHost::Lookup::kNoTable) {
    r.At("Tree table not found for given object.", row, 1);
    return row + 1;
  }
  // Marked before the rows are read, so the table counts as changed even if every row is refused.
  // SaveTuning still compares it with the stored one before writing.
  table->changed = true;
  int rows = t.GetRowCount();
  for (++row; row < rows && t.HasText(0, row); ++row) ApplyAdRow(t, row, *table, r);
  return row;
}

// Handles an "<id>:constants" block and returns the row where reading stopped, at least one past
// the heading, so the caller's loop moves on.
int ImportConstants(TuningFile& file, const TextTable& t, int row, Reporter& r) {
  long id = 0;
  // Reading stops at the colon, so "4096:constants" gives 4096. A failed read leaves 0, which the
  // next test refuses along with ids outside 16 bits.
  CellNumber(t, 1, row, id);
  if (id == 0 || id < INT16_MIN || id > INT16_MAX) {
    r.At("Could not parse constants id.", row, 1);
    return row + 1;
  }
  std::vector<int16_t> values;
  bool tunable = false;
  // The stored values are the starting point: an index that no row names keeps its stored value in
  // the override.
  if (!file.GetConstants(static_cast<int16_t>(id), values, tunable)) {
    r.At("Constants of given id do not exist.", row, 1);
    return row + 1;
  }
  if (!tunable) {
    r.At("Constants of given id are not marked as tunable.", row, 1);
    return row + 1;
  }
  if (values.size() > static_cast<size_t>(kMaxConstants)) {
    r.At("Temporary storage not large enough.", row, 1);
    return row + 1;
  }
  ++row;
  if (!t.HasText(0, row)) {
    r.At("Empty constants set found.", row, 0);
    return row;
  }
  int rows = t.GetRowCount();
  for (; row < rows && t.HasText(0, row); ++row) {
    long index = 0;
    long v = 0;
    // A row whose index or value is no number would set a wrong constant.
    if (!CellNumber(t, 0, row, index) || !CellNumber(t, 1, row, v)) {
      r.At("Could not parse constant index and value.", row, 0);
      continue;
    }
    if (index < 0 || index >= static_cast<long>(values.size())) {
      r.At("Index exceeds programmed index count.", row, 0);
      continue;
    }
    values[static_cast<size_t>(index)] = static_cast<int16_t>(v);
  }
  std::vector<int16_t> list;
  list.reserve(values.size() + 1);
  // The override form starts with the count: values 5, 7, 9 become {3, 5, 7, 9}. SaveTuning and
  // ExportConstants both skip that first word.
  list.push_back(static_cast<int16_t>(values.size()));
  list.insert(list.end(), values.begin(), values.end());
  file.SetConstantOverride(static_cast<int16_t>(id), list);
  return row;
}

}  // namespace

// Maps motive 1 to slot 9, motive 4 to slot 15 and so on. The result can lie beyond an entry's own
// slots, so callers compare it with the size of `motives`.
int TuningMotiveSlot(int motive) {
  static const int kSlots[9] = {9, 6, 5, 15, 7, 8, 3, 13, 14};
  return (motive >= 1 && motive <= 9) ? kSlots[motive - 1] : -1;
}

// Each pair is {value in the text, stored code}. Values 29 to 32 lie in a gap and give -1. The
// codes must stay distinct and nonzero, because ModifierValue searches them backwards and the
// export takes 0 as no modifier.
int TuningModifierCode(int value) {
  static const int kCodes[][2] = {{18, 3},  {19, 11}, {20, 1},  {21, 9},  {22, 7},  {23, 21},
                                  {24, 15}, {25, 14}, {26, 19}, {27, 22}, {28, 16}, {33, 4},
                                  {34, 12}, {35, 2},  {36, 10}, {37, 8}};
  for (const auto& c : kCodes) {
    if (c[0] == value) return c[1];
  }
  return -1;
}

int ImportTuning(TuningHost& host, const std::string& path, std::string& report) {
  TextTable table;
  if (table.Read(path) != 0) {
    const std::string notAFile = platform::NotAFileSentence(path);
    report += notAFile.empty() ? "File not found : " + path : notAFile + ".\n";
    return -1;
  }
  // A zero byte is no text: a row spoiled into zeros would read as the end
  // of its block and drop the values after it without a word.
  std::string bytes;
  // This only adds a line to the report; the import goes on with the table already read.
  if (platform::ReadWholeFile(path, bytes) && bytes.find('\0') != std::string::npos)
    report += "The text file holds zero bytes: it is damaged.\n";
  return ImportTuningTable(host, table, report);
}

int ImportTuningTable(TuningHost& host, const TextTable& t, std::string& report) {
  if (t.GetColumnCount() < 2) {
    report += "Not enough columns in the text file.\n";
    return -1;
  }
  if (t.GetRowCount() == 0) {
    report += "Not enough rows in the text file.\n";
    return -1;
  }
  const char* header = Cell(t, 1, 0);
  if (std::strncmp(header, "Version ", 8) != 0) {
    report += "Could not read version header.\n";
    return -1;
  }
  if (std::strtol(header + 8, nullptr, 10) < 2) {
    report += "Version is too old, must be 2 or greater.\n";
    return -1;
  }
  // Done only after the header checks, so a bad header leaves earlier overrides in place. Later
  // blocks then add theirs afresh.
  for (TuningFile* f : host.OpenObjectFiles()) f->DropConstantOverrides();

  Reporter r(t, report);
  int rows = t.GetRowCount();
  int row = 1;
  while (row < rows) {
    if (!t.HasText(0, row)) {
      ++row;
      continue;
    }
    // A heading that is refused moves on by one row, and the loop at the end then passes over its
    // value rows, so they are not taken for headings.
    int next = row + 1;
    TuningFile* file = host.FindObjectFile(Cell(t, 0, row));
    std::string kindAndValue = Cell(t, 1, row);
    size_t colon = kindAndValue.find(':');
    if (!file) {
      r.At("Object file not found.", row, 0);
    } else if (colon == std::string::npos) {
      r.At("Colon separator not found.", row, 1);
    } else if (platform::EqualsNoCase(kindAndValue.substr(0, colon), "ads")) {
      next = ImportAds(host, t, row, kindAndValue.substr(colon + 1), r);
    } else {
      // Any kind other than "ads" lands here. The word after the colon is not looked at; the id
      // before it decides.
      next = ImportConstants(*file, t, row, r);
    }
    // The rest of the block, up to a row with an empty first column, is passed over.
    row = next;
    while (row < rows && t.HasText(0, row)) ++row;
  }
  // Refused rows and blocks do not change the result; they show only in the report.
  return 0;
}

// Compares tuned tables with the stored ones in two passes, tree tables first and then constant
// overrides. One that cannot be read or written is reported and the rest go on.
void SaveTuning(TuningHost& host, std::string& report) {
  for (const TunedTable& tuned : host.ChangedTreeTables()) {
    std::string where = tuned.fileName + ", id " + std::to_string(tuned.id) + "\n";
    TreeTableData stored;
    if (!host.ReadStoredTreeTable(tuned, stored)) {
      report += "Could not load tree table from object file " + where;
      continue;
    }
    bool differs = false;
    const std::vector<TreeTableEntry>& now = tuned.table->entries;
    for (size_t i = 0; i < now.size() && !differs; ++i) {
      const TreeTableEntry& e = now[i];
      if (e.tuningMark != TreeTableEntry::kTuned || (e.flags & TreeTableEntry::kFlagBangName)) continue;
      // Entries are paired by position, so one past the end of the stored table is a difference
      // and must not be looked up there.
      if (i >= stored.entries.size()) {
        differs = true;
        break;
      }
      const TreeTableEntry& s = stored.entries[i];
      // Setting `differs` here also keeps the slot loop from running, which would otherwise index
      // a shorter stored list past its end.
      if (s.nameIndex != e.nameIndex || s.motives.size() != e.motives.size()) differs = true;
      for (size_t k = 0; k < e.motives.size() && !differs; ++k) {
        const MotiveEntry& a = e.motives[k];
        const MotiveEntry& b = s.motives[k];
        differs = a.modifier != b.modifier || a.base != b.base || a.range != b.range;
      }
    }
    if (!differs) continue;
    // The write is tried only on a writable file; a nonzero status from it takes the else branch
    // too.
    if (host.IsWritable(tuned) && host.WriteTreeTable(tuned, tuned.definitionName + " tree table") == 0) {
      report += "Saved differences for tree table " + where;
    } else {
      report += "Differences found in read-only tree table " + where;
    }
  }
  for (TuningFile* file : host.OpenObjectFiles()) {
    // The overrides come back by value, so this loop runs over a copy that WriteConstants cannot
    // disturb.
    for (const auto& [id, list] : file->GetConstantOverrides()) {
      // Guards the step past the leading count below, which needs at least one element.
      if (list.empty()) continue;
      std::vector<int16_t> values(list.begin() + 1, list.end());
      std::vector<int16_t> stored;
      bool tunable = false;
      // A stored table that is missing counts as different, so a write is tried for it.
      bool same = file->GetConstants(id, stored, tunable) && stored == values;
      if (same) continue;
      std::string where = file->GetFileName() + ", id " + std::to_string(id) + "\n";
      if (file->IsWritable() && file->WriteConstants(id, values) == 0) {
        report += "Wrote constants " + where;
      } else {
        report += "Read-only constants are different " + where;
      }
    }
  }
}

namespace {

// The import's words and codes read backwards.
const char* AttenuationWord(int32_t code) {
  static const char* const kWords[] = {"none", "low", "medium", "high"};
  return code >= 1 && code <= 4 ? kWords[code - 1] : nullptr;
}

// Finds the text value by trying each in turn, so code 3 gives 18. The bound of 64 must stay above
// the largest value in the table, now 37.
int ModifierValue(int code) {
  for (int value = 0; value < 64; ++value)
    if (TuningModifierCode(value) == code) return value;
  return -1;
}

// Rows are gathered first and the heading is written only if there are some, so a table with
// nothing to tune leaves no empty block.
void ExportAds(const TuningHost::DefinitionTable& d, std::string& out) {
  std::string rows;
  for (const TreeTableEntry& entry : d.table->entries) {
    const std::string number = std::to_string(entry.nameIndex);
    bool any = false;
    for (int motive = 1; motive <= 9; ++motive) {
      const int slot = TuningMotiveSlot(motive);
      if (slot >= static_cast<int>(entry.motives.size())) continue;
      const MotiveEntry& ad = entry.motives[static_cast<size_t>(slot)];
      if (ad.base == 0 && ad.range == 0 && ad.modifier == 0) continue;
      const std::string head = number + "\t" + std::to_string(motive) + "\t";
      // The inverse of the import's "max": base 20 and range 60 write 80. `base` has no row of its
      // own, so reading back relies on the table having the same base.
      rows += head + "max\t" + std::to_string(ad.base + ad.range) + "\n";
      if (const int value = ModifierValue(ad.modifier); ad.modifier != 0 && value >= 0)
        rows += head + "mod\t" + std::to_string(value) + "\n";
      // Attenuation belongs to the entry, not the slot, so it is written once, with the first
      // motive exported. A code outside 1-4 has no word and gets no row.
      if (!any)
        if (const char* word = AttenuationWord(entry.attenuationCode)) rows += head + "att\t" + word + "\n";
      any = true;
    }
  }
  if (rows.empty()) return;
  // The empty line at the end closes the block for the import.
  out += d.fileName + "\tads:" + std::to_string(d.guid) + "\n" + rows + "\n";
}

void ExportConstants(TuningFile& file, std::string& out) {
  const std::map<int16_t, std::vector<int16_t>> overrides = file.GetConstantOverrides();
  for (int16_t id : file.ConstantIds()) {
    std::vector<int16_t> values;
    bool tunable = false;
    // Tables that are not tunable are left out, as the import would refuse them; empty ones have
    // no rows to write.
    if (!file.GetConstants(id, values, tunable) || !tunable || values.empty()) continue;
    // An imported change is what the objects use: {count, values...}.
    if (auto o = overrides.find(id); o != overrides.end() && o->second.size() > 1)
      values.assign(o->second.begin() + 1, o->second.end());
    out += file.GetFileName() + "\t" + std::to_string(id) + ":constants\n";
    for (size_t i = 0; i < values.size(); ++i) out += std::to_string(i) + "\t" + std::to_string(values[i]) + "\n";
    out += "\n";
  }
}

}  // namespace

bool ExportTuning(TuningHost& host, const std::string& path, std::string& report) {
  // The tab puts "Version 2" in column 1 of row 0, where ImportTuningTable looks for it.
  std::string out = "Tuning\tVersion 2\n";
  for (const TuningHost::DefinitionTable& d : host.AllTreeTables())
    if (d.table != nullptr) ExportAds(d, out);
  for (TuningFile* file : host.OpenObjectFiles()) ExportConstants(*file, out);
  if (!platform::WriteTextFile(path, out, platform::LineEnd::kCrLf)) {
    report += "Could not write " + path + "\n";
    return false;
  }
  return true;
}

}  // namespace tova
