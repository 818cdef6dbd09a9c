// Every window of lot 1 holds the clicks that land on it: each is opened in
// turn (over live mode, and the dialogs again over build mode with the floor
// tool in hand) and clicked on its body, just inside its corners and the
// middle of each edge; what the lot holds (the pie menu, the queue, the
// funds and the day's spending, the objects, floors and walls, the album)
// is the same after the clicks as before the window opened. The windows the
// game opens of itself are held the same: the new-objects notice after an
// added object, the tutorial's pages on its lot, the console's line and its
// help, and a person's biography editor; and the view control, the buy
// panel, each page of the options panel, and on the neighbourhood screen
// the family bin, create-a-family and the credits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/CompileContent.h"
#include "support/TovaScriptTest.h"

namespace {

// An added object of a GUID of its own, for the notice that names it.
constexpr const char* kHoldsAddedObject = R"(file Downloads/SunsetClock.iff

object 128 "Sunset Clock"
  guid 0x5A17C10C
  type 4
  price 120
  catalogstrings 128
end

catalog 128
  name "Sunset Clock"
  description "Tells the hour by the colour of its face."
end
)";

struct HoldsWindow {
    const char* name;
    const char* before;  // the mode and tool the window opens over
    const char* open;
    int left, top, right, bottom;  // the window's rectangle on the screen
    const char* close;
    std::vector<std::pair<int, int>> more;  // other empty points of it
    const char* house = "-house:1";
    bool addsObject = false;  // an object added before the lot loads
    const char* shown = "";   // what the run tells of the window once open
};

const char* const kHoldsFloorTool = "key f3\nticks 3\npress tool69\nticks 3\npress build0\nticks 3\n";

const HoldsWindow kHoldsWindows[] = {
    {"budget", "", "click 140 581\n", 253, 122, 547, 477, "press dialogok\n", {}},
    {"help", "", "click 18 590\n", 125, 160, 673, 437, "press dialogok\n", {}},
    {"budget over the floor tool", kHoldsFloorTool, "click 140 581\n", 253, 122, 547, 477, "press dialogok\n", {}},
    {"help over the floor tool", kHoldsFloorTool, "click 18 590\n", 125, 160, 673, 437, "press dialogok\n", {}},
    // The album with one picture in it, taken before the counts are read.
    {"album", "key f4\nticks 5\nclick 300 300\nticks 10\n", "click 702 552\n", 141, 101, 659, 498,
     "press dialogok\n", {}},
    // The panels: their empty parts only (a corner of the panel's strip is
    // the lot's).
    {"camera panel", "key f4\nticks 5\n", "", 0, 0, 0, 0, "", {{750, 528}, {418, 576}, {785, 585}, {785, 510}}},
    {"build panel with the floor tool", kHoldsFloorTool, "", 0, 0, 0, 0, "",
     {{548, 530}, {548, 580}, {230, 592}, {470, 502}}},
    {"live panel", "", "", 0, 0, 0, 0, "", {{330, 590}, {400, 510}, {595, 540}, {785, 585}}},
    {"options panel", "key f5\nticks 5\n", "", 0, 0, 0, 0, "", {{600, 550}, {700, 560}, {400, 530}, {780, 590}}},
    // The windows the game opens of itself: the notice of an added object
    // (its OK below the body's middle), the tutorial's first page hanging
    // from the top right (its OK above the bottom edge), and the console's
    // line along the top (the lot zoomed in, so that the kitchen lies under
    // it).
    {"new-objects notice", "", "", 244, 224, 555, 375, "key enter\n", {}, "-house:1", true,
     "dialog \"New objects\""},
    {"tutorial page", "ticks 100\n", "", 440, 0, 800, 182, "", {}, "-house:0", false,
     "dialog \"\" buttons 2 message \"Welcome!"},
    {"console line", "press zoomin\nticks 5\n", "hold ctrl\nhold shift\nkey c\nrelease shift\nrelease ctrl\n", 0, 0,
     800, 18, "key esc\n", {}, "-house:1", false, "state consoleline \"\"\n"},
    // A person's biography, Ctrl and a click on the face (its buttons below
    // the body's middle, apart from the bottom edge's).
    {"biography editor", "", "hold ctrl\npress face0\nrelease ctrl\n", 236, 206, 564, 392, "key esc\n", {}},
    // The view control's empty parts, buy mode's panel and each page of the
    // options panel.
    {"view control", "", "", 0, 0, 0, 0, "", {{150, 545}, {170, 595}, {5, 440}, {60, 598}}},
    {"buy panel", "key f2\nticks 5\n", "", 0, 0, 0, 0, "", {{600, 575}, {780, 560}, {700, 592}, {408, 530}}},
    {"options graphics page", "key f5\nticks 5\npress opttab1\nticks 5\n", "", 0, 0, 0, 0, "",
     {{400, 520}, {590, 540}, {650, 592}, {790, 590}}},
    {"options sound page", "key f5\nticks 5\npress opttab2\nticks 5\n", "", 0, 0, 0, 0, "",
     {{400, 520}, {700, 530}, {700, 590}, {790, 510}}},
    {"options play page", "key f5\nticks 5\npress opttab3\nticks 5\n", "", 0, 0, 0, 0, "",
     {{400, 520}, {610, 530}, {700, 590}, {790, 595}}},
    // The console's help, closed by its Cancel.
    {"console help", "", "console help\n", 50, 50, 675, 350, "click 270 311\n", {}, "-house:1", false,
     "console \"\""},
    // The neighbourhood's own windows, over the neighbourhood screen: the
    // family bin, create-a-family over it, and the credits. (A lot's popup
    // is the lot's tool tip, not a window of its own: a click on it is the
    // lot's click.)
    {"family bin", "", "press toolbin\n", 0, 0, 800, 600, "press cancel\n", {}, ""},
    {"create-a-family", "press toolbin\nticks 10\n", "press new-family\n", 0, 0, 800, 600, "press cancel\n", {},
     ""},
    // The credits stand over the middle of the neighbourhood: a press
    // beside them, on lot 1, goes nowhere while they stand.
    {"credits", "", "press toolcredits\n", 82, 62, 718, 538, "key esc\n", {{50, 220}}, "", false,
     "state credits 1"},
};

