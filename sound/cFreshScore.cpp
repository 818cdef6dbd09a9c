/*
 * Reads score text into a header and a sparse grid of cells, and writes the same layout back. Read
 * fetches the file and passes its text to ReadText, which splits it into lines, takes the header
 * from the third and gives ReadCell one line per place from the fifth on. Trouble is noted in the
 * damage text, and only the first is kept; many damaged scores still load with what could be read.
 * WriteFreshScore must keep the line and number order that the reader expects.
 */
#include "sound/cFreshScore.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "framework/CTGFileManager.h"

namespace {

// A cursor over one line that reads numbers as "%ld" does: blanks skipped,
// an optional sign, digits; values beyond 32 bits saturate.
struct FscCursor {
    std::string_view text;
    size_t at = 0;

    // The cast matters: the character tests are undefined for negative values, which bytes above
    // 127 would give where char is signed.
    void SkipBlanks() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    }
    // On failure `out` is untouched. Digits end the number wherever they stop, so "12ab" gives 12
    // and leaves "ab"; a sign with no digit straight after it fails.
    bool Number(int32_t& out) {
        SkipBlanks();
        size_t p = at;
        bool negative = false;
        if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
        if (p >= text.size() || !std::isdigit(static_cast<unsigned char>(text[p]))) return false;
        int64_t value = 0;
        // Capping at 2^40 on every digit keeps the 64-bit value from overflowing however long the
        // number is, and still leaves it beyond 32 bits, so the clamp below saturates it.
        for (; p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])); ++p)
            value = std::min<int64_t>(value * 10 + (text[p] - '0'), int64_t{1} << 40);
        if (negative) value = -value;
        out = static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int32_t>::max()));
        at = p;
        return true;
    }
    // The next blank-free word, cut at `limit` characters (the whole word is
    // passed over either way).
    bool Word(std::string& out, size_t limit) {
        SkipBlanks();
        const size_t start = at;
        while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        if (at == start) return false;
        out.assign(text.substr(start, std::min(at - start, limit)));
        return true;
    }
};

// The lines of a text, without their line ends.
std::vector<std::string_view> FscLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

bool IsNone(const std::string& name) {
    return name.size() == 4 && std::toupper(static_cast<unsigned char>(name[0])) == 'N' &&
           std::toupper(static_cast<unsigned char>(name[1])) == 'O' &&
           std::toupper(static_cast<unsigned char>(name[2])) == 'N' &&
           std::toupper(static_cast<unsigned char>(name[3])) == 'E';
}

}  // namespace

// Limits the class to the 21 entries of the player's chance table; the field itself keeps the
// file's number, which is what gets written back.
int32_t cFreshCell::Class() const { return std::clamp(probabilityClass, 0, 20); }

cFreshScore::~cFreshScore() = default;

bool cFreshScore::Read(const char* path) {
    CTGFile* file = CTGFileManager::Global().Open(path, false);
    if (!file) return false;
    // A negative size is taken as empty, and empty text then fails in ReadText with a damage text.
    // A short read fails without one.
    std::string text(static_cast<size_t>(std::max(file->GetSize(), 0)), '\0');
    const bool ok = text.empty() || file->Read(text.data(), static_cast<int32_t>(text.size())) ==
                                        static_cast<int32_t>(text.size());
    CTGFileManager::Global().Close(file);
    return ok && ReadText(text);
}

