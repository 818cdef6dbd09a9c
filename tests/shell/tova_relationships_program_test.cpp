// The starter neighbourhood's people know each other: on lot 1 the
// relationships tab of each of the Smiths shows the other, the couple's
// regard for each other beside the face, and the neighbour each knows.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaRelationships : public tova_test::TovaScriptTest {
protected:
    // The relationships tab of the family's person on face button `face`.
    platform::Image TabOf(int face) {
        const std::string png = (mScratch / ("face" + std::to_string(face) + ".png")).string();
        const tova_test::ProgramRun run = PlayScript(
            "ticks 5\npress face" + std::to_string(face) + "\nticks 2\npress tabrelationships\nticks 5\n",
            {"-house:1", "--dump", png});
        EXPECT_EQ(run.code, 0) << run.err;
        std::optional<platform::Image> screen = platform::ReadPngFile(png);
        EXPECT_TRUE(screen) << png;
        return screen ? tova_test::CropImage(*screen, kTab.left, kTab.top, kTab.width, kTab.height) : platform::Image{};
    }

    // The tab's area of the people panel: the title and the row of faces.
    static constexpr struct {
        int32_t left, top, width, height;
    } kTab = {596, 500, 204, 100};
};

TEST_F(TovaRelationships, EachOfTheSmithsSeesTheOtherInTheTab) {
    const platform::Image ann = TabOf(0), bert = TabOf(1);
    // Each tab shows the other one's face: the two differ.
    EXPECT_NE(ann.pixels, bert.pixels);
    EXPECT_TRUE(tova_test::MatchesGolden(ann, "shell/golden/tova_relationships_ann.png"));
    EXPECT_TRUE(tova_test::MatchesGolden(bert, "shell/golden/tova_relationships_bert.png"));
}

}  // namespace
