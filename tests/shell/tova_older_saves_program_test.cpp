// Lots saved by the older game with a tool in hand, which wrote the tool's
// cursor and what it carried among the lot's objects (the files in
// tests/support/lots/older-saves were written by it on the starter lot 1,
// their thumbnails taken out): each opens, the purchase riding the buy
// cursor that was never paid for is gone, and what the family owns stays
// where the player saw it last, to be picked up in buy mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/BuildFolders.h"
#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

namespace fs = std::filesystem;
using tova_test::ProgramRun;

class TovaOlderSave : public tova_test::TovaScriptTest {};

TEST_F(TovaOlderSave, ALotWrittenWithAToolInHandOpensWithWhatTheFamilyOwns) {
    struct Case {
        const char* file;
        const char* what;
        int objects;              // the live objects of the opened lot, its two people included
        const char* on1814;       // what buy mode picks up at tile (18, 14)
        const char* on1816;       // and at (18, 16)
    };
    const Case cases[] = {
        {"purchase", "a chair bought onto the cursor, over the lawn", 39, "none", "none"},
        {"purchase-nofit", "a chair bought onto the cursor, over the table", 39, "none", "none"},
        {"carried", "the fern picked up and carried onto the lawn", 39, "Sell the Potted Fern for $60.", "none"},
        {"rebought", "a chair bought, put down, paid, picked up again", 40, "none", "Sell the Dining Chair for $80."},
        {"walls", "the wall tool's cursor", 39, "none", "none"},
    };
    const fs::path fixtures = fs::path(TOVA_SOURCE_DIR) / "tests" / "support" / "lots" / "older-saves";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.what);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        fs::copy_file(fixtures / ("House01-" + std::string(c.file) + ".iff"),
                      DataRootInUse() / "UserData" / "Houses" / "House01.iff", fs::copy_options::overwrite_existing);
        const ProgramRun run = PlayScript(
            "ticks 5\nprint lot\nprint objects\nkey f2\nticks 3\ntileclick 18 14\nticks 3\nprint sellpopup\n"
            "key esc\nticks 3\ntileclick 18 16\nticks 3\nprint sellpopup\n",
            {"-house:1"});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(WithoutStartupSteps(run.out), "state lot 1\nstate objects " + std::to_string(c.objects) +
                                                    "\nstate sellpopup " + c.on1814 + "\nstate sellpopup " +
                                                    c.on1816 + "\n");
    }
}

}  // namespace
