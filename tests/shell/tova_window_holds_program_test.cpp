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
#include "HoldsWindows.h"
#include "support/TovaScriptTest.h"

namespace {

using namespace tova_holds;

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
