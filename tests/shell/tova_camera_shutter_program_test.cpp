// Camera mode on starter lot 1 as a player meets it: the white frame at the
// pointer is as large as the camera panel's size (400 by 300 at first),
// and the click takes exactly what it frames: that part of the view flashes
// white in the next frame, the shutter sound is asked for and the album gets
// the picture. Played headless and in a real window.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/TovaWindowScriptTest.h"

namespace {

using tova_test::StateValues;

class TovaCameraShutter : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TovaCameraShutter, TheClickTakesWhatTheFrameShowsAndFlashesIt) {
    // The pointer over the mailbox; the frame stands on it, centred.
    constexpr int kX = 303, kY = 316;
    const std::string png = (mScratch / "shutter.png").string();
    const std::string script = "ticks 5\nkey f4\nticks 3\nmove 290 200\nticks 1\nmove " + std::to_string(kX) + " " +
                               std::to_string(kY) + "\nticks 2\nprint events\nprint album\nclick " +
                               std::to_string(kX) + " " + std::to_string(kY) + "\nticks 1\nprint events\nprint album\n";
    const tova_test::ProgramRun run = Play(GetParam(), script, {"-house:1", "--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> albums = StateValues(run.out, "album");
    ASSERT_EQ(albums, (std::vector<std::string>{"0", "1"})) << run.out;
    const std::vector<std::string> events = StateValues(run.out, "events");
    ASSERT_EQ(events.size(), 2u) << run.out;
    EXPECT_NE(events[1].find("ui_camera_photo played"), std::string::npos) << "the shutter is heard: " << events[1];

    std::optional<platform::Image> frame = platform::ReadPngFile(png);
    ASSERT_TRUE(frame);
    auto white = [&](int x, int y) {
        const uint8_t* p = frame->At(x, y);
        return p[0] > 245 && p[1] > 245 && p[2] > 245;
    };
    // The 400 by 300 frame: its bottom at the pointer, centred on it.
    const int left = kX - 201, top = kY - 302, right = kX + 199, bottom = kY;
    // Camera mode's "Paused" banner stands over the view in red, its edges
    // blended towards the white.
    auto banner = [&](int x, int y) {
        const uint8_t* p = frame->At(x, y);
        return p[0] >= 250;
    };
    int inside = 0, lit = 0;
    for (int y = top + 2; y < bottom - 2; y += 7)
        for (int x = left + 2; x < right - 2; x += 7, ++inside) lit += white(x, y) || banner(x, y);
    EXPECT_EQ(lit, inside) << "the framed part flashes white";
    int outside = 0;
    for (int y = top + 10; y < bottom - 10; y += 10) outside += white(left - 3, y) + white(right + 3, y);
    for (int x = left + 10; x < right - 10; x += 10) outside += white(x, bottom + 3);
    EXPECT_EQ(outside, 0) << "nothing beyond the frame flashes";
}

INSTANTIATE_TEST_SUITE_P(Play, TovaCameraShutter, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Window" : "Headless"; });

// The house tab's ratings follow the house: the furnished starter houses
// rate their size, furnishings and layout well, a lot with a pool and a fence its
// yard better than one without, and bare lots nothing.
class TovaHouseRatings : public tova_test::TovaScriptTest {};

TEST_F(TovaHouseRatings, FurnishedHousesRateAsSuchAndBareLotsLow) {
    struct Lot {
        int number;
        const char* what;
        bool furnished;
    } lots[] = {
        {1, "the Smiths' house with a pool", true},
        {3, "the two-storey family house", true},
        {5, "the Larks' house", true},
        {6, "an empty lot", false},
        {9, "the vacant lot", false},
    };
    std::vector<int> yards;
    for (const Lot& lot : lots) {
        SCOPED_TRACE(lot.what);
        const tova_test::ProgramRun run = PlayScript("ticks 20\nprint houseratings\n", {"-house:" + std::to_string(lot.number)});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> shown = StateValues(run.out, "houseratings");
        ASSERT_EQ(shown.size(), 1u) << run.out;
        int size = -1, furnishings = -1, yard = -1, upkeep = -1, layout = -1;
        ASSERT_TRUE(std::istringstream(shown[0]) >> size >> furnishings >> yard >> upkeep >> layout) << shown[0];
        if (lot.furnished) {
            EXPECT_GE(size, 60) << shown[0];
            EXPECT_GE(furnishings, 60) << shown[0];
            EXPECT_EQ(upkeep, 100) << "nothing dirty or broken yet: " << shown[0];
            // Nobody has yet stood where he should not: laid out well from
            // the first day.
            EXPECT_GT(layout, 50) << shown[0];
        } else {
            EXPECT_EQ(size, 0) << shown[0];
            EXPECT_EQ(furnishings, 0) << shown[0];
            EXPECT_EQ(yard, 0) << shown[0];
        }
        yards.push_back(yard);
    }
    EXPECT_GT(yards[0], yards[2]) << "the pool and the fence make a yard";
}

}  // namespace
