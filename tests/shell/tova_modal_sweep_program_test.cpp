// Nothing beneath a modal window takes a key or the second click of a double
// click. Every window the game runs modally over lot 1 or the neighbourhood,
// found by playing the game (tova_modal_windows.h), is opened in a game of
// its own; every key of the main view's key table in docs/playing.md (read
// from the table, so that a key added there joins the sweep) is pressed over
// it but the window's own Escape and Enter. What stands beneath (the mode,
// the lot, the pie, the queue, the money, the floors and walls, the album,
// the view) stays as it was, the window stays up through the keys, no box
// opens; the main window's close request asks the quit question on top of
// it, whose Cancel leaves it standing; and the end signal ends the game
// cleanly with the window still up. Then each button the window holds is
// clicked once in one game and double-clicked in another: where the click
// closed the window or put another in its place, the second click of the
// double click reaches nothing, neither beneath nor in the window that came.
// Under the sanitizers a sample: the windows lot 1's own named windows open,
// swept by the keys and the end signal.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HoldsWindows.h"
#include "tova_modal_windows.h"
#include "support/CompileContent.h"
#include "support/TovaScriptTest.h"

namespace {

using tova_modal::ModalFound;
using tova_modal::kModalScreens;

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
const char* const kSweepStanding[] = {"paneldialog", "credits", "consoleline", "modal"};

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
        // A window's own keys may move its buttons (a list scrolled): it
        // counts as standing where it stood.
        else if (!blocks.empty() && line.rfind("state ", 0) == 0)
            blocks.back().push_back(line.rfind("state modal ", 0) == 0 ? line.substr(0, line.find(" buttons ")) : line);
    }
    return blocks;
}

class TovaModalSweep : public tova_test::TovaScriptTest {
protected:
    // A game on a screen's own data root.
    tova_test::ProgramRun PlayOn(size_t screen, const std::string& script, bool list = false) {
        std::vector<std::string> switches = PrepareScreen(screen);
        if (list) switches.push_back("--list");
        return PlayScript(script, switches);
    }

    // A data root of the screen's own; the game's switches for it.
    std::vector<std::string> PrepareScreen(size_t screen) {
        const tova_modal::ModalScreen& s = kModalScreens[screen];
        UseOwnDataRoot();
        if (s.addsObject) {
            const std::filesystem::path source = mScratch / "SunsetClock.res";
            tova_test::WriteBytes(source, tova_holds::kHoldsAddedObject);
            const tova_test::ProgramRun built =
                tova_test::CompileContent({"--out", DataRootInUse().string(), source.string()});
            EXPECT_EQ(built.code, 0) << built.err;
        }
        // No quick tip of the game's own: each is a box that opens on a
        // timer over the window it tells of.
        std::vector<std::string> switches = {"-freewill", "off", "-quicktips", "off"};
        if (*s.house) switches.insert(switches.begin(), s.house);
        return switches;
    }

    std::vector<ModalFound> FindModalWindows(bool sample) {
        tova_modal::ModalWindowFinder finder([this](size_t screen, const std::string& script, bool list) {
            const tova_test::ProgramRun run = PlayOn(screen, script, list);
            return std::make_pair(run.out, run.code);
        });
        std::vector<ModalFound> found = finder.Find(sample);
        mFinderLog = finder.Log();
        return found;
    }

    // The lines that open a found window, paused on its screen, and what it
    // shows of itself a moment after it opened (the family bin's hint on a
    // first game) before anything else.
    static std::string Opening(const ModalFound& f) {
        return tova_modal::ModalStart(kModalScreens[f.screen]) + "ticks 10\n" + f.opening + "ticks 60\n";
    }

    // Over the window: every key of the table but its own Escape and Enter;
    // nothing beneath changes, the window stays, no box opens.
    void SweepKeys(const ModalFound& f, std::string& unknown) {
        const std::vector<SweepKey> keys = SweepKeysOfTheDocs(f.shown.area.X(), f.shown.area.Y(), unknown);
        ASSERT_GT(keys.size(), 20u) << "the key table of docs/playing.md";
        std::string script = Opening(f) + SweepPrints(true), still = script;
        std::vector<std::string> pressed;
        for (const SweepKey& key : keys) {
            if (key.words == "Esc" || key.words == "Enter") continue;
            pressed.push_back(key.words);
            script += key.lines + "ticks 3\n" + SweepPrints(true);
            still += "ticks 3\n" + SweepPrints(true);
        }
        // The main window's close request over the window asks the quit
        // question on top of it; Cancel leaves the window as it stood.
        script += "answer 1\nclose\nticks 5\n" + SweepPrints(true);
        pressed.push_back("the close request answered Cancel");
        // Then the end signal, the window still standing: the game answers
        // what it asks itself, saves what changed and ends cleanly, the
        // window's loop unwound beneath it.
        const std::vector<std::string> switches = PrepareScreen(f.screen);
        const auto [code, err] = SignalOnceShown(script + "print language\nticks 100000\n", switches, "state language ");
        tova_test::ProgramRun run;
        run.out = tova_test::ReadBytes(mScratch / "out.txt");
        run.err = err;
        EXPECT_EQ(code, "0\n") << err;
        EXPECT_NE(err.find("tova: SIGTERM received: "), std::string::npos) << err;
        EXPECT_EQ(err.find("ERROR: "), std::string::npos) << err;
        EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
        // The blocks end where the signal's own line begins.
        const std::string played = run.out.substr(0, run.out.find("state language "));
        const std::vector<std::vector<std::string>> blocks = SweepBlocks(played);
        ASSERT_EQ(blocks.size(), pressed.size() + 1) << WithoutStartupSteps(run.out);
        // The keys' part, and the close request's.
        size_t closing = 0;
        for (size_t n = 0; n < pressed.size(); ++n) closing = played.find("state lights ", closing + 1);
        EXPECT_NE(played.find("\nbox ", closing), std::string::npos) << "no quit question\n" << played.substr(closing);
        const std::vector<std::string>& before = blocks.front();
        ASSERT_EQ(before.size(), std::size(kSweepBeneath) + std::size(kSweepStanding)) << run.out;
        EXPECT_EQ(before.back(), "state modal " + f.shown.kind + Rest(before.back(), f.shown.kind)) << run.out;
        for (size_t n = 0; n < pressed.size(); ++n) EXPECT_EQ(blocks[n + 1], before) << "after " << pressed[n];
        // No key opens a box over the window: each would print as it
        // opened. (The game's own questions, asked on a timer, come as well
        // in the same game played without the keys; a real window holds
        // them back until the window is answered.)
        const std::vector<std::string> keyBoxes = Boxes(played.substr(0, closing));
        if (!keyBoxes.empty()) EXPECT_EQ(keyBoxes, Boxes(PlayOn(f.screen, still).out));
    }

