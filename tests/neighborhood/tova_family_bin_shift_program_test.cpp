// The family bin opened while Shift is held: every family's entry carries the
// bin's Shift mark, read from the key as the click that opens the bin holds
// it, and nothing else of the picture changes; headless and in a real window.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/PngFile.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/TovaWindowScriptTest.h"

namespace {

class TovaFamilyBinShift : public tova_test::TovaWindowScriptTest {
protected:
    // The neighbourhood is saved when the game quits.
    void SetUp() override {
        TovaWindowScriptTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
    }
    std::optional<platform::Image> BinFrame(const std::string& before, const std::string& name, bool window) {
        const std::string png = (mScratch.Path() / (name + ".png")).string();
        const std::string script = before + "press toolbin\nticks 5\n";
        const tova_test::ProgramRun run =
            window ? PlayInWindow(script, {"--dump", png}) : PlayScript(script, {"--dump", png});
        EXPECT_EQ(run.code, 0) << run.err;
        return platform::ReadPngFile(png);
    }
    tova_test::ScratchDir mScratch;
};

TEST_F(TovaFamilyBinShift, ShiftHeldWhenTheBinOpensMarksEveryEntry) {
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "in a window" : "headless");
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        const std::optional<platform::Image> plain = BinFrame("", "plain", window);
        const std::optional<platform::Image> shifted = BinFrame("hold shift\nticks 2\n", "shifted", window);
        ASSERT_TRUE(plain && shifted);
        ASSERT_EQ(plain->width, shifted->width);
        ASSERT_EQ(plain->height, shifted->height);
        int32_t left = plain->width, top = plain->height, right = -1, bottom = -1;
        for (int32_t y = 0; y < plain->height; ++y)
            for (int32_t x = 0; x < plain->width; ++x)
                if (!std::equal(plain->At(x, y), plain->At(x, y) + 3, shifted->At(x, y))) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << "the entry shows no Shift mark";
        // One small mark on the starter bin's one family, at the entry's right end.
        EXPECT_LE(right - left, 45);
        EXPECT_LE(bottom - top, 45);
        EXPECT_GT(left, plain->width * 3 / 4);
    }
}

}  // namespace
