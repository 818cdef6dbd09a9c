// The furniture lays soft shadows on the floor under it in the game: lot 1
// zoomed in with the walls down, dumped with the options' shadows on and
// off, is darker round the feet of the toilet, a floor lamp and a rubber
// plant with them, and nowhere lighter; the console's `shadows off` and
// `shadows on` change the picture and bring it back. Played headless and in
// a real window.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/TovaWindowScriptTest.h"

namespace {

class TovaFloorShadows : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {
protected:
    // The house these were written on: the fixture's lot 1
    // (support/FixtureLots.h), its objects' ids as the test names them.
    void SetUp() override {
        TovaWindowScriptTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseFixtureLots({1}));
    }
    // Lot 1 paused, walls down, zoomed in to the bathroom.
    static constexpr const char* kStart =
        "ticks 5\nchar p\nticks 20\nkey end\nticks 2\nkey end\nticks 2\npress zoomin\npress zoomin\nticks 10\n";

    tova_test::ProgramRun Play(const std::string& script, std::vector<std::string> switches) {
        UseOwnDataRoot();
        switches.insert(switches.begin(), {"-house:1", "-freewill", "off"});
        tova_test::ProgramRun run = GetParam() ? PlayInWindow(script, switches) : PlayScript(script, switches);
        EXPECT_EQ(run.code, 0) << run.err;
        return run;
    }

    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    static Rect ObjectRect(const std::string& out, int id) {
        Rect r;
        const std::string prefix = "state objectrect " + std::to_string(id) + " ";
        for (const std::string& line : LinesStartingWith(out, prefix))
            std::sscanf(line.c_str() + prefix.size(), "%d %d %d %d", &r.left, &r.top, &r.right, &r.bottom);
        return r;
    }
};

TEST_P(TovaFloorShadows, TheFloorUnderTheFurnitureIsDarkerWithShadows) {
    const std::string on = (mScratch / "on.png").string(), off = (mScratch / "off.png").string();
    // The toilet, a floor lamp and the rubber plant of the starter lot.
    const int ids[] = {26, 7, 28};
    std::string script = kStart;
    for (int id : ids) script += "print objectrect " + std::to_string(id) + "\n";
    const tova_test::ProgramRun withRun = Play(script, {"-shadows", "on", "--dump", on});
    const tova_test::ProgramRun withoutRun = Play(script, {"-shadows", "off", "--dump", off});
    const std::optional<platform::Image> with = platform::ReadPngFile(on), without = platform::ReadPngFile(off);
    ASSERT_TRUE(with && without);
    ASSERT_EQ(with->width, without->width);
    ASSERT_EQ(with->height, without->height);
    // Red and green: the shade tables give blue a step back at every level.
    const auto brightness = [](const platform::Image& image, int x, int y) {
        const uint8_t* p = image.At(x, y);
        return p[0] + p[1];
    };
    for (int id : ids) {
        SCOPED_TRACE(id);
        const Rect r = ObjectRect(withRun.out, id);
        ASSERT_GT(r.right, r.left) << withRun.out;
        EXPECT_EQ(r.left, ObjectRect(withoutRun.out, id).left) << "the same view both times";
        // The object's box and the floor a little round it.
        int darker = 0, lighter = 0;
        for (int y = std::max(r.top, 0); y < std::min(r.bottom + 16, with->height); ++y)
            for (int x = std::max(r.left - 16, 0); x < std::min(r.right + 16, with->width); ++x) {
                const int a = brightness(*with, x, y), b = brightness(*without, x, y);
                darker += a < b;
                lighter += a > b;
            }
        EXPECT_GT(darker, 60) << "a shadow shows round the object's feet";
        EXPECT_EQ(lighter, 0);
    }
}

TEST_P(TovaFloorShadows, TheConsoleSwitchesThemOffAndOn) {
    const tova_test::ProgramRun run =
        Play(std::string(kStart) + "print viewpicture\nconsole shadows off\nticks 3\nprint viewpicture\n"
                                   "console shadows on\nticks 3\nprint viewpicture\n",
             {});
    const std::vector<std::string> pictures = LinesStartingWith(run.out, "state viewpicture ");
    ASSERT_EQ(pictures.size(), 3u) << run.out;
    EXPECT_NE(pictures[0], pictures[1]) << "off changes the picture";
    EXPECT_EQ(pictures[0], pictures[2]) << "on brings it back";
}

INSTANTIATE_TEST_SUITE_P(Play, TovaFloorShadows, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Window" : "Headless"; });

}  // namespace