// Body, corners and edges, each two pixels inside.
std::vector<std::pair<int, int>> HoldsPointsOf(const HoldsWindow& w) {
    std::vector<std::pair<int, int>> points = w.more;
    if (w.right <= w.left) return points;
    const int l = w.left + 2, t = w.top + 2, r = w.right - 3, b = w.bottom - 3;
    const int cx = (w.left + w.right) / 2, cy = (w.top + w.bottom) / 2;
    points.insert(points.end(), {{cx, cy}, {l, t}, {r, t}, {l, b}, {r, b}, {cx, t}, {cx, b}, {l, cy}, {r, cy}});
    return points;
}

const char* const kHoldsPrinted[] = {"pie",  "queue", "funds",      "budget", "objects", "ground", "walls",
                                     "album", "mode", "zoom", "viewcentre", "lot",     "nhood"};

std::string HoldsPrints() {
    std::string lines;
    for (const char* name : kHoldsPrinted) lines += std::string("print ") + name + "\n";
    return lines;
}

// The printed states after the `nth` line that begins with `mark`.
std::vector<std::string> HoldsStatesAfter(const std::string& out, const std::string& mark, size_t nth) {
    std::vector<std::string> states;
    size_t at = out.find(mark);
    for (size_t n = 0; n < nth && at != std::string::npos; ++n) at = out.find(mark, at + 1);
    if (at == std::string::npos) return states;
    at = out.find('\n', at);
    while (at != std::string::npos && states.size() < std::size(kHoldsPrinted)) {
        const size_t end = out.find('\n', at + 1);
        const std::string line = out.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        if (line.rfind("state ", 0) == 0) states.push_back(line);
        at = end;
    }
    return states;
}

class TovaWindowHolds : public tova_test::TovaScriptTest {};

TEST_F(TovaWindowHolds, EveryWindowHoldsTheClicksThatLandOnIt) {
    for (const HoldsWindow& w : kHoldsWindows) {
        SCOPED_TRACE(w.name);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        if (w.addsObject) {
            const std::filesystem::path source = mScratch / "SunsetClock.res";
            tova_test::WriteBytes(source, kHoldsAddedObject);
            const tova_test::ProgramRun built =
                tova_test::CompileContent({"--out", DataRootInUse().string(), source.string()});
            ASSERT_EQ(built.code, 0) << built.err;
        }
        // Paused on a lot; the neighbourhood has no clock to stop.
        std::string script = std::string(*w.house ? "ticks 5\npress speed0\nticks 3\n" : "ticks 5\n");
        // Zoomed in, the lot's ground lies under the panels along the
        // bottom: a press one let through would act on it.
        if (w.right <= w.left) script += "press zoomin\nticks 5\n";
        script += w.before + std::string("ticks 5\n");
        script += "print lot\n" + HoldsPrints();
        script += w.open + std::string("ticks 10\nprint consoleline\nprint credits\n");
        // Each click, the right button and the wheel judged at once: a pie
        // menu a click opened would be closed by the next.
        const std::vector<std::pair<int, int>> points = HoldsPointsOf(w);
        std::vector<std::string> gestures;
        for (const auto& [x, y] : points) gestures.push_back("click " + std::to_string(x) + " " + std::to_string(y));
        const std::string body = std::to_string(points.front().first) + " " + std::to_string(points.front().second);
        gestures.push_back("rclick " + body);
        gestures.push_back("wheel " + body);
        for (const std::string& gesture : gestures) script += gesture + "\nticks 5\nprint lights\n" + HoldsPrints();
        script += w.close + std::string("ticks 10\nprint lights\n") + HoldsPrints();
        std::vector<std::string> switches = {"-freewill", "off"};
        if (*w.house) switches.insert(switches.begin(), w.house);
        const tova_test::ProgramRun run = PlayScript(script, switches);
        ASSERT_EQ(run.code, 0) << run.err << run.out;
        const std::vector<std::string> before = HoldsStatesAfter(run.out, "state lot ", 0);
        ASSERT_EQ(before.size(), std::size(kHoldsPrinted)) << run.out;
        EXPECT_NE(run.out.find(w.shown), std::string::npos) << "the window never opened\n" << run.out;
        EXPECT_TRUE(before.front() == "state pie none" || before.front() == "state pie unknown") << run.out;
        for (size_t n = 0; n <= gestures.size(); ++n) {
            const std::string what = n < gestures.size() ? gestures[n] : "the window closed";
            EXPECT_EQ(HoldsStatesAfter(run.out, "state lights", n), before) << what;
        }
    }
}

}  // namespace

namespace {

// Esc closes the album as it closes every dialog, though its description
// line holds the typing.
TEST_F(TovaWindowHolds, EscClosesTheAlbum) {
    const tova_test::ProgramRun run = PlayScript(
        "ticks 5\npress speed0\nkey f4\nticks 5\nclick 300 300\nticks 10\nclick 702 552\nticks 10\nprint paneldialog\n"
        "key esc\nticks 10\nprint paneldialog\n",
        {"-house:1", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    const size_t open = run.out.find("state paneldialog album\n");
    ASSERT_NE(open, std::string::npos) << run.out;
    EXPECT_NE(run.out.find("state paneldialog none\n", open), std::string::npos) << run.out;
}

}  // namespace
