// The game-state provider over a fake game: attributes, the source-parameter
// limit, the flagged tile share and the packed screen position.
#include <gtest/gtest.h>

#include <limits>

#include "SoundEventFixture.h"
#include "sound/cTrackOpcodes.h"

using namespace sound_test;

namespace {

// The provider keeps its game state statically, so the fixture installs its fake for one test and
// takes it out again. Without the reset the provider would point at a destroyed member, and the
// test without a game would not start from none.
class ProviderTest : public ::testing::Test {
protected:
    ProviderTest() { cSoundGameProvider::SetGameState(&game); }
    ~ProviderTest() override { cSoundGameProvider::SetGameState(nullptr); }
    FakeSoundGameState game;
};

// 20 is the last number accepted. The refused 21 leaves the caller's value untouched, while 20 for
// an object that does not exist succeeds with 0, even though the hour is set to 17.
TEST_F(ProviderTest, SourceParamAboveTwentyIsRefused) {
    int32_t value = -1;
    EXPECT_FALSE(cSoundGameProvider::GetSourceParam(1, 21, value));
    EXPECT_EQ(value, -1);
    game.hour = 17;
    EXPECT_TRUE(cSoundGameProvider::GetSourceParam(1, 20, value));
    EXPECT_EQ(value, 0) << "no person";
}

TEST_F(ProviderTest, HourNeedsNoObject) {
    game.hour = 7;
    int32_t value = 0;
    ASSERT_TRUE(cSoundGameProvider::GetSourceParam(0, 4, value));
    EXPECT_EQ(value, 7);
}

TEST_F(ProviderTest, AttributesOfAPerson) {
    FakeSoundGameState::Thing& person = game.things[5];
    // Each slot holds 100 + 10 * index, so a tenth of it tells which slot was read: parameter 5
    // expects 25, from data[15] = 250, and parameter 20 expects 17, from data[7] = 170.
    for (int32_t i = 0; i < 80; ++i) person.data[i] = static_cast<int32_t>(100 + i * 10);
    person.data[58] = 12;
    person.data[65] = 3;
    person.motive3 = 47.0f;
    person.roomTiles = 14;
    struct Case {
        int32_t param, expected;
    };
    const Case cases[] = {
        {0, 3},  {1, 12}, {2, 20}, {3, 19}, {5, 25},  {6, 21},  {9, 24},  {10, 26}, {12, 28},
        {13, 14}, {14, 4}, {15, 12}, {20, 17},
    };
    for (const Case& c : cases) EXPECT_EQ(cSoundGameProvider::GetAttribute(5, c.param), c.expected) << c.param;
    // The age in data[58] decides the voice: at 12 parameter 0 gave 3, and one year less gives 2.
    person.data[58] = 11;
    EXPECT_EQ(cSoundGameProvider::GetAttribute(5, 0), 2) << "a child's voice";
    EXPECT_EQ(cSoundGameProvider::GetAttribute(99, 0), 0) << "no person";
    EXPECT_EQ(cSoundGameProvider::GetAttribute(99, 13), 100) << "no object: the room counts as large";
}

TEST_F(ProviderTest, WorldToScreenPacksSxHighAndSyLow) {
    // At zoom 1 sixteen world units make one screen unit. The -5 must be cut to sixteen bits,
    // 0xFFFB, before it joins the 300 in the high half, or its sign bits would overwrite it.
    const int32_t packed = cSoundGameProvider::WorldToScreen(300 * 16, -5 * 16, 1);
    EXPECT_EQ(static_cast<uint32_t>(packed), (300u << 16) | 0xFFFBu);
    int32_t sx = 0, sy = 0;
    cSoundGameProvider::UnpackScreen(packed, sx, sy);
    EXPECT_EQ(sx, 300);
    EXPECT_EQ(sy, -5);
    // Now the negative number is in the high half, so unpacking has to restore the sign of either
    // half.
    cSoundGameProvider::UnpackScreen(cSoundGameProvider::WorldToScreen(-2 * 16, 7 * 16, 1), sx, sy);
    EXPECT_EQ(sx, -2);
    EXPECT_EQ(sy, 7);
}

TEST_F(ProviderTest, FlaggedShareOverTheView) {
    // 640x480 at shift 0: 120 rows of 40 tiles from (0, 20).
    game.allFlagged = true;
    EXPECT_EQ(cSoundGameProvider::GetFlaggedTileShare(), 100);
    game.allFlagged = false;
    EXPECT_EQ(cSoundGameProvider::GetFlaggedTileShare(), 0);
    // A small view: 2 rows of 2 tiles from (5, 5): (5,5) (6,4), then (5,6) (6,5).
    game.width = 32;
    game.height = 8;
    game.startX = game.startY = 5;
    // Of the four tiles in view only (5,6) is not flagged, so the share is 3 of 4, or 75 percent.
    game.flagged = {{5, 5}, {6, 5}, {6, 4}};
    EXPECT_EQ(cSoundGameProvider::GetFlaggedTileShare(), 75);
}

// Every tile counts as flagged here, so a 0 can only mean that no tile was counted. That case has
// to be caught before the share is divided by the number of tiles.
TEST_F(ProviderTest, AViewWithNoTileInsideTheLotHasNoShare) {
    game.allFlagged = true;
    game.startX = 200;
    EXPECT_EQ(cSoundGameProvider::GetFlaggedTileShare(), 0);
    game.startX = 5;
    game.height = 2;  // no whole row
    EXPECT_EQ(cSoundGameProvider::GetFlaggedTileShare(), 0);
}

// A saved lot may hold a mood far past its scale, or no number at all: the
// figure a score reads stops at the end of its range, and no number reads as
// none.
TEST_F(ProviderTest, AMoodPastItsScaleGivesTheEndOfTheRange) {
    FakeSoundGameState::Thing& person = game.things[5];
    person.data[58] = 30;
    struct Case {
        float mood;
        int32_t expected;
    };
    // The figure is a tenth of the mood, cut toward zero on both sides: 47 gives 4 and -47 gives
    // -4, not -5. Larger moods must be limited before the conversion, as C++ leaves the cast of a
    // float outside the integer's range undefined.
    const Case cases[] = {
        {47.0f, 4},
        {-47.0f, -4},
        {1e30f, std::numeric_limits<int32_t>::max()},
        {-1e30f, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::max(), std::numeric_limits<int32_t>::max()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
        {-std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        person.motive3 = c.mood;
        int32_t value = -1;
        ASSERT_TRUE(cSoundGameProvider::GetSourceParam(5, 14, value)) << c.mood;
        EXPECT_EQ(value, c.expected) << c.mood;
    }
}

TEST(SoundGameProviderAlone, WithoutAGameTheViewIsEmpty) {
    // The sizes start at -1 so that the zeros below prove that GetViewSize wrote them.
    int32_t w = -1, h = -1, x = 0, y = 0, level = 0;
    cSoundGameProvider::GetViewSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(cSoundGameProvider::GetZoom(), 3);
    EXPECT_FALSE(cSoundGameProvider::GetObjectPosition(1, x, y, level));
    EXPECT_EQ(cSoundGameProvider::GetFlaggedTileShare(), 0);
}

}  // namespace
