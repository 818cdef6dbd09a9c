// People posed on the furniture of the fixture's lot 5 (support/FixtureLots.h:
// the house the poses were drawn in, kept when the starter one was furnished)
// through lotview: a
// woman seated on the living room's sofa (turned to face the television) and
// lying in the bedroom's bed,
// each placed as a routing slot would place her (a tile beside the piece,
// an offset onto it, a direction) and playing the skill, with the walls
// down. The pictures are the part of the frame round the piece.
#include "support/CopyDataRoot.h"
#include "support/FixtureLots.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace people_in_the_house_test {

struct Posed {
    const char* golden;
    const char* person;  // the free tile beside the piece
    const char* offset;  // onto the piece, sixteenths of a tile
    const char* facing;
    const char* skill;
    const char* center;
    int32_t left, top;  // the 240 x 200 part of the frame kept
};

constexpr Posed kPosed[] = {
    {"house05_sofa_sitting.png", "5,5", "0,16", "0", "a2o-sittingloop", "5,6", 270, 120},
    {"house05_bed_lying.png", "11,4", "8,-16", "0", "a2o-lying", "12,4", 320, 120},
};
constexpr int32_t kPartWidth = 240, kPartHeight = 200;

platform::Image Part(const platform::Image& frame, int32_t left, int32_t top) {
    platform::Image part;
    part.width = kPartWidth;
    part.height = kPartHeight;
    part.channels = frame.channels;
    for (int32_t y = 0; y < kPartHeight; ++y) {
        const uint8_t* row = frame.At(left, top + y);
        part.pixels.insert(part.pixels.end(), row, row + static_cast<size_t>(kPartWidth) * frame.channels);
    }
    return part;
}

TEST(PeopleInTheHouse, SittingOnTheSofaAndLyingInTheBed) {
    tova_test::ScratchDir scratch;
    const std::string root = (scratch / "root").string();
    ASSERT_FALSE(tova_test::MakeOwnDataRoot(tova_test::StarterDataRoot(), root));
    const auto built = tova_test::CompileContent({"--out", root, tova_test::FixtureLotSource(5)});
    ASSERT_EQ(built.code, 0) << built.err;
    for (const Posed& p : kPosed) {
        SCOPED_TRACE(p.golden);
        const std::string out = (scratch / "frame.png").string();
        const auto run = tova_test::RunProgram(
            "lotview", {"--data", root, "--lot", "5", "--zoom", "3", "--walls", "down", "--person", p.person,
                        "--offset", p.offset, "--facing", p.facing, "--skill", p.skill, "--center", p.center,
                        "--frames", "3", "--shadows", "off", "--out", out});
        ASSERT_EQ(run.code, 0) << run.err;
        // The pose shows once the skill has played a tick: the last frame.
        std::string error;
        const auto frame = platform::ReadPngFile((scratch / "frame-2.png").string(), &error);
        ASSERT_TRUE(frame.has_value()) << error;
        ASSERT_GE(frame->width, p.left + kPartWidth);
        ASSERT_GE(frame->height, p.top + kPartHeight);
        EXPECT_TRUE(tova_test::MatchesGolden(Part(*frame, p.left, p.top), std::string("character/golden/") + p.golden));
    }
}

TEST(PeopleInTheHouse, APoseNeedsAPersonAndASkillThatPlays) {
    tova_test::ScratchDir scratch;
    const std::string root = tova_test::StarterDataRoot().string();
    const std::string out = (scratch / "x.png").string();
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* said;
    };
    const Case cases[] = {
        {{"--skill", "a2o-lying"}, 2, "usage:"},
        {{"--offset", "4,4"}, 2, "usage:"},
        {{"--person", "4,7", "--facing", "8"}, 2, "usage:"},
        {{"--person", "4,7", "--skill", "a2o-no-such-skill"}, 1, "the skill \"a2o-no-such-skill\" cannot be played"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--data", root, "--lot", "5", "--out", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = tova_test::RunProgram("lotview", args);
        EXPECT_EQ(run.code, c.code) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

}  // namespace people_in_the_house_test
