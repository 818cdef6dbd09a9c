// Nothing beneath a modal window takes a key or the second click of a double
// click. Every window that stands modally over lot 1 or the neighbourhood
// (the windows the window-holds test clicks) is opened in a game of its own;
// every key of the main view's key table in docs/playing.md (read from the
// table, so that a key added there joins the sweep) is pressed over it but
// the window's own Escape and Enter; then its closing button is clicked twice
// in a row as a double click. What stands beneath (the mode, the lot, the
// pie, the queue, the money, the floors and walls, the album, the view)
// stays as it was, the window stays up through the keys, no box opens, and
// the game ends cleanly. Under the sanitizers a sample of the windows (those
// over the neighbourhood; the album's Ctrl+S is the modal-keys test's).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HoldsWindows.h"
#include "support/CompileContent.h"
#include "support/TovaScriptTest.h"

namespace {

using tova_holds::HoldsWindow;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVA_SWEEP_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TOVA_SWEEP_SANITIZED 1
#endif

// One key of the table: its words there and the script lines that press it.
struct SweepKey {
    std::string words;
    std::string lines;
};

std::string SweepTrim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "F9", "Page Up", "Shift+Left", "Ctrl+Shift+F9", a backticked character:
// the lines that press it, the pointer moved over (x, y) with it when the
// table says the mouse moves; empty for words the sweep cannot press.
std::string SweepLinesFor(const std::string& word, bool code, bool moving, int x, int y) {
    if (code) {
        if (word.size() != 1) return "";
        const bool named = std::isalnum(static_cast<unsigned char>(word[0])) != 0;
        return (named ? "key " : "char ") + word + "\n";
    }
    std::vector<std::string> parts;
    std::stringstream split(word);
    for (std::string part; std::getline(split, part, '+');) parts.push_back(SweepTrim(part));
    std::string holds, releases, key;
    for (const std::string& part : parts) {
        if (part == "Shift" || part == "Ctrl" || part == "Alt") {
            std::string lower = part;
            lower[0] = static_cast<char>(std::tolower(lower[0]));
            holds += "hold " + lower + "\n";
            releases = "release " + lower + "\n" + releases;
        } else if (part.size() >= 2 && part[0] == 'F' && std::isdigit(static_cast<unsigned char>(part[1]))) {
            key = "key f" + part.substr(1) + "\n";
        } else if (part == "Page Up" || part == "Page Down") {
            key = part == "Page Up" ? "key pageup\n" : "key pagedown\n";
        } else if (part == "Left" || part == "Right" || part == "Up" || part == "Down" || part == "Tab" ||
                   part == "Home" || part == "End" || part == "Esc" || part == "Enter") {
            std::string lower = part;
            for (char& c : lower) c = static_cast<char>(std::tolower(c));
            key = "key " + lower + "\n";
        } else if (part.size() == 1 && std::isalpha(static_cast<unsigned char>(part[0]))) {
            key = std::string("key ") + static_cast<char>(std::tolower(part[0])) + "\n";
        } else {
            return "";
        }
    }
    if (key.empty() && !moving) return "";
    std::string motion;
    if (moving)
        motion = "move " + std::to_string(x) + " " + std::to_string(y) + "\nmove " + std::to_string(x + 6) + " " +
                 std::to_string(y + 6) + "\n";
    return holds + key + motion + releases;
}

// The rows of the table under "The main view's keys:", each cell's keys.
std::vector<SweepKey> SweepKeysOfTheDocs(int x, int y, std::string& unknown) {
    std::ifstream in(std::filesystem::path(TOVA_SOURCE_DIR) / "docs" / "playing.md");
    std::vector<SweepKey> keys;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("The main view's keys:") != std::string::npos) inTable = true;
        if (!inTable) continue;
        if (line.rfind("| ", 0) != 0) {
            if (!keys.empty()) break;
            continue;
        }
        const size_t end = line.find(" | ", 2);
        if (end == std::string::npos) continue;
        std::string cell = line.substr(2, end - 2);
        if (cell == "key" || cell.rfind("---", 0) == 0) continue;
        bool moving = false;
        if (const size_t open = cell.find(" ("); open != std::string::npos) {
            moving = cell.find("mouse", open) != std::string::npos;
            cell = cell.substr(0, open);
        }
        // Words and backticked characters, split at commas, semicolons and
        // "or"; "with" puts the modifiers after it on the key before it.
        std::vector<std::pair<std::string, bool>> items;
        std::string plain;
        auto flushPlain = [&] {
            std::string text = plain;
            plain.clear();
            for (const char* separator : {" or ", ",", ";"}) {
                for (size_t at; (at = text.find(separator)) != std::string::npos;)
                    text.replace(at, std::string(separator).size(), "\n");
            }
            std::stringstream pieces(text);
            for (std::string piece; std::getline(pieces, piece);) {
                piece = SweepTrim(piece);
                if (piece == "or" || piece.empty()) continue;
                if (const size_t with = piece.find(" with "); with != std::string::npos)
                    piece = piece.substr(with + 6) + "+" + piece.substr(0, with);
                items.emplace_back(piece, false);
            }
        };
        for (size_t at = 0; at < cell.size();) {
            if (cell[at] != '`') {
                plain += cell[at++];
                continue;
            }
            flushPlain();
            const bool doubled = cell.compare(at, 2, "``") == 0;
            const std::string fence = doubled ? "``" : "`";
            const size_t close = cell.find(fence, at + fence.size());
            if (close == std::string::npos) break;
            items.emplace_back(SweepTrim(cell.substr(at + fence.size(), close - at - fence.size())), true);
            at = close + fence.size();
        }
        flushPlain();
        for (const auto& [word, code] : items) {
            const std::string lines = SweepLinesFor(word, code, moving, x, y);
            if (lines.empty()) unknown += " '" + word + "'";
            else keys.push_back({word, lines});
        }
    }
    return keys;
}

