// Live mode's click picks the object whose body is drawn under the pointer:
// starter lot 1 is dumped with its objects and again without them, and a
// click on the top of the fridge's drawn body (standing over the floor tiles
// behind it) opens the fridge's own pie menu, as a click low on its body
// does, at the opening view and turned either way (every turn and zoom of
// the lot view itself is a test of the house view's).
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaPickProgram : public tova_test::TovaScriptTest {
protected:
    // Lot 1 paused and settled, then the view's own keys.
    static std::string Start(const std::string& view) { return "ticks 5\nchar p\nticks 30\n" + view + "ticks 10\n"; }

    std::optional<platform::Image> Dump(const std::string& script, const std::string& name) {
        const std::string out = (mScratch / name).string();
        const tova_test::ProgramRun run = PlayScript(script, {"-house:1", "-freewill", "off", "--dump", out});
        EXPECT_EQ(run.code, 0) << run.err;
        mOut = run.out;
        return platform::ReadPngFile(out);
    }
    std::string mOut;
};

struct PickView {
    const char* name;
    const char* keys;
};

TEST_F(TovaPickProgram, AClickOnTheFridgesDrawnBodyOpensItsMenu) {
    const PickView views[] = {
        {"opening view", ""}, {"turned right, walls down", "char .\nkey end\nkey end\n"},
        {"turned left, walls down", "char ,\nkey end\nkey end\n"}};
    for (const PickView& view : views) {
        SCOPED_TRACE(view.name);
        // The fridge is object 8 of the starter lot; its rectangle where drawn.
        const std::optional<platform::Image> with = Dump(Start(view.keys) + "print objectrect 8\n", "with.png");
        int left = 0, top = 0, right = 0, bottom = 0;
        for (const std::string& line : LinesStartingWith(mOut, "state objectrect 8 "))
            std::sscanf(line.c_str(), "state objectrect 8 %d %d %d %d", &left, &top, &right, &bottom);
        ASSERT_GT(right, left) << mOut;
        const std::optional<platform::Image> without =
            Dump(Start(view.keys) + "console genable objects off\nticks 3\n", "without.png");
        ASSERT_TRUE(with && without);
        ASSERT_EQ(with->width, without->width);
        // The fridge's highest and lowest drawn pixels, in the middle column.
        const auto differs = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= with->width || y >= with->height) return false;
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(with->width) + static_cast<size_t>(x)) *
                              static_cast<size_t>(with->channels);
            for (int c = 0; c < with->channels; ++c)
                if (with->pixels[at + c] != without->pixels[at + c]) return true;
            return false;
        };
        const int x = (left + right) / 2;
        int high = -1, low = -1;
        for (int y = top; y < bottom; ++y)
            if (differs(x, y)) {
                if (high < 0) high = y;
                low = y;
            }
        ASSERT_GT(low, high + 8) << "the fridge is drawn in its middle column";
        // Two rows inside the body at each end.
        const auto pieAt = [&](int y) {
            const tova_test::ProgramRun run =
                PlayScript(Start(view.keys) + "click " + std::to_string(x) + " " + std::to_string(y) +
                               "\nticks 2\nprint pie\n",
                           {"-house:1", "-freewill", "off"});
            EXPECT_EQ(run.code, 0) << run.err;
            const std::vector<std::string> pies = LinesStartingWith(run.out, "state pie ");
            return pies.empty() ? std::string("no pie printed") : pies.back();
        };
        const std::string atTop = pieAt(high + 2), atFoot = pieAt(low - 2);
        EXPECT_NE(atTop.find('"'), std::string::npos) << atTop;
        EXPECT_EQ(atTop.find("\"Go here\""), std::string::npos) << "the top of the fridge is not the floor: " << atTop;
        EXPECT_EQ(atTop, atFoot) << "both ends of the body pick the fridge";
    }
}

}  // namespace