    static std::vector<std::string> Boxes(const std::string& out) {
        return LinesStartingWith(out.substr(std::min(out.size(), out.find("state lights "))), "box ");
    }

    // The rest of a `state modal KIND ...` line after the kind.
    static std::string Rest(const std::string& line, const std::string& kind) {
        const std::string head = "state modal " + kind;
        return line.rfind(head, 0) == 0 ? line.substr(head.size()) : "";
    }

    // Each button the window holds, clicked once (in one game) and
    // double-clicked (in another), the window opened afresh for each and
    // whatever stands closed by Esc after it.
    std::vector<std::vector<std::string>> PressEachButton(const ModalFound& f, bool twice) {
        std::string script = tova_modal::ModalStart(kModalScreens[f.screen]) + "ticks 10\n";
        for (const tova_modal::ModalRect& b : f.shown.buttons) {
            const std::string at = std::to_string(b.X()) + " " + std::to_string(b.Y()) + "\n";
            // Twice: the second press at once, as a player's quick second
            // click comes (a host that tells double clicks is the modal
            // keys test's).
            script += f.opening + "ticks 20\nclick " + at + (twice ? "click " + at : "") + "ticks 10\n" +
                      SweepPrints(true) + "key esc\nticks 3\nkey esc\nticks 3\nkey esc\nticks 5\n";
        }
        const tova_test::ProgramRun run = PlayOn(f.screen, script);
        EXPECT_EQ(run.code, 0) << run.err << WithoutStartupSteps(run.out);
        std::vector<std::vector<std::string>> blocks = SweepBlocks(run.out);
        EXPECT_EQ(blocks.size(), f.shown.buttons.size()) << WithoutStartupSteps(run.out);
        blocks.resize(f.shown.buttons.size());
        return blocks;
    }

    std::string mFinderLog;
};

TEST_F(TovaModalSweep, NoKeyOfTheTableNorADoubleClicksSecondClickActsBeneathAModalWindow) {
#ifdef TOVA_SWEEP_SANITIZED
    const bool sample = true;
#else
    const bool sample = false;
#endif
    const std::vector<ModalFound> found = FindModalWindows(sample);
    // The finder still finds the windows a player meets first: were it to
    // go blind, nothing below would be swept.
    std::set<std::string> kinds;
    for (const ModalFound& f : found) kinds.insert(f.shown.kind);
    std::vector<const char*> expected = {"cWinBudgetDlg", "cWinHelp", "cWinEditBio", "cGZCheatHelpDlg",
                                         "cWinPieMenuWindow"};
    if (!sample) expected.insert(expected.end(), {"cWinScrapbook", "cWinPictureDialog", "cWinCredits",
                                                  "cWinPickFamily", "cWinDesignFamily"});
    for (const char* kind : expected)
        EXPECT_TRUE(kinds.count(kind)) << kind << " not found\n" << WithoutStartupSteps(mFinderLog);
    std::string unknown;
    for (const ModalFound& f : found) {
        SCOPED_TRACE(f.shown.kind + " on " + kModalScreens[f.screen].name + " opened by " + f.opening);
        SweepKeys(f, unknown);
        // The double click's rule is the window manager's, for every
        // window alike: the sanitizers' sample leaves it to the release.
        if (sample) continue;
        const std::vector<std::vector<std::string>> once = PressEachButton(f, false);
        const std::vector<std::vector<std::string>> twice = PressEachButton(f, true);
        for (size_t n = 0; n < f.shown.buttons.size() && n < once.size() && n < twice.size(); ++n) {
            SCOPED_TRACE("button " + std::to_string(n) + " at " + std::to_string(f.shown.buttons[n].X()) + " " +
                         std::to_string(f.shown.buttons[n].Y()));
            const std::vector<std::string>& one = once[n];
            const std::vector<std::string>& two = twice[n];
            ASSERT_FALSE(one.empty());
            // Closed, or another window in its place: the second click
            // reached nothing, neither beneath nor in the window that came.
            // (Where the window still stands the second click was its own.)
            if (one.back().rfind("state modal " + f.shown.kind + " ", 0) != 0) EXPECT_EQ(two, one);
        }
    }
    EXPECT_EQ(unknown, "") << "keys of the table the sweep cannot press";
}

}  // namespace