bool cFreshScore::ReadText(std::string_view text) {
    // Cells and damage of an earlier read are dropped, so one object can be read again.
    mCells.clear();
    mDamage.clear();
    const std::vector<std::string_view> lines = FscLines(text);
    if (lines.empty() || !lines[0].starts_with("version")) {
        mDamage = "it does not begin with \"version\"";
        return false;
    }
    // The cursor starts behind the seven letters of "version".
    FscCursor versionLine{lines[0], 7};
    if (!versionLine.Number(version)) version = 0;
    // Any other version counts as read but has no cells, and the header keeps its previous values.
    if (version != 6 && version != 7) return true;

    // Lines two and four are captions and are passed over; the header numbers are on line three.
    FscCursor headerLine{lines.size() >= 3 ? lines[2] : std::string_view()};
    std::array<int32_t, 14> values{};
    for (size_t i = 0; i < values.size(); ++i) {
        if (!headerLine.Number(values[i])) {
            mDamage = "its header holds " + std::to_string(i) + " of its 14 numbers";
            return false;
        }
    }
    // These faults are noted but do not end the read.
    if (values[4] < 1 || values[4] > kMaxSide || values[5] < 1 || values[5] > kMaxSide) {
        mDamage = "its grid of " + std::to_string(values[4]) + " rows and " + std::to_string(values[5]) +
                  " columns is not 1 to 64 a side";
    } else if (values[6] < 1) {
        mDamage = "its tempo of " + std::to_string(values[6]) + " beats a minute never beats";
    } else if (values[7] < 1) {
        mDamage = "its bar of " + std::to_string(values[7]) + " beats never beats";
    }
    header.volume = values[0];
    header.quantise = values[1];
    header.targetBase = values[2];
    header.busyCeiling = values[3];
    // The grid has 64 places a side, whatever the file says.
    header.rows = std::clamp(values[4], 1, kMaxSide);
    header.columns = std::clamp(values[5], 1, kMaxSide);
    header.tempo = values[6];
    header.beatsPerBar = values[7];
    // The order turns round here: the grid size comes as rows then columns, but the radii and the
    // target steps come column first.
    header.columnRadius = values[8];
    header.rowRadius = values[9];
    header.spare1 = values[10];
    header.spare2 = values[11];
    header.columnTargetStep = values[12];
    header.rowTargetStep = values[13];

    // Cells begin at line five. If the lines run out, the remaining places stay empty.
    size_t next = 4;
    for (int32_t row = 0; row < header.rows; ++row)
        for (int32_t column = 0; column < header.columns; ++column) {
            if (next >= lines.size()) break;
            // ReadCell is called first so that every line is read even after damage has been
            // noted. The number reported counts lines from 1.
            if (!ReadCell(lines[next], row, column) && mDamage.empty())
                mDamage = "its line " + std::to_string(next + 1) + " does not read as a cell";
            ++next;
        }
    // Each place of the grid has its line: more or fewer put cells where
    // they do not belong.
    size_t cellLines = lines.size() > 4 ? lines.size() - 4 : 0;
    while (cellLines > 0 && lines[4 + cellLines - 1].find_first_not_of(" \t") == std::string_view::npos) --cellLines;
    const size_t places = static_cast<size_t>(header.rows) * static_cast<size_t>(header.columns);
    if (mDamage.empty() && cellLines != places) {
        mDamage = "it holds " + std::to_string(cellLines) + " cells for a grid of " + std::to_string(header.rows) +
                  " rows and " + std::to_string(header.columns) + " columns";
    }
    return true;
}

bool cFreshScore::ReadCell(std::string_view line, int32_t row, int32_t column) {
    auto cell = std::make_unique<cFreshCell>();
    int32_t values[18] = {};
    // Version 7 adds one flag after the group; version 6 cells leave it false.
    const int count = version == 7 ? 18 : 17;
    FscCursor cursor{line};
    for (int i = 0; i < count; ++i)
        if (!cursor.Number(values[i])) return false;
    if (!cursor.Word(cell->name, kMaxName)) return false;
    // "none" in any case marks an empty place: the line is valid, but no cell is stored.
    if (IsNone(cell->name)) return true;
    cell->volume = values[0];
    cell->randomVolume = values[1] != 0;
    cell->across = values[2];
    cell->depth = values[3];
    cell->randomPlace = values[4] != 0;
    cell->fadeIn = values[5];
    cell->fadeOut = values[6];
    cell->value8 = values[7];
    cell->flagC = values[8] != 0;
    cell->beats = values[9];
    cell->counted = values[10] != 0;
    cell->value12 = values[11];
    cell->probabilityClass = values[12];
    cell->pitchLow = values[13];
    cell->pitchHigh = values[14];
    cell->barSync = values[15] != 0;
    cell->group = values[16];
    cell->flagF = count == 18 && values[17] != 0;
    // Conflicts: "(row,column)" groups; a place outside the grid names no cell.
    while (true) {
        // The search begins behind the name, so a bracket inside the name is not taken for a
        // conflict. Moving past each bracket before parsing means a malformed group is skipped and
        // the loop still ends: on a 10 by 10 grid "(3,4) (3;4) (70,1)" yields just (3,4).
        const size_t open = line.find('(', cursor.at);
        if (open == std::string_view::npos) break;
        cursor.at = open + 1;
        int32_t r = 0, c = 0;
        if (!cursor.Number(r)) continue;
        cursor.SkipBlanks();
        if (cursor.at >= line.size() || line[cursor.at] != ',') continue;
        ++cursor.at;
        if (!cursor.Number(c)) continue;
        if (r >= 0 && r < header.rows && c >= 0 && c < header.columns) cell->conflicts.emplace_back(r, c);
    }
    // Keys use the full side of 64 whatever the grid's size, so row 2, column 5 is 133.
    mCells[row * kMaxSide + column] = std::move(cell);
    return true;
}

