// People on the furniture in the game, on lot 5 as the Larks live there and
// on the fixture's lot 1 (support/FixtureLots.h): chosen from the
// pie menu, the bed has the person lie in it and the toilet, the sofa and the
// dining chair sit on it, placed onto the piece (the person's tile is the
// piece's own), facing the way the piece faces and playing the piece's pose;
// once the use ends the person stands on a free tile beside it. The pictures
// are the frames the player sees, walls down and zoomed in.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/TovaScriptTest.h"

namespace {

struct PoseSample {
    std::string action, skill, tile, facing;
};

struct FurnitureUse {
    const char* name;
    const char* house;        // the lot's switch
    const char* tile;         // the tile clicked: the piece's own
    const char* interaction;  // the pie entry chosen
    const char* action;       // as `print action` names it while it lasts
    const char* pose;         // the skill played on the piece
    const char* pieceTiles[2];
    int walk;                 // frames for the walk over and settling in
    int samples;              // then frames of 250 sampled until the use has ended (0: it lasts)
    int facing;               // the seated person's direction (`print persondir`), -1: not checked
    const char* golden;       // none: the frame is not compared
};

const FurnitureUse kUses[] = {
    {"bed", "-house:5", "12 3", "Sleep", "\"Single Bed - head\" \"Sleep\"", "-lying-sleep", {"12 3 1", "11 3 1"},
     4500, 0, -1, "shell/golden/tova_person_lying_in_bed.png"},
    {"toilet", "-house:5", "10 8", "Use", "\"Toilet\" \"Use\"", "-toilet-sit", {"10 8 1", "10 8 1"}, 2600, 16, -1,
     "shell/golden/tova_person_seated_on_toilet.png"},
    // The sofa turned half round to face the television (its front, high y
    // as it stands at 0, towards low y: 6); the fixture's two chairs turned
    // a quarter either way, their fronts (high x at 0) towards high y (2)
    // and low y (6). A sitter faces the way the seat's front is drawn.
    {"sofa", "-house:1", "6 9", "Sit", "\"Sofa - left\" \"Sit\"", "-sittingloop", {"6 9 1", "6 9 1"}, 2500, 0, 6,
     nullptr},
    {"chair", "-house:1", "4 5", "Sit", "\"Dining Chair\" \"Sit\"", "-sittingloop", {"4 5 1", "4 5 1"}, 2500, 10, 2,
     "shell/golden/tova_person_seated_on_chair.png"},
    {"other chair", "-house:1", "6 5", "Sit", "\"Dining Chair\" \"Sit\"", "-sittingloop", {"6 5 1", "6 5 1"}, 2500, 10,
     6, nullptr},
    // The television is watched from a seat of the sofa facing it (the
    // piece's tiles here are the sofa's), the sitter looking at the set.
    {"television", "-house:5", "5 3", "Watch", "\"Television\" \"Watch\"", "-sittingloop", {"5 6 1", "4 6 1"}, 2500,
     0, 6, "shell/golden/tova_person_watching_television.png"},
    {"television on lot 1", "-house:1", "6 7", "Watch", "\"Television\" \"Watch\"", "-sittingloop", {"6 9 1", "5 9 1"},
     2500, 0, 6, nullptr},
};

class TovaFurniturePoses : public tova_test::TovaScriptTest {
protected:
    void SetUp() override {
        TovaScriptTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseFixtureLots({1}));
    }

