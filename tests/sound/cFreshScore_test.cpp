/*
 * Checks the text format of a score: a version line, a header line of fourteen numbers, then one
 * line for each place of the grid, row by row. Most tests build a score in memory, turn it into
 * text with WriteFreshScore, sometimes damage that text, and give it to ReadText of a fresh
 * object. The return value, the cells and the Damage() message are judged separately, because a
 * score can read successfully and still be damaged. Header numbers out of range are clamped, and a
 * place that cannot be read stays empty.
 */
#include "sound/cFreshScore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

namespace {

// Fields other than the name keep the defaults of cFreshCell, which the tests below rely on when
// they search the written text for a default cell.
std::unique_ptr<cFreshCell> NamedCell(const std::string& name) {
    auto cell = std::make_unique<cFreshCell>();
    cell->name = name;
    return cell;
}

// A 2 x 3 score with a cell of every kind of value, an empty place and a
// conflict.
void FillSmallScore(cFreshScore& score) {
    // Four of the six places get a cell. Places (0,1) and (1,1) are never set, so the writer has
    // to put "none" lines there to keep the later cells in their places.
    score.header.rows = 2;
    score.header.columns = 3;
    score.header.volume = 900;
    score.header.quantise = 1;
    score.header.tempo = 90;
    score.header.spare1 = 17;
    score.header.rowTargetStep = -3;
    auto a = NamedCell("birds.wav");
    a->volume = 700;
    a->randomVolume = true;
    a->across = 1024;
    a->depth = 0;
    a->fadeIn = 1;
    a->fadeOut = 1500;
    a->beats = 4;
    a->counted = false;
    a->probabilityClass = 20;
    a->pitchLow = -2;
    a->pitchHigh = 2;
    a->barSync = true;
    a->group = 3;
    a->flagF = true;
    // The order of the pairs matters: the read-back test compares whole vectors, so a reader or
    // writer that sorted them would fail.
    a->conflicts = {{1, 2}, {0, 1}};
    score.SetCell(0, 0, std::move(a));
    score.SetCell(0, 2, NamedCell("wind.wav"));
    score.SetCell(1, 0, NamedCell("crickets.wav"));
    score.SetCell(1, 2, NamedCell("dog.wav"));
}

}  // namespace

TEST(FreshScore, WrittenVersionsSevenAndSixReadBack) {
    cFreshScore written;
    FillSmallScore(written);
    // The same score is written in both versions, so a difference between the two passes comes
    // from the format and not from the data.
    for (int32_t version : {7, 6}) {
        cFreshScore read;
        ASSERT_TRUE(read.ReadText(WriteFreshScore(written, version))) << version;
        EXPECT_EQ(read.version, version);
        EXPECT_EQ(read.header.rows, 2);
        EXPECT_EQ(read.header.columns, 3);
        EXPECT_EQ(read.header.volume, 900);
        EXPECT_EQ(read.header.quantise, 1);
        EXPECT_EQ(read.header.tempo, 90);
        EXPECT_EQ(read.header.spare1, 17);
        EXPECT_EQ(read.header.rowTargetStep, -3);
        EXPECT_EQ(read.CellCount(), 4u);
        // "none" leaves the place empty.
        EXPECT_EQ(read.Cell(0, 1), nullptr);
        EXPECT_EQ(read.Cell(1, 1), nullptr);
        const cFreshCell* a = read.Cell(0, 0);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->name, "birds.wav");
        EXPECT_EQ(a->volume, 700);
        EXPECT_TRUE(a->randomVolume);
        EXPECT_EQ(a->across, 1024);
        EXPECT_EQ(a->depth, 0);
        EXPECT_EQ(a->fadeOut, 1500);
        EXPECT_EQ(a->beats, 4);
        EXPECT_FALSE(a->counted);
        EXPECT_EQ(a->Class(), 20);
        EXPECT_EQ(a->pitchLow, -2);
        EXPECT_EQ(a->pitchHigh, 2);
        EXPECT_TRUE(a->barSync);
        EXPECT_EQ(a->group, 3);
        // Version 6 has no flag F.
        EXPECT_EQ(a->flagF, version == 7);
        EXPECT_EQ(a->conflicts, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {0, 1}}));
        EXPECT_EQ(read.Cell(1, 2)->name, "dog.wav");
    }
}

