// The windows the game runs modally, found by playing it rather than listed:
// on each starting screen (lot 1, lot 1 with an object added since the last
// game, the neighbourhood) the windows a game script can name (`--list`)
// are pressed, plainly and with Ctrl held, and so are the windows each
// press brought up (a mode's panel, a dialog's buttons); the console words
// docs/playing.md says open a window are typed; and whatever stands
// modally as a screen begins counts too. Each window the window manager
// then runs modally (`print modal`: its class, place and buttons) is found
// once per screen, with the lines that open it. A window added to the game
// joins by itself as soon as a named window, or one its press brings up,
// opens it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tova_modal {

// A starting screen: its switch and whether an object is added first.
struct ModalScreen {
    const char* name;
    const char* house;
    bool addsObject;
};

inline const ModalScreen kModalScreens[] = {
    {"lot 1", "-house:1", false},
    {"lot 1 with an added object", "-house:1", true},
    {"the neighbourhood", "", false},
};

// The lines a screen's games begin with: paused on a lot; the
// neighbourhood has no clock to stop.
inline std::string ModalStart(const ModalScreen& screen) {
    return *screen.house ? "ticks 5\npress speed0\nticks 3\n" : "ticks 5\n";
}

struct ModalRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int X() const { return (left + right) / 2; }
    int Y() const { return (top + bottom) / 2; }
};

// `state modal ...` read back.
struct ModalShown {
    std::string kind = "none";
    ModalRect area;
    std::vector<ModalRect> buttons;
};

inline ModalShown ReadModal(const std::string& line) {
    ModalShown shown;
    std::stringstream words(line.substr(line.rfind("state modal ", 0) == 0 ? 12 : 0));
    words >> shown.kind;
    if (shown.kind == "none") return shown;
    std::string word;
    size_t count = 0;
    words >> shown.area.left >> shown.area.top >> shown.area.right >> shown.area.bottom >> word >> count;
    for (size_t n = 0; n < count; ++n) {
        ModalRect r;
        if (!(words >> r.left >> r.top >> r.right >> r.bottom)) break;
        shown.buttons.push_back(r);
    }
    return shown;
}

// A window found: the screen, the lines after the screen's start that open
// it, and what it showed.
struct ModalFound {
    size_t screen = 0;
    std::string opening;
    ModalShown shown;
};

// Plays a script on screen N (with --list when asked); the output and exit.
using ModalPlay = std::function<std::pair<std::string, int>(size_t screen, const std::string& script, bool list)>;

// The console words docs/playing.md's console section says open a window
// ("`help` opens the help window").
inline std::vector<std::string> ModalConsoleOpeners() {
    std::ifstream in(std::filesystem::path(TOVA_SOURCE_DIR) / "docs" / "playing.md");
    std::vector<std::string> words;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## The console";
        if (!inSection) continue;
        for (size_t at = line.find("` opens the "); at != std::string::npos; at = line.find("` opens the ", at + 1)) {
            const size_t open = line.rfind('`', at - 1);
            if (open != std::string::npos) words.push_back(line.substr(open + 1, at - open - 1));
        }
    }
    return words;
}

class ModalWindowFinder {
public:
    explicit ModalWindowFinder(ModalPlay play) : mPlay(std::move(play)) {}

    // Every screen's windows, or (a sample) only those of the first screen
    // that its own named windows open.
    std::vector<ModalFound> Find(bool sample = false) {
        std::vector<ModalFound> found;
        std::set<std::pair<size_t, std::string>> kinds;
        for (size_t screen = 0; screen < (sample ? 1 : std::size(kModalScreens)); ++screen) {
            // What stands as the screen begins, and the windows it names.
            const auto [out, code] =
                mPlay(screen, ModalStart(kModalScreens[screen]) + "ticks 60\nprint modal\n", true);
            mLog += out;
            const ModalShown standing = ReadModal(Last(out, "state modal "));
            if (standing.kind != "none") {
                // It holds everything: its own buttons are what is pressed.
                if (kinds.insert({screen, standing.kind}).second) found.push_back({screen, "ticks 60\n", standing});
                continue;
            }
            std::vector<std::string> presses;
            for (const std::string& name : Listed(out)) presses.push_back(name);
            // Each named window pressed, then each window a press brought
            // up pressed after it (once, after the first press that did).
            std::set<std::string> queued(presses.begin(), presses.end());
            std::vector<std::string> first = Presses(presses);
            for (const std::string& word : ModalConsoleOpeners()) first.push_back("console " + word + "\n");
            for (const Attempt& a : Try(screen, "", first, found, kinds)) {
                std::vector<std::string> deeper;
                for (const std::string& name : a.broughtUp)
                    if (queued.insert(name).second) deeper.push_back(name);
                if (!deeper.empty() && !sample) Try(screen, a.lines + "ticks 5\n", Presses(deeper), found, kinds);
            }
        }
        return found;
    }