    static std::vector<PoseSample> Samples(const std::string& out) {
        std::vector<PoseSample> samples;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("state action ", 0) == 0) samples.push_back({line.substr(13), "", "", ""});
            else if (line.rfind("state skill ", 0) == 0 && !samples.empty()) samples.back().skill = line.substr(12);
            else if (line.rfind("state persontile ", 0) == 0 && !samples.empty()) samples.back().tile = line.substr(17);
            else if (line.rfind("state persondir ", 0) == 0 && !samples.empty()) samples.back().facing = line.substr(16);
        }
        return samples;
    }

    // The player's choice of the piece's interaction, and the walk over,
    // undrawn but for its last `drawn` frames (those a picture is taken
    // after: undrawn frames leave people's poses and the panels as they were).
    static std::string Choose(const FurnitureUse& use, int drawn) {
        return "ticks 5\ntilemove " + std::string(use.tile) + "\nticks 2\ntileclick " + use.tile +
               "\nticks 2\nprint pie\npress pie0\nrun " + std::to_string(use.walk - drawn) + "\nticks " +
               std::to_string(drawn) + "\n";
    }
    static constexpr const char* kSample = "print action\nprint skill\nprint persontile\nprint persondir\n";
};

// On the piece, in its pose, as the player sees it.
TEST_F(TovaFurniturePoses, APersonLiesInTheBedAndSitsOnTheSeats) {
    for (const FurnitureUse& use : kUses) {
        SCOPED_TRACE(use.name);
        const std::string png = (mScratch / (std::string(use.name) + ".png")).string();
        const std::string script = Choose(use, 100) + kSample +
                                   "key end\nticks 2\nkey end\nticks 2\npress zoomin\nticks 2\npress zoomin\nticks 5\n"
                                   "print errors\n";
        const tova_test::ProgramRun run = PlayScript(script, {use.house, "-shadows", "off", "--dump", png});
        ASSERT_EQ(run.code, 0) << run.err;
        ASSERT_NE(run.out.find(std::string("state pie \"") + use.interaction + "\""), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("state errors 0\n"), std::string::npos) << run.out;
        const std::vector<PoseSample> samples = Samples(run.out);
        ASSERT_EQ(samples.size(), 1u) << run.out;
        EXPECT_EQ(samples[0].action, use.action) << run.out;
        EXPECT_NE(samples[0].skill.find(use.pose), std::string::npos) << run.out;
        // Placed onto the piece: the person's tile is one of the piece's.
        EXPECT_TRUE(samples[0].tile == use.pieceTiles[0] || samples[0].tile == use.pieceTiles[1]) << run.out;
        // Facing the way the piece faces, never away from it.
        if (use.facing >= 0) EXPECT_EQ(samples[0].facing, std::to_string(use.facing)) << run.out;
        if (use.golden == nullptr) continue;
        std::optional<platform::Image> frame = platform::ReadPngFile(png);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(tova_test::MatchesGolden(*frame, use.golden));
    }
}

// Once the use ends the person is up again and off the piece, on a free
// tile beside it.
TEST_F(TovaFurniturePoses, AfterTheUseThePersonStandsOnAFreeTile) {
    for (const FurnitureUse& use : kUses) {
        if (use.samples == 0) continue;
        SCOPED_TRACE(use.name);
        // Nothing here looks at the screen: the game plays undrawn.
        std::string script = Choose(use, 0) + kSample;
        for (int i = 0; i < use.samples; ++i) script += std::string("run 250\n") + kSample;
        const tova_test::ProgramRun run = PlayScript(script + "print errors\n", {use.house});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find("state errors 0\n"), std::string::npos) << run.out;
        const std::vector<PoseSample> samples = Samples(run.out);
        ASSERT_EQ(samples.size(), static_cast<size_t>(use.samples) + 1) << run.out;
        ASSERT_EQ(samples[0].action, use.action) << run.out;
        size_t last = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            if (samples[i].action != use.action) continue;
            last = i;
            EXPECT_NE(samples[i].skill.find(use.pose), std::string::npos) << "in the pose while it lasts " << i;
        }
        ASSERT_LT(last + 1, samples.size()) << "the use ends\n" << run.out;
        const PoseSample& after = samples[last + 1];
        EXPECT_EQ(after.skill.find(use.pose), std::string::npos) << after.skill;
        EXPECT_NE(after.tile, use.pieceTiles[0]) << run.out;
        EXPECT_NE(after.tile, use.pieceTiles[1]) << run.out;
    }
}

}  // namespace
