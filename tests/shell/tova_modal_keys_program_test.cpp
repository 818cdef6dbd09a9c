// Nothing acts beneath a window that stands over the lot: a key pressed over
// the budget, the help or the album reaches neither the modes nor the
// neighbourhood (Ctrl+S over the album leaves the game whole, on the lot),
// and the second click of a double click on a dialog's OK lands nowhere;
// the tile window's keys open nothing beneath the budget or the album. The
// quit question counts what changed, not what rides the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TovaScriptTest.h"

namespace {

struct ModalKeysCase {
    const char* name;
    const char* script;
    std::vector<const char*> shown;   // lines the run prints, in order
    std::vector<const char*> absent;  // lines it never prints
};


const ModalKeysCase kModalKeysCases[] = {
    {"Ctrl+S over the album", "ticks 5\nkey f4\nticks 5\nclick 300 300\nticks 10\nclick 702 552\nticks 10\nanswer 2\n"
                              "hold ctrl\nkey s\nrelease ctrl\nticks 30\nprint lot\nprint paneldialog\nkey esc\nticks 10\n"
                              "print paneldialog\nprint lot\n",
     {"state lot 1", "state paneldialog album", "state paneldialog none", "state lot 1"},
     {"box \"Do you want to save the changes to this lot?\""}},
    {"q and Ctrl+Q over the album",
     "ticks 5\nkey f4\nticks 5\nclick 300 300\nticks 10\nclick 702 552\nticks 10\nkey q\nhold ctrl\nkey q\n"
     "release ctrl\nticks 10\nprint paneldialog\n",
     {"state paneldialog album"},
     {"box \"Do you really want to quit?\"", "box \"Save the changes to this lot before quitting?\""}},
    {"F3 over the budget", "ticks 5\npress funds\nticks 5\nkey f3\nticks 5\nprint mode\nprint paneldialog\n",
     {"state mode 2", "state paneldialog budget"},
     {}},
    {"a double click on the budget's OK", "press speed0\npress funds\nticks 10\nclick 399 456\nclick 399 456\nticks 10\n"
                                          "print paneldialog\nprint pie\n",
     {"state paneldialog none", "state pie none"},
     {}},
    {"a player's double click on the budget's OK",
     "press speed0\npress funds\nticks 10\ndblclick 399 456\nticks 10\nprint paneldialog\nprint pie\n",
     {"state paneldialog none", "state pie none"},
     {}},
    {"a click after the budget closed", "press speed0\npress funds\nticks 10\nclick 399 456\nticks 60\nclick 399 456\n"
                                        "ticks 10\nprint pie\n",
     {"state pie \"Go here\""},
     {}},
    // The tile window's keys over a window, in either order, the pointer
    // moving over the window and beside it over the lot: no tile window
    // opens beneath it, and it stands on.
    {"Shift+Alt over the budget",
     "ticks 5\npress funds\nticks 10\nhold shift\nhold alt\nmove 400 300\nmove 406 306\nmove 120 200\n"
     "move 126 206\nrelease alt\nrelease shift\nticks 5\nprint tileinfo\nprint paneldialog\nkey esc\nticks 5\n"
     "print paneldialog\n",
     {"state tileinfo none", "state paneldialog budget", "state paneldialog none"},
     {}},
    {"Alt+Shift over the album",
     "ticks 5\nkey f4\nticks 5\nclick 300 300\nticks 10\nclick 702 552\nticks 10\nhold alt\nhold shift\n"
     "move 400 300\nmove 406 306\nmove 60 300\nmove 66 306\nrelease shift\nrelease alt\nticks 5\nprint tileinfo\n"
     "print paneldialog\nkey esc\nticks 5\nprint paneldialog\n",
     {"state tileinfo none", "state paneldialog album", "state paneldialog none"},
     {}},
    {"an item carried and dropped", "ticks 5\nkey f2\nticks 5\npress item0\nticks 5\nkey esc\nticks 5\nkey f1\nticks 5\n"
                                    "key q\nticks 5\n",
     {"box \"Do you really want to quit?\" \"Quit\""},
     {"box \"Save the changes to this lot before quitting?\""}},
    {"a build item carried and dropped", "ticks 5\nkey f3\nticks 5\npress tool67\nticks 5\npress build0\nticks 5\n"
                                         "key esc\nticks 5\nkey f1\nticks 5\nkey q\nticks 5\n",
     {"box \"Do you really want to quit?\" \"Quit\""},
     {"box \"Save the changes to this lot before quitting?\""}},
    {"an item placed", "ticks 5\nkey f2\nticks 5\npress item0\nticks 5\ntileclick 20 20\nticks 5\nkey esc\nticks 5\n"
                       "key f1\nticks 5\nkey q\nticks 5\n",
     {"box \"Save the changes to this lot before quitting?\" \"Quit\""},
     {}},
};

class TovaModalKeys : public tova_test::TovaScriptTest {};

TEST_F(TovaModalKeys, NothingActsBeneathAWindowAndTheQuitQuestionCountsChanges) {
    for (const ModalKeysCase& c : kModalKeysCases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        const tova_test::ProgramRun run = PlayScript(c.script, {"-house:1", "-freewill", "off"});
        ASSERT_EQ(run.code, 0) << run.err << run.out;
        size_t at = 0;
        for (const char* line : c.shown) {
            const size_t found = run.out.find(std::string(line) + "\n", at);
            ASSERT_NE(found, std::string::npos) << line << "\n" << WithoutStartupSteps(run.out);
            at = found + 1;
        }
        for (const char* line : c.absent) EXPECT_EQ(run.out.find(line), std::string::npos) << line;
    }
}

}  // namespace
