// The build tools' markers as the player sees them on lot 1: the wall
// tool's cursor, a storey-high outline on the tile under the pointer, and
// the terrain tool's corner marker (the raising one) where the ground would
// rise. Each picture is the part of the screen round the pointer.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaToolMarkers : public tova_test::TovaScriptTest {};

TEST_F(TovaToolMarkers, TheWallCursorAndTheTerrainMarkerStandUnderThePointer) {
    struct Case {
        const char* tool;
        const char* golden;
        const char* objects;  // the lot's 36 and the tool's markers
    };
    // Tile (17, 17) is bare lawn; the pointer rests on it at about (400, 370).
    const Case cases[] = {{"tool70", "tova_wall_cursor", "37"},
                           // The terrain tools' own marker and the one under the pointer.
                           {"tool66", "tova_terrain_marker", "38"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        UseOwnDataRoot();
        const std::string dump = (mScratch / (std::string(c.golden) + ".png")).string();
        const tova_test::ProgramRun run =
            PlayScript(std::string("ticks 20\nkey f3\nticks 3\npress ") + c.tool +
                           "\nticks 3\npress build0\nticks 3\ntilemove 17 17\nticks 5\nprint objects\n",
                       {"-house:1", "--dump", dump});
        ASSERT_EQ(run.code, 0) << run.err;
        // The markers are objects on the lot while the tool is held.
        EXPECT_NE(run.out.find(std::string("state objects ") + c.objects + "\n"), std::string::npos) << run.out;
        std::string error;
        const std::optional<platform::Image> frame = platform::ReadPngFile(dump, &error);
        ASSERT_TRUE(frame) << error;
        EXPECT_TRUE(tova_test::MatchesGolden(tova_test::CropImage(*frame, 340, 300, 120, 120),
                                             std::string("shell/golden/") + c.golden + ".png"));
    }
}

}  // namespace