// What stands beneath the window, and what tells that the window stands.
const char* const kSweepBeneath[] = {"pie",      "queue",    "funds", "budget", "objects",  "ground",     "walls",
                                     "album",    "mode",     "zoom",  "viewcentre", "lot",  "nhood",      "speed",
                                     "paused",   "wallmode", "rotation", "level", "tileinfo", "framerate",
                                     "memview",  "eventlog", "option aa"};
// (The console's line goes with its help window: Cancel there hides it.)
const char* const kSweepStanding[] = {"paneldialog", "credits", "consoleline"};

std::string SweepPrints(bool standing) {
    std::string lines = "print lights\n";
    for (const char* name : kSweepBeneath) lines += std::string("print ") + name + "\n";
    if (standing)
        for (const char* name : kSweepStanding) lines += std::string("print ") + name + "\n";
    return lines;
}

// Each block of printed states, from one "state lights" line on.
std::vector<std::vector<std::string>> SweepBlocks(const std::string& out) {
    std::vector<std::vector<std::string>> blocks;
    std::stringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("state lights ", 0) == 0) blocks.emplace_back();
        else if (!blocks.empty() && line.rfind("state ", 0) == 0) blocks.back().push_back(line);
    }
    return blocks;
}

class TovaModalSweep : public tova_test::TovaScriptTest {
protected:
    // The game of a window's own, on a data root of its own.
    tova_test::ProgramRun PlayOver(const HoldsWindow& w, const std::string& script, bool list = false) {
        UseOwnDataRoot();
        if (w.addsObject) {
            const std::filesystem::path source = mScratch / "SunsetClock.res";
            tova_test::WriteBytes(source, tova_holds::kHoldsAddedObject);
            const tova_test::ProgramRun built =
                tova_test::CompileContent({"--out", DataRootInUse().string(), source.string()});
            EXPECT_EQ(built.code, 0) << built.err;
        }
        // No quick tip of the game's own: each is a box that opens on a
        // timer over the window it tells of.
        std::vector<std::string> switches = {"-freewill", "off", "-quicktips", "off"};
        if (*w.house) switches.insert(switches.begin(), w.house);
        if (list) switches.push_back("--list");
        return PlayScript(script, switches);
    }

