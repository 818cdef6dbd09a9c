// The cutaway in the game: on starter lot 1 with the walls in cutaway mode,
// the selected person walks into the house and the walls before the room it
// stands in are cut, after half a turn of the view as well (the picture shows
// the person whole), and after a visit to build mode; with the walls up
// nothing is cut. The rooms the pointer rests on are cut as well.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaCutawayProgram : public tova_test::TovaScriptTest {};

int CutTiles(const std::string& line) { return std::stoi(line.substr(std::string("state cutaway ").size())); }

TEST_F(TovaCutawayProgram, TheWallsBeforeTheSelectedPersonsRoomAreCutAtEveryTurn) {
    std::string script = "ticks 5\npress face0\npress cutaway\nticks 2\nprint wallmode\n"
                         "tileclick 8 8\nticks 3\nprint pie\npress pie0\n";
    // Long enough for the walk from the lawn into the house; the screen is
    // looked at only once it is over.
    for (int i = 0; i < 8; ++i) script += "run 200\n";
    script += "ticks 3\nprint persontile\nprint cutaway\n"
              "press mode0\nticks 3\npress mode2\nticks 3\nprint wallmode\nprint cutaway\n"
              "press wallsup\nticks 3\nprint cutaway\npress cutaway\n"
              "press rotateleft\npress rotateleft\npress zoomin\nticks 5\nprint rotation\nprint cutaway\n";
    const std::string dump = (mScratch / "cutaway.png").string();
    const tova_test::ProgramRun run = PlayScript(script, {"-house:1", "-freewill", "off", "-shadows", "off", "--dump", dump});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string out = WithoutStartupSteps(run.out);
    ASSERT_EQ(out.rfind("state wallmode 4\nstate pie \"Go here\"\nstate persontile 8 8 1\n", 0), 0u) << out;
    const std::vector<std::string> cut = LinesStartingWith(out, "state cutaway ");
    ASSERT_EQ(cut.size(), 4u) << out;
    EXPECT_GT(CutTiles(cut[0]), 0) << "the walls before the person's room are cut\n" << out;
    EXPECT_NE(out.find("state wallmode 4\nstate cutaway "), out.rfind("state wallmode 4\nstate pie")) << out;
    EXPECT_GT(CutTiles(cut[1]), 0) << "back from build mode the room is still cut\n" << out;
    EXPECT_EQ(CutTiles(cut[2]), 0) << "with the walls up nothing is cut\n" << out;
    EXPECT_NE(out.find("state rotation 2\n"), std::string::npos) << out;
    EXPECT_GT(CutTiles(cut[3]), 0) << "half a turn later the person's room is cut again\n" << out;
    // Half a turn on, the walls before the person's room, not the room that
    // lay there before the turn, are down: the person shows whole.
    std::string error;
    const std::optional<platform::Image> frame = platform::ReadPngFile(dump, &error);
    ASSERT_TRUE(frame) << error;
    EXPECT_TRUE(tova_test::MatchesGolden(tova_test::CropImage(*frame, 140, 40, 380, 360),
                                         "shell/golden/tova_cutaway_half_turn.png"));
}

// The selected person walks from the lawn into the left room (tiles 3-7
// across) and stands in front of the television (the walk takes some 1,300
// frames); the pointer then rests over the right room (8-12), over the lawn, over the
// view control while the mode goes to build and back. Each room looked at
// joins the set of recent rooms: the person's room stays cut all along.
TEST_F(TovaCutawayProgram, ThePointerAddsTheRoomItRestsOnToThePersonsRoom) {
    std::string script = "ticks 5\npress face0\npress cutaway\nticks 2\ntileclick 5 7\nticks 3\npress pie0\n";
    for (int i = 0; i < 8; ++i) script += "run 200\n";
    script += "ticks 3\nprint persontile\nprint cutaway\n"
              "tilemove 10 6\nticks 3\nprint cutaway\n"
              "tilemove 14 14\nticks 3\nprint cutaway\n"
              "press mode0\nticks 3\nprint cutaway\npress mode2\nticks 3\nprint cutaway\n";
    const tova_test::ProgramRun run = PlayScript(script, {"-house:1", "-freewill", "off"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string out = WithoutStartupSteps(run.out);
    ASSERT_EQ(out.rfind("state persontile 5 7 1\n", 0), 0u) << out;
    const std::vector<std::string> cut = LinesStartingWith(out, "state cutaway ");
    ASSERT_EQ(cut.size(), 5u) << out;
    const int personRoom = CutTiles(cut[0]);
    EXPECT_GT(personRoom, 30) << "the person's room is cut\n" << out;
    EXPECT_GT(CutTiles(cut[1]), personRoom + 30) << "the room under the pointer is cut as well\n" << out;
    EXPECT_GE(CutTiles(cut[2]), CutTiles(cut[1])) << "the lawn under the pointer keeps the rooms looked at\n" << out;
    EXPECT_GT(CutTiles(cut[3]), personRoom) << "in build mode the rooms looked at stay cut\n" << out;
    EXPECT_GT(CutTiles(cut[4]), personRoom) << "back in live mode both rooms are cut\n" << out;
}

}  // namespace