TEST(FreshScore, ReadsThroughTheDataFileManagerAndRefusesWhatIsNoScore) {
    tova_test::ScratchDir dir;
    cFreshScore written;
    FillSmallScore(written);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Read opens it.
    std::ofstream(dir / "a.fsc") << WriteFreshScore(written, 7);
    cFreshScore score;
    ASSERT_TRUE(score.Read((dir / "a.fsc").string().c_str()));
    EXPECT_EQ(score.CellCount(), 4u);
    EXPECT_FALSE(score.Read((dir / "missing.fsc").string().c_str()));

    struct Case {
        const char* text;
        bool read;
        int32_t version;
    };
    // The version is stored before the header is checked. Text without the word "version" leaves
    // it at 0, while "version 7" with no header, or with three header numbers, fails but still
    // reports 7.
    for (const Case& c : {Case{"", false, 0}, Case{"verse 7\n", false, 0}, Case{"version 7\n", false, 7},
                          Case{"version 7\nx\n\t1\t2\t3\n", false, 7}}) {
        cFreshScore s;
        EXPECT_EQ(s.ReadText(c.text), c.read) << c.text;
        EXPECT_EQ(s.version, c.version) << c.text;
        EXPECT_EQ(s.CellCount(), 0u) << c.text;
    }
}

TEST(FreshScore, OtherVersionsGiveNoCells) {
    cFreshScore written;
    FillSmallScore(written);
    std::string text = WriteFreshScore(written, 7);
    for (const char* version : {"version 5", "version 8", "version"}) {
        // Only the first line is swapped, up to its newline, so the body stays in the layout of
        // version 7. Each pass replaces what the pass before it put there.
        text.replace(0, text.find('\n'), version);
        cFreshScore score;
        // An unsupported or absent version number is not a failure to read: the result is true
        // with an empty grid, so callers cannot take true to mean that there are cells.
        EXPECT_TRUE(score.ReadText(text)) << version;
        EXPECT_EQ(score.CellCount(), 0u) << version;
    }
}

TEST(FreshScore, HostileHeadersAreClampedToTheGridAndConflictsOutsideItDropped) {
    struct Case {
        int32_t rows, columns, wantRows, wantColumns;
    };
    // Each side is held to 1 to 64: 0 and -1 become 1, 65 and 2000000000 become 64. Without the
    // upper limit the last case would ask for a grid of 128 thousand million places.
    for (const Case c : {Case{0, 3, 1, 3}, Case{65, 2, 64, 2}, Case{-1, -1, 1, 1}, Case{2000000000, 64, 64, 64}}) {
        std::string text = "version 7\n\n";
        // Rows and columns are the fifth and sixth of the fourteen header numbers, the same places
        // that the damage test below overwrites as indexes 4 and 5.
        for (int32_t v : {1024, 0, 0, 4, c.rows, c.columns, 120, 8, 2, 2, 1, 1, 0, 0}) text += "\t" + std::to_string(v);
        text += "\n\n";
        // More cell lines than any grid holds: the reader stops at the grid.
        for (int i = 0; i < 70 * 70; ++i)
            text += "\t1024\t0\t512\t512\t0\t0\t0\t0\t0\t8\t1\t0\t10\t0\t0\t0\t0\t0\tc.wav\t(0,0)\t(64,0)\t(-1,2)\t(0,64)\n";
        cFreshScore score;
        ASSERT_TRUE(score.ReadText(text)) << c.rows;
        EXPECT_EQ(score.header.rows, c.wantRows) << c.rows;
        EXPECT_EQ(score.header.columns, c.wantColumns) << c.rows;
        // The text has 4900 cell lines and the largest grid 64 * 64 = 4096 places, so each case
        // fills its grid completely and has lines left over.
        EXPECT_EQ(score.CellCount(), size_t(c.wantRows) * size_t(c.wantColumns)) << c.rows;
        // Of the four pairs on each line only (0,0) lies in the grid. Indexes end at 63, so 64 is
        // one too far on either side, and -1 is below the start.
        EXPECT_EQ(score.Cell(0, 0)->conflicts, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}})) << c.rows;
        EXPECT_EQ(score.Cell(-1, 0), nullptr);
        EXPECT_EQ(score.Cell(64, 0), nullptr);
    }
}

TEST(FreshScore, LongNamesAreCutAndBrokenLinesLeaveTheirPlaceEmpty) {
    cFreshScore written;
    written.header.rows = 1;
    written.header.columns = 3;
    // The tail "(0,1)" has the form of a conflict and names a place inside this 1 x 3 grid, so it
    // would be kept, not dropped, if reading resumed right after the cut.
    written.SetCell(0, 0, NamedCell(std::string(5000, 'n') + "(0,1)"));
    // A cell with this name comes back as an empty place: the reader compares the word "none"
    // without regard to case.
    written.SetCell(0, 2, NamedCell("NoNe"));
    std::string text = WriteFreshScore(written, 7);
    // The middle place's line loses its numbers; a huge value saturates.
    const size_t second = text.find("\tnone");
    // Everything from the start of the line up to the tab before "none" is replaced, leaving two
    // numbers, a stray letter and the name. Both rfind calls are evaluated before the text
    // changes.
    text.replace(text.rfind('\n', second) + 1, second - text.rfind('\n', second) - 1, "\t1\t2\tx");
    // The five characters replaced are the tab and "1024", the volume of the first cell; the rest
    // of its line stays as written.
    text.replace(text.find("\t1024\t0\t512"), 5, "\t99999999999999999999");
    cFreshScore score;
    ASSERT_TRUE(score.ReadText(text));
    const cFreshCell* cell = score.Cell(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->name, std::string(cFreshScore::kMaxName, 'n'));
    EXPECT_EQ(cell->volume, INT32_MAX);
    // What follows the cut name is not read as a conflict of it: the word
    // is passed over whole.
    EXPECT_TRUE(cell->conflicts.empty());
    EXPECT_EQ(score.Cell(0, 1), nullptr);
    EXPECT_EQ(score.Cell(0, 2), nullptr);
    EXPECT_EQ(score.CellCount(), 1u);
}

