/*
 * Runs cWinDeltaMeter and its colour fade on a clock and a history that the tests script, without
 * a window tree. Trend() passes a number through Refresh(), which starts or redirects the arrows'
 * fades, and ArrowColour() reads them at the current now. Draw() moves the meter on, from a
 * finished fade to the settling one or to a stop, so tests that need those steps draw after adding
 * to now.
 */
#include <gtest/gtest.h>

#include "PeoplePanelFakes.h"
#include "windows/cWinDeltaMeter.h"

namespace {

using tova_test::ScriptedHistory;
using windows::ArrowColorFade;
using windows::cWinDeltaMeter;

class DeltaMeter : public ::testing::Test {
protected:
    void SetUp() override {
        meter.SetHistory(&history);
        meter.SetPoints(0, 12, 81, 12);
    }
    void Trend(int32_t t) {
        history.trend = t;
        meter.Refresh();
    }
    uint32_t now = 10000;
    ScriptedHistory history;
    // Declared after now and history, so it is destroyed before them and never outlives what it
    // points at.
    cWinDeltaMeter meter{[this] { return now; }};
};

TEST(ArrowColorFadeTest, BlendsEachChannelAlongTheRampAndRounds) {
    ArrowColorFade fade;
    // Start colour, end colour, length and start time: the fade runs from 1000 to 1500.
    fade.Start(0x000052, 0xFF0000, 500, 1000);
    EXPECT_EQ(fade.Current(1000), 0x000052u);
    EXPECT_EQ(fade.Current(1250), 0x800029u) << "half way: 127.5 and 41 round away from zero";
    EXPECT_FALSE(fade.Ended(1499));
    EXPECT_EQ(fade.Current(1500), 0xFF0000u);
    EXPECT_TRUE(fade.Ended(1500));
    fade.Set(0x00CA39);
    EXPECT_EQ(fade.Current(0), 0x00CA39u);
}

TEST_F(DeltaMeter, ARisingTrendLightsThatManyArrowsFromDark) {
    Trend(3);
    EXPECT_TRUE(meter.IsActive());
    EXPECT_EQ(meter.GetTrend(), 3);
    now += 500;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(meter.ArrowColour(i), cWinDeltaMeter::kRising) << i;
    EXPECT_EQ(meter.ArrowColour(3), cWinDeltaMeter::kOff);
}

TEST_F(DeltaMeter, ATurnFromRisingToFallingRestartsInRedAndDarkensTheRestAtOnce) {
    Trend(2);
    now += 500;
    Trend(-1);
    EXPECT_EQ(meter.ArrowColour(1), cWinDeltaMeter::kOff) << "arrow 2 goes dark at once";
    EXPECT_EQ(meter.ArrowColour(0), cWinDeltaMeter::kOff) << "arrow 1 starts its fade from dark";
    now += 250;
    const uint32_t mid = meter.ArrowColour(0);
    EXPECT_GT(mid >> 16, 0x40u);
    // The shift binds tighter than the mask, so this is the green channel. Zero shows a fade from
    // dark to red, with none of the old green mixed in.
    EXPECT_EQ(mid >> 8 & 0xFF, 0u);
    now += 250;
    EXPECT_EQ(meter.ArrowColour(0), cWinDeltaMeter::kFalling);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(meter.ArrowColour(i), cWinDeltaMeter::kOff);
}

TEST_F(DeltaMeter, GrowingRefadesFromTheLastLitArrowAndShrinkingFadesTheTopOnesOut) {
    Trend(1);
    now += 600;
    meter.Draw(false);  // the lit arrow settles from full green
    // 100 into the settling fade, the arrow stands between full and settled green. Growing must go
    // on from that colour without a jump.
    now += 100;
    const uint32_t settling = meter.ArrowColour(0);
    EXPECT_NE(settling, cWinDeltaMeter::kRising);
    Trend(3);
    EXPECT_EQ(meter.ArrowColour(0), settling) << "arrow 1 fades on from where it stood";
    now += 500;
    EXPECT_EQ(meter.ArrowColour(0), cWinDeltaMeter::kRising);
    EXPECT_EQ(meter.ArrowColour(2), cWinDeltaMeter::kRising);
    // No Draw() comes between, so arrow 1 has not begun to settle and stays at full green while
    // arrows 2 and 3 fade out.
    Trend(1);
    now += 500;
    EXPECT_EQ(meter.ArrowColour(0), cWinDeltaMeter::kRising) << "arrow 1 is kept";
    EXPECT_EQ(meter.ArrowColour(1), cWinDeltaMeter::kOff);
    EXPECT_EQ(meter.ArrowColour(2), cWinDeltaMeter::kOff);
}

TEST_F(DeltaMeter, ATrendOfZeroKeepsTheArrowsUntilTheyHaveFadedThenStops) {
    Trend(2);
    now += 1100;
    meter.Draw(false);
    now += 600;
    meter.Draw(false);
    Trend(0);
    EXPECT_TRUE(meter.IsActive());
    EXPECT_TRUE(meter.StopsWhenFaded());
    now += 200;
    meter.Draw(false);
    EXPECT_TRUE(meter.IsActive()) << "still fading";
    EXPECT_NE(meter.ArrowColour(0), cWinDeltaMeter::kOff);
    // 200 + 300 completes the fade of 500, and the meter has stopped after the next Draw().
    now += 300;
    meter.Draw(false);
    EXPECT_FALSE(meter.IsActive());
    Trend(0);
    EXPECT_FALSE(meter.IsActive()) << "nothing to show";
    Trend(-2);
    EXPECT_TRUE(meter.IsActive()) << "a new trend starts it again";
}

TEST_F(DeltaMeter, FullColoursSettleToTheirDarkerShadeWhenDrawn) {
    Trend(-1);
    now += 500;
    EXPECT_EQ(meter.ArrowColour(0), cWinDeltaMeter::kFalling);
    meter.Draw(false);
    now += 500;
    EXPECT_EQ(meter.ArrowColour(0), cWinDeltaMeter::kFallingSettled);
}

TEST_F(DeltaMeter, FallingArrowsRunLeftFromTheLeftPointAndRisingOnesRightFromTheRightPoint) {
    // Neighbouring arrows are 4 pixels apart: falling ones go from 16 down to 0, rising ones from
    // 81 up to 97.
    struct Case {
        int32_t trend, arrow, x, y;
    } cases[] = {{-1, 0, 16, 12}, {-1, 4, 0, 12}, {1, 0, 81, 12}, {1, 4, 97, 12}};
    for (const Case& c : cases) {
        // Setting the history again puts the arrows out, so each case starts from no trend.
        meter.SetHistory(&history);
        Trend(c.trend);
        int32_t x = 0, y = 0;
        meter.ArrowPosition(c.arrow, x, y);
        EXPECT_EQ(x, c.x) << c.trend << " " << c.arrow;
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(DeltaMeter, SettingAHistoryOrClearingPutsEverythingOut) {
    Trend(4);
    meter.SetHistory(nullptr);
    EXPECT_FALSE(meter.IsActive());
    EXPECT_EQ(meter.GetTrend(), 0);
    now += 500;
    EXPECT_EQ(meter.ArrowColour(0), cWinDeltaMeter::kOff);
    meter.AddSample(5);  // unbound: nothing to add to
    meter.SetHistory(&history);
    Trend(2);
    meter.Clear();
    // Only Clear() reaches the history's own clear; binding and unbinding leave the samples alone.
    EXPECT_EQ(history.clears, 1);
    EXPECT_FALSE(meter.IsActive());
}

}  // namespace