    static std::string Opening(const HoldsWindow& w) {
        std::string script = std::string(*w.house ? "ticks 5\npress speed0\nticks 3\n" : "ticks 5\n");
        // What the window shows of itself a moment after it opened (the
        // family bin's hint on a first game) comes before the keys.
        return script + w.before + "ticks 5\n" + w.open + "ticks 60\n";
    }

    // The closing gesture done twice in a row, as a double click: a press
    // of a named button at its middle (where a first game shows it), or the
    // table's own click; none for a window closed by a key.
    std::string DoubleClose(const HoldsWindow& w) {
        const std::string close = w.close;
        if (close.rfind("click ", 0) == 0) return close + close;
        if (close.rfind("press ", 0) != 0) return close;
        const std::string name = close.substr(6, close.size() - 7);
        const tova_test::ProgramRun run = PlayOver(w, Opening(w), true);
        EXPECT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> shown = LinesStartingWith(run.out, "window " + name + " ");
        int l = 0, t = 0, r = 0, b = 0;
        if (shown.empty() || std::sscanf(shown.back().c_str() + 8 + name.size(), "%d %d %d %d", &l, &t, &r, &b) != 4) {
            ADD_FAILURE() << "no button " << name << "\n" << run.out;
            return close;
        }
        const std::string click = "click " + std::to_string((l + r) / 2) + " " + std::to_string((t + b) / 2) + "\n";
        return click + click;
    }
};

TEST_F(TovaModalSweep, NoKeyOfTheTableNorADoubleClicksSecondClickActsBeneathAModalWindow) {
    std::string unknown;
    for (const HoldsWindow& w : tova_holds::kHoldsWindows) {
        if (!w.modal) continue;
#ifdef TOVA_SWEEP_SANITIZED
        const std::string name = w.name;
        if (name != "family bin" && name != "create-a-family") continue;
#endif
        SCOPED_TRACE(w.name);
        const int cx = (w.left + w.right) / 2, cy = (w.top + w.bottom) / 2;
        const std::vector<SweepKey> keys = SweepKeysOfTheDocs(cx, cy, unknown);
        ASSERT_GT(keys.size(), 20u) << "the key table of docs/playing.md";
        std::string script = Opening(w) + SweepPrints(true);
        std::vector<std::string> pressed;
        for (const SweepKey& key : keys) {
            // The window's own keys: Escape and Enter close it.
            if (key.words == "Esc" || key.words == "Enter") continue;
            pressed.push_back(key.words);
            script += key.lines + "ticks 3\n" + SweepPrints(true);
        }
        script += DoubleClose(w) + "ticks 10\n" + SweepPrints(false);
        const tova_test::ProgramRun run = PlayOver(w, script);
        ASSERT_EQ(run.code, 0) << run.err << WithoutStartupSteps(run.out);
        const std::vector<std::vector<std::string>> blocks = SweepBlocks(run.out);
        ASSERT_EQ(blocks.size(), pressed.size() + 2) << WithoutStartupSteps(run.out);
        const std::vector<std::string>& before = blocks.front();
        ASSERT_EQ(before.size(), std::size(kSweepBeneath) + std::size(kSweepStanding)) << run.out;
        for (size_t n = 0; n < pressed.size(); ++n)
            EXPECT_EQ(blocks[n + 1], before) << "after " << pressed[n];
        const std::vector<std::string> beneath(before.begin(), before.begin() + std::size(kSweepBeneath));
        EXPECT_EQ(blocks.back(), beneath) << "after a double click on its close";
        // No box over the window while the keys are pressed: each would
        // print as it opened.
        const size_t opened = run.out.find("state lights "), closed = run.out.rfind("state lights ");
        const size_t box = run.out.find("\nbox ", opened);
        EXPECT_FALSE(box < closed) << run.out.substr(box, run.out.find('\n', box + 1) - box);
    }
    EXPECT_EQ(unknown, "") << "keys of the table the sweep cannot press";
}

}  // namespace