    // Every game's output, for a failure's message.
    const std::string& Log() const { return mLog; }

private:
    struct Attempt {
        std::string lines;
        std::vector<std::string> broughtUp;
    };

    static std::string Last(const std::string& out, const std::string& prefix) {
        const size_t at = out.rfind("\n" + prefix);
        if (at == std::string::npos) return "";
        return out.substr(at + 1, out.find('\n', at + 1) - at - 1);
    }

    // Each name pressed plainly and with Ctrl held.
    static std::vector<std::string> Presses(const std::vector<std::string>& names) {
        std::vector<std::string> lines;
        for (const std::string& name : names) {
            lines.push_back("press " + name + "\n");
            lines.push_back("hold ctrl\npress " + name + "\nrelease ctrl\n");
        }
        return lines;
    }

    static std::vector<std::string> Listed(const std::string& out) {
        std::vector<std::string> names;
        std::stringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("window ", 0) == 0) names.push_back(line.substr(7, line.find(' ', 7) - 7));
        return names;
    }

    // Plays the presses, each after the prologue's lines, in as few games
    // as the game allows: a press that ends the game or leaves the screen
    // as the prologue left it (another mode, the lot for the neighbourhood)
    // makes the next press start a game of its own. Each press is followed
    // by Esc twice, which closes what it opened (and what the prologue
    // opened: a window whose buttons are pressed opens again for each).
    std::vector<Attempt> Try(size_t screen, const std::string& prologue, const std::vector<std::string>& presses,
                             std::vector<ModalFound>& found, std::set<std::pair<size_t, std::string>>& kinds) {
        std::vector<Attempt> attempts;
        const std::string start = ModalStart(kModalScreens[screen]);
        size_t next = 0;
        while (next < presses.size()) {
            const std::string where = "print lot\nprint mode\nprint paneldialog\n";
            const std::string close = "key esc\nticks 3\nkey esc\nticks 3\n";
            std::string script = start + "ticks 10\n" + prologue + "ticks 10\n" + close + where;
            // A game left on another screen plays the rest of its presses
            // for nothing: a game takes a few at a time.
            const size_t end = std::min(presses.size(), next + kPressesPerGame);
            for (size_t n = next; n < end; ++n)
                script += prologue + "ticks 5\n" + presses[n] + "ticks 10\nprint modal\n" + close + where;
            const auto [out, code] = mPlay(screen, script, true);
            mLog += out;
            std::stringstream lines(out);
            std::string home, here, lot, homeLot;
            bool begun = false, pressed = false, left = false;
            std::vector<std::string> shown;
            size_t done = next;
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("state lot ", 0) == 0) lot = line;
                if (line.rfind("state lot ", 0) == 0 || line.rfind("state mode ", 0) == 0) here += line + "\n";
                if (line.rfind("state paneldialog ", 0) == 0) {
                    here += line + "\n";
                    if (!begun) {
                        begun = true;
                        home = here;
                        homeLot = lot;
                    } else if (pressed) {
                        ++done;
                        pressed = false;
                        shown.clear();
                        // What a press that left the screen brought up is
                        // another screen's.
                        if (lot != homeLot) attempts.back().broughtUp.clear();
                        if (here != home) {
                            left = true;
                            break;
                        }
                    }
                    here.clear();
                    continue;
                }
                if (!begun) continue;
                if (line.rfind("window ", 0) == 0 && !pressed) shown.push_back(line.substr(7, line.find(' ', 7) - 7));
                if (line.rfind("state modal ", 0) == 0) {
                    pressed = true;
                    const ModalShown modal = ReadModal(line);
                    if (modal.kind != "none" && kinds.insert({screen, modal.kind}).second)
                        found.push_back({screen, prologue + "ticks 5\n" + presses[done], modal});
                    attempts.push_back({prologue + "ticks 5\n" + presses[done], shown});
                }
            }
            if (!begun) break;
            // A press that ended the game is done too.
            const bool ended = !left && done < end;
            next = ended ? done + 1 : done;
            // Where a press left the screen, changed it or ended the game,
            // the same press with Ctrl held would too: it is not tried.
            const size_t last = next - 1;
            if ((ended || left) && next < presses.size() &&
                presses[next] == "hold ctrl\n" + presses[last] + "release ctrl\n")
                ++next;
        }
        return attempts;
    }

    static constexpr size_t kPressesPerGame = 16;
    ModalPlay mPlay;
    std::string mLog;
};

}  // namespace tova_modal
