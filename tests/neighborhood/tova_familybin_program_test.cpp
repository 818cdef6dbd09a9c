// The family bin's button on the neighbourhood screen keeps showing while a
// family is being moved in, with the pointer resting on it as without.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaFamilyBinButton : public tova_test::TovaScriptTest {
protected:
    // The button's 40-pixel square (the screen's `toolbin`) after the script.
    std::optional<platform::Image> ButtonAfter(const std::string& script, const std::string& name) {
        const std::string png = (mScratch / (name + ".png")).string();
        const tova_test::ProgramRun run = PlayScript(script, {"--dump", png});
        EXPECT_EQ(run.code, 0) << run.err;
        const std::optional<platform::Image> frame = platform::ReadPngFile(png);
        if (!frame || frame->width < kLeft + kSize || frame->height < kTop + kSize) return std::nullopt;
        platform::Image button;
        button.width = button.height = kSize;
        button.channels = frame->channels;
        for (int32_t y = kTop; y < kTop + kSize; ++y) {
            const uint8_t* row = frame->At(kLeft, y);
            button.pixels.insert(button.pixels.end(), row, row + kSize * frame->channels);
        }
        return button;
    }
    static constexpr int32_t kLeft = 247, kTop = 2, kSize = 40;
};

TEST_F(TovaFamilyBinButton, UnderThePointerInMoveInModeItShowsOnAndRinged) {
    // Family 3, the Newbies, live in no lot.
    const std::optional<platform::Image> moving = ButtonAfter("movein 3\nhover toolbin\nticks 5\n", "moving");
    const std::optional<platform::Image> resting = ButtonAfter("hover toolbin\nticks 5\n", "resting");
    ASSERT_TRUE(moving);
    ASSERT_TRUE(resting);
    EXPECT_TRUE(tova_test::MatchesGolden(*moving, "neighborhood/golden/tova_familybin_movein_hover.png"));
    // The two looks differ (the gold ring of moving in), and each is a
    // round button: outside its circle only the corners show the grass.
    EXPECT_NE(moving->pixels, resting->pixels);
    for (const platform::Image* look : {&*moving, &*resting}) {
        int32_t grass = 0;
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x) {
                const uint8_t* p = look->At(x, y);
                grass += p[1] > p[0] + 30 && p[1] > p[2] + 30 ? 1 : 0;
            }
        EXPECT_LT(grass, kSize * kSize * 3 / 10) << (look == &*moving ? "moving in" : "resting");
    }
}

}  // namespace
