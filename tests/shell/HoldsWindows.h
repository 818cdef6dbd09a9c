// The windows of the game that stand over lot 1 and over the neighbourhood,
// as a player opens them: each with the mode it opens over, the gesture that
// opens it, its rectangle on the screen and the gesture that closes it. The
// window-holds program test clicks every one of them. (The modal sweep finds
// the windows it sweeps by playing the game: tova_modal_windows.h.)
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tova_holds {

// An added object of a GUID of its own, for the notice that names it.
inline constexpr const char* kHoldsAddedObject = R"(file Downloads/SunsetClock.iff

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

inline constexpr const char* kHoldsFloorTool = "key f3\nticks 3\npress tool69\nticks 3\npress build0\nticks 3\n";

inline const HoldsWindow kHoldsWindows[] = {
    {"budget", "", "click 140 581\n", 253, 122, 547, 477, "press dialogok\n", {}, "-house:1", false, ""},
    {"help", "", "click 18 590\n", 125, 160, 673, 437, "press dialogok\n", {}, "-house:1", false, ""},
    {"budget over the floor tool", kHoldsFloorTool, "click 140 581\n", 253, 122, 547, 477, "press dialogok\n", {},
     "-house:1", false, ""},
    {"help over the floor tool", kHoldsFloorTool, "click 18 590\n", 125, 160, 673, 437, "press dialogok\n", {},
     "-house:1", false, ""},
    // The album with one picture in it, taken before the counts are read.
    {"album", "key f4\nticks 5\nclick 300 300\nticks 10\n", "click 702 552\n", 141, 101, 659, 498,
     "press dialogok\n", {}, "-house:1", false, ""},
    // The panels: their empty parts only (a corner of the panel's strip is
    // the lot's).
    {"camera panel", "key f4\nticks 5\n", "", 0, 0, 0, 0, "", {{750, 528}, {418, 576}, {785, 585}, {785, 510}}},
    {"build panel with the floor tool", kHoldsFloorTool, "", 0, 0, 0, 0, "",
     {{548, 530}, {548, 580}, {230, 592}, {470, 502}}},
    {"live panel", "", "", 0, 0, 0, 0, "", {{330, 590}, {400, 510}, {595, 540}, {785, 585}}},
    {"options panel", "key f5\nticks 5\n", "", 0, 0, 0, 0, "", {{600, 550}, {700, 560}, {400, 530}, {780, 590}}},
    // The windows the game opens of itself: the notice of an added object
    // (its OK below the body's middle), the tutorial's first page hanging
    // from the top right (its OK above the bottom edge; it stands beside
    // play, not over it: its words ask for the keys of the modes), and the
    // console's line along the top (the lot zoomed in, so that the kitchen
    // lies under it).
    {"new-objects notice", "", "", 244, 224, 555, 375, "key enter\n", {}, "-house:1", true,
     "dialog \"New objects\""},
    {"tutorial page", "ticks 100\n", "", 440, 0, 800, 182, "", {}, "-house:0", false,
     "dialog \"\" buttons 2 message \"Welcome!"},
    {"console line", "press zoomin\nticks 5\n", "hold ctrl\nhold shift\nkey c\nrelease shift\nrelease ctrl\n", 0, 0,
     800, 18, "key esc\n", {}, "-house:1", false, "state consoleline \"\"\n"},
    // A person's biography, Ctrl and a click on the face (its buttons below
    // the body's middle, apart from the bottom edge's).
    {"biography editor", "", "hold ctrl\npress face0\nrelease ctrl\n", 236, 206, 564, 392, "key esc\n", {},
     "-house:1", false, ""},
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
    {"family bin", "", "press toolbin\n", 0, 0, 800, 600, "press cancel\n", {}, "", false, ""},
    {"create-a-family", "press toolbin\nticks 10\n", "press new-family\n", 0, 0, 800, 600, "press cancel\n", {},
     "", false, ""},
    // The credits stand over the middle of the neighbourhood: a press
    // beside them, on lot 1, goes nowhere while they stand.
    {"credits", "", "press toolcredits\n", 82, 62, 718, 538, "key esc\n", {{50, 220}}, "", false,
     "state credits 1"},
};

}  // namespace tova_holds
