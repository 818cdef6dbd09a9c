// Action names as the player reads them in the queue: the engine's marks
// for entries meant for the person's own use never show.
#include <gtest/gtest.h>

#include <string>

#include "shell/LiveModeReport.h"

namespace {

TEST(ShownActionName, DropsTheEnginesMarksInFrontAndNothingElse) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {{"*!Chat back", "Chat back"}, {"*Step aside", "Step aside"}, {"!Wave", "Wave"},
                          {"Talk", "Talk"},             {"Watch *!", "Watch *!"},    {"*!", ""},
                          {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(shell::ShownActionName(c.name), c.shown) << c.name;
}

}  // namespace
