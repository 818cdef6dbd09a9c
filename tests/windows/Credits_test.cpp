// The credits: a line's phases and blend, and the dialog's lines, scroll and
// end.
#include <gtest/gtest.h>

#include "../ui/WinTestHarness.h"
#include "windows/CreditLine.h"
#include "windows/cWinCredits.h"

namespace {

using windows::CreditLine;

TEST(CreditLine, RunsThroughItsPhasesAndEndsAtTheTopBand) {
    const cRZRect band{16, 100, 784, 140};
    CreditLine line("Tova", {300, 400, 340, 416}, 1000);
    EXPECT_TRUE(line.Step(band, 900, 0));
    EXPECT_EQ(line.GetPhase(), CreditLine::kWaiting);
    EXPECT_EQ(line.GetOutput().right, 0);  // nothing to draw yet
    line.Step(band, 1000, 0);
    EXPECT_EQ(line.GetPhase(), CreditLine::kFadingIn);
    EXPECT_EQ(line.BlendAmount(0.0f, 1200), 128);  // half-way through the 400 ms fade
    line.Step(band, 1400, 0);
    EXPECT_EQ(line.GetPhase(), CreditLine::kMoving);
    // While it moves it flares: full in the middle, none at either end.
    EXPECT_EQ(line.BlendAmount(0.5f, 1500), 255);
    EXPECT_EQ(line.BlendAmount(0.0f, 1500), 0);
    EXPECT_EQ(line.BlendAmount(1.0f, 1500), 0);
    line.Step(band, 1500, -100);
    EXPECT_EQ(line.GetRect().top, 300);
    line.Step(band, 1600, -250);  // past the band: placed on its top
    EXPECT_EQ(line.GetPhase(), CreditLine::kFadingOut);
    EXPECT_EQ(line.GetRect().top, 100);
    EXPECT_EQ(line.GetRect().bottom, 116);
    EXPECT_TRUE(line.Step(band, 1900, 0));
    EXPECT_FALSE(line.Step(band, 2000, 0));
    EXPECT_EQ(line.GetPhase(), CreditLine::kDone);
}

class Credits : public tova_test::WinTest {
protected:
    windows::cWinCredits* Open(std::vector<std::string> texts) {
        auto* credits = new windows::cWinCredits(&font);
        credits->SetTexts(std::move(texts));
        credits->SetClock([this] { return now; });
        credits->SetArea(0, 0, 640, 480);
        root->AddChild(credits);
        credits->Init();
        credits->Show();
        return credits;
    }
    tova_test::FakeFont font;
    uint32_t now = 10000;
};

TEST_F(Credits, EntriesBecomeLines750MsApartAndAnEmptySetEndsAtOnce) {
    windows::cWinCredits* credits = Open({"One\nTwo", "Three\r\n", "Four"});
    ASSERT_EQ(credits->Lines().size(), 4u);
    EXPECT_EQ(credits->Lines()[0].GetText(), "One");
    EXPECT_EQ(credits->Lines()[3].GetText(), "Four");
    // Centred in the bottom band, on its top.
    const cRZRect& r = credits->Lines()[1].GetRect();
    EXPECT_EQ(r.top, credits->BottomBand().top);
    EXPECT_EQ(r.left + r.right, credits->BottomBand().left + credits->BottomBand().right);
    EXPECT_EQ(credits->TopBand().top, 100);
    EXPECT_EQ(credits->BottomBand().top, 280);
    EXPECT_FALSE(credits->HasEnded());

    windows::cWinCredits* empty = Open({});
    empty->Draw(true);
    EXPECT_TRUE(empty->HasEnded());
}

TEST_F(Credits, LinesRiseAt35PixelsASecondAndAStallMovesThemAtMost50Ms) {
    windows::cWinCredits* credits = Open({"Only"});
    const int32_t top = credits->Lines()[0].GetRect().top;
    for (int32_t ms = 0; ms <= 1500; ms += 50) {  // fade in, then rise for 100 ms
        now = 10000 + static_cast<uint32_t>(ms);
        credits->Draw(true);
    }
    EXPECT_EQ(credits->Lines()[0].GetPhase(), CreditLine::kMoving);
    const int32_t before = credits->Lines()[0].GetRect().top;
    EXPECT_LT(before, top);
    now += 1000;  // a stalled frame
    credits->Draw(true);
    EXPECT_GE(credits->Lines()[0].GetRect().top, before - 2);  // 50 ms at 35 px/s
    // Run to the end: the line fades out at the top band, then the dialog ends.
    for (int32_t i = 0; i < 400 && !credits->HasEnded(); ++i) {
        now += 50;
        credits->Draw(true);
    }
    EXPECT_TRUE(credits->HasEnded());
    EXPECT_TRUE(credits->Lines().empty());
}

}  // namespace