const cFreshCell* cFreshScore::Cell(int32_t row, int32_t column) const {
    // The column check matters as much as the row check: without it (0,64) would have the key of
    // (1,0). Null means off the grid or empty.
    if (row < 0 || row >= kMaxSide || column < 0 || column >= kMaxSide) return nullptr;
    const auto found = mCells.find(row * kMaxSide + column);
    return found == mCells.end() ? nullptr : found->second.get();
}

cFreshCell* cFreshScore::Cell(int32_t row, int32_t column) {
    // The cast to const picks the other overload; without it this would call itself.
    return const_cast<cFreshCell*>(static_cast<const cFreshScore*>(this)->Cell(row, column));
}

bool cFreshScore::SetCell(int32_t row, int32_t column, std::unique_ptr<cFreshCell> cell) {
    if (row < 0 || row >= kMaxSide || column < 0 || column >= kMaxSide) return false;
    // A null cell empties the place. Replacing or erasing destroys the old cell, so pointers to it
    // from Cell must not be used afterwards.
    if (cell)
        mCells[row * kMaxSide + column] = std::move(cell);
    else
        mCells.erase(row * kMaxSide + column);
    return true;
}

size_t cFreshScore::CellCount() const { return mCells.size(); }

std::string WriteFreshScore(const cFreshScore& score, int32_t version) {
    const cFreshScoreHeader& h = score.header;
    std::string out = "version " + std::to_string(version) + "\n";
    // The caption lines are needed, because the reader counts on their positions.
    out += "\tvolume\tquantise\ttarget\tceiling\trows\tcolumns\ttempo\tbeats\tcolumn radius\trow radius"
           "\tspare\tspare\tcolumn step\trow step\n";
    for (int32_t v : {h.volume, h.quantise, h.targetBase, h.busyCeiling, h.rows, h.columns, h.tempo, h.beatsPerBar,
                      h.columnRadius, h.rowRadius, h.spare1, h.spare2, h.columnTargetStep, h.rowTargetStep})
        out += "\t" + std::to_string(v);
    out += "\n\tcells, row by row\n";
    // Empty places are written too, with default numbers and the name "none", because a cell's
    // place is known only by its line.
    const cFreshCell none{.name = "none"};
    for (int32_t row = 0; row < std::clamp(h.rows, 1, cFreshScore::kMaxSide); ++row)
        for (int32_t column = 0; column < std::clamp(h.columns, 1, cFreshScore::kMaxSide); ++column) {
            const cFreshCell* found = score.Cell(row, column);
            const cFreshCell& c = found ? *found : none;
            // Same order as ReadCell takes them. Flags come out as 0 or 1, whatever number the
            // file had.
            std::vector<int32_t> values = {c.volume,    c.randomVolume, c.across,  c.depth,
                                           c.randomPlace, c.fadeIn,     c.fadeOut, c.value8,
                                           c.flagC,     c.beats,        c.counted, c.value12,
                                           c.probabilityClass, c.pitchLow, c.pitchHigh, c.barSync,
                                           c.group};
            // Follows the version asked for, not the score's own; written as version 6, a cell
            // loses this flag.
            if (version == 7) values.push_back(c.flagF);
            for (int32_t v : values) out += "\t" + std::to_string(v);
            // A cell without a name is written as "none" and so reads back as an empty place.
            out += "\t" + (c.name.empty() ? std::string("none") : c.name);
            for (const auto& [r, k] : c.conflicts) out += "\t(" + std::to_string(r) + "," + std::to_string(k) + ")";
            out += "\n";
        }
    return out;
}