TEST(FreshScore, CarriageReturnsAndMissingLinesAreHarmless) {
    cFreshScore written;
    FillSmallScore(written);
    std::string text = WriteFreshScore(written, 6);
    std::string crlf;
    for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    cFreshScore score;
    ASSERT_TRUE(score.ReadText(crlf));
    EXPECT_EQ(score.CellCount(), 4u);
    // This cell has no conflicts, so its name ends the line. A carriage return that was not
    // stripped would show up as the last character of the name.
    EXPECT_EQ(score.Cell(0, 2)->name, "wind.wav");
    // Cut after the first cell line: the rest of the grid stays empty.
    size_t end = 0;
    // Five newlines are passed: version, blank line, header, blank line and first cell. The blank
    // lines count, so the cut falls just behind the line of place (0,0).
    for (int i = 0; i < 5; ++i) end = text.find('\n', end) + 1;
    // The same object is read into again. A count of 1 afterwards shows that ReadText discards the
    // four cells of the earlier reading.
    ASSERT_TRUE(score.ReadText(text.substr(0, end)));
    EXPECT_EQ(score.CellCount(), 1u);
}

// What makes a score damaged is named; a whole one has nothing to name.
TEST(FreshScore, ADamagedScoreSaysWhatIsWrong) {
    cFreshScore written;
    FillSmallScore(written);
    const std::string whole = WriteFreshScore(written, 7);
    // The header's numbers: volume, quantise, target, ceiling, rows, columns, tempo, beats, ...
    const auto header = [&](int index, const std::string& value) {
        // The text is split into lines, the header at index 2 is split into words, one word is
        // replaced, and all is joined again with a tab before each number. Nothing but the chosen
        // number changes its value.
        std::vector<std::string> lines;
        std::istringstream in(whole);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        std::vector<std::string> numbers;
        std::istringstream numbersIn(lines[2]);
        for (std::string n; numbersIn >> n;) numbers.push_back(n);
        numbers[static_cast<size_t>(index)] = value;
        lines[2].clear();
        for (const std::string& n : numbers) lines[2] += "\t" + n;
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    };
    const size_t firstCell = [&] {
        size_t at = 0;
        for (int i = 0; i < 4; ++i) at = whole.find('\n', at) + 1;
        return at;
    }();
    // The counts in the messages are of cell lines, "none" lines included: the whole score has 4
    // cells but 6 lines, too many for 2 x 2 places. The zero rows are reported as written, not as
    // clamped. Cutting before the tempo, the seventh number, leaves 6 of 14.
    const struct {
        const char* what;
        std::string text;
        bool read;
        const char* damage;
    } cases[] = {
        {"whole", whole, true, ""},
        {"two columns", header(5, "2"), true, "it holds 6 cells for a grid of 2 rows and 2 columns"},
        {"tempo 0", header(6, "0"), true, "its tempo of 0 beats a minute never beats"},
        {"no beats to a bar", header(7, "-3"), true, "its bar of -3 beats never beats"},
        {"no rows", header(4, "0"), true, "its grid of 0 rows and 3 columns is not 1 to 64 a side"},
        {"a header cut short", whole.substr(0, whole.find("\t90\t")), false, "its header holds 6 of its 14 numbers"},
        {"no header", "version 7\n", false, "its header holds 0 of its 14 numbers"},
        {"cells missing", whole.substr(0, whole.find('\n', firstCell) + 1), true,
         "it holds 1 cells for a grid of 2 rows and 3 columns"},
        {"a cell line that is no cell", whole.substr(0, firstCell) + "\tbirds\n" + whole.substr(whole.find('\n', firstCell) + 1),
         true, "its line 5 does not read as a cell"},
        {"no version", "verse 7\n", false, "it does not begin with \"version\""},
    };
    for (const auto& c : cases) {
        cFreshScore score;
        EXPECT_EQ(score.ReadText(c.text), c.read) << c.what;
        EXPECT_EQ(score.Damage(), c.damage) << c.what;
    }
}
