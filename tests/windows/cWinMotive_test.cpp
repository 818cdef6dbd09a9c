/*
 * Tests the motive bar: its blended colours, its size per language, the pixels it draws, the
 * histories it keeps for the family and its flash colours. The fixture gives it a fake host with
 * two people, adds it to the root window and shows it. The colour test pins ValueColour and
 * RemainderColour with fixed numbers, and the drawing test then uses these functions to judge
 * single pixels read from the screen after a frame.
 */
#include <gtest/gtest.h>

#include "../ui/WinTestHarness.h"
#include "PeoplePanelFakes.h"
#include "windows/cWinMotive.h"

namespace {

using namespace tova_test;
using windows::cWinMotive;

TEST(MotiveColours, BlendAtTheEdgesAndTheMiddle) {
    // Both colours blend channel by channel between -50 and 50 and are the same at 100 as at 50.
    // At 0 the value's red is halfway between 0x40 and 0x00, so 0x20, and its blue halfway between
    // 0x5F and 0x39, so 0x4C.
    struct Case {
        int32_t value;
        uint32_t valueColour, remainderColour;
    } cases[] = {
        {-100, 0x405D5F, 0xD10000}, {-50, 0x405D5F, 0xD10000}, {0, 0x20944C, 0x892E2F},
        {50, 0x00CA39, 0x405D5F},   {100, 0x00CA39, 0x405D5F},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cWinMotive::ValueColour(c.value), c.valueColour) << c.value;
        EXPECT_EQ(cWinMotive::RemainderColour(c.value), c.remainderColour) << c.value;
    }
}

class MotiveBar : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        host.family = {4, 7};
        host.people[4].motives[7] = -30;
        host.people[7].motives[7] = 60;
        size_t at = 0;
        // The constructor takes name and description from texts[at] on and moves at forward by
        // two, so that a next bar can go on from there.
        bar = new cWinMotive(texts, at, 7, 0xB94755DF, 0xFF9F18E0, 0, 2);
        EXPECT_EQ(at, 2u);
        bar->SetHost(&host);
        bar->SetArea(10, 10, 110, 30);
        bar->SetFont(&font, false);
        ASSERT_TRUE(root->AddChild(bar));
        bar->Show();
    }
    // Packs the three bytes as 0xRRGGBB, the layout in which the colour functions answer.
    uint32_t PixelAt(int32_t x, int32_t y) {
        const platform::Image image = Screen();
        const uint8_t* p = image.At(x, y);
        return static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
    }
    std::vector<std::string> texts{"Hunger", "How full the stomach is", "next"};
    FakePeopleHost host;
    FakeFont font;
    cWinMotive* bar = nullptr;
};

TEST_F(MotiveBar, TakesItsTwoTextsAndSizesForTheLanguage) {
    EXPECT_EQ(bar->GetName(), "Hunger");
    EXPECT_EQ(bar->Client().text, "How full the stomach is");
    EXPECT_EQ(bar->Client().guids[1], 0xFF9F18E0u);
    EXPECT_EQ(bar->Width(), 100);
    EXPECT_EQ(bar->Height(), 20);
    size_t at = 0;
    auto* asian = new cWinMotive(texts, at, 7, 0, 0, 0, 0);
    asian->SetLanguage(19, true);
    // The area given is 10 high, yet the bar comes out 30 high with language 19.
    asian->SetArea(0, 40, 10, 50);
    ASSERT_TRUE(root->AddChild(asian));
    EXPECT_EQ(asian->Height(), 30);
    EXPECT_EQ(asian->BarY(), 24);
}

TEST_F(MotiveBar, DrawsTheValuePartTheRemainderAndItsBlackMark) {
    // The filled part agrees with (value + 100) * 60 / 200 rounded down: 0 gives 30, and 99 gives
    // 59.7, so 59.
    struct Case {
        int32_t value, filled;
        bool mark;
    } cases[] = {{-100, 0, true}, {0, 30, true}, {99, 59, false}, {100, 60, false}};
    for (const Case& c : cases) {
        bar->SetValue(c.value);
        bar->InvalidateAll();
        Frame();
        const int32_t x0 = 10 + bar->BarX(), y = 10 + bar->BarY() + 2;
        if (c.filled > 0) {
            const uint32_t v = cWinMotive::ValueColour(c.value);
            // The tolerances, 4 on green and 8 on red further down, are one step of a 6-bit and a
            // 5-bit channel.
            EXPECT_NEAR(static_cast<int>(PixelAt(x0, y) >> 8 & 0xFF), static_cast<int>(v >> 8 & 0xFF), 4) << c.value;
            EXPECT_NEAR(static_cast<int>(PixelAt(x0 + c.filled - 1, y) >> 8 & 0xFF), static_cast<int>(v >> 8 & 0xFF), 4);
        }
        // The mark is the column right after the value part, so with nothing filled it is the
        // bar's first column.
        if (c.mark) EXPECT_EQ(PixelAt(x0 + c.filled, y), 0u) << c.value;
        if (c.filled < 59) {
            const uint32_t r = cWinMotive::RemainderColour(c.value);
            EXPECT_NEAR(static_cast<int>(PixelAt(x0 + 59, y) >> 16), static_cast<int>(r >> 16), 8) << c.value;
        }
        EXPECT_NE(PixelAt(x0 + 60, y), 0u) << "the bar is 60 pixels long";
    }
}

TEST_F(MotiveBar, SamplesEveryMemberAndFollowsTheSelectedPersonsTrend) {
    bar->SelectPerson(7);
    EXPECT_EQ(bar->GetValue(), 60);
    ASSERT_EQ(host.histories.size(), 2u);
    EXPECT_EQ(bar->GetDeltaMeter()->GetHistory(), host.histories[1]);
    // Histories follow the order of the family: index 0 is person 4, index 1 is person 7.
    host.people[4].motives[7] = -31;
    host.people[7].motives[7] = 61;
    host.histories[1]->trend = 2;
    bar->Sample();
    EXPECT_EQ(host.histories[0]->added, (std::vector<int32_t>{-31}));
    EXPECT_EQ(host.histories[1]->added, (std::vector<int32_t>{61}));
    EXPECT_EQ(bar->GetValue(), 61);
    EXPECT_EQ(bar->GetDeltaMeter()->GetTrend(), 2);
    bar->SelectPerson(99);  // not a member
    EXPECT_EQ(bar->GetDeltaMeter()->GetHistory(), nullptr);
    host.family.push_back(99);
    bar->Sample();
    EXPECT_EQ(bar->HistoryCount(), 3u) << "histories grow with the family";
}

TEST_F(MotiveBar, SettlesFlashColoursBeforeDrawing) {
    bar->SetValue(0);
    bar->Flash(cWinMotive::kFlashValue, cWinMotive::kFlashRemainder);
    Frame();
    EXPECT_EQ(bar->CurrentRemainderColour(), cWinMotive::RemainderColour(0)) << "red is reset at once";
    EXPECT_NE(bar->CurrentValueColour(), cWinMotive::ValueColour(0)) << "green fades back";
    Advance(600);
    Frame();
    EXPECT_EQ(bar->CurrentValueColour(), cWinMotive::ValueColour(0));
}

}  // namespace
