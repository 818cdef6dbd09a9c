/*
 * Tests the popup that slides up over an owner window and shows a client's title, body and
 * pictures. Time comes from the fixture's own clock, handed to the popup as a function, so a test
 * moves a slide along by raising now. ShowClient ties client and popup to each other, and the tie
 * ends when a hide has run out or when the client is destroyed.
 */
#include <gtest/gtest.h>

#include "../ui/WinTestHarness.h"
#include "support/ToolFakes.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/cIGZWinGraphics.h"
#include "windows/cWinLivePopup.h"
#include "windows/cWinLivePopupClient.h"

namespace {

using namespace tova_test;
using windows::cWinLivePopup;
using windows::cWinLivePopupClient;

class LivePopup : public WinTest {
protected:
    // The language decides the margin added to the height: 24 for language 1, 74 for 15, 17 and
    // 19, as HeightRules checks.
    cWinLivePopup* Make(int32_t language = 1) {
        auto* popup = new cWinLivePopup([this] { return now; });
        popup->SetFonts(&font, &font);
        popup->SetLanguage(language);
        EXPECT_TRUE(root->AddChild(popup));
        return popup;
    }
    FakeFont font;
    RecordingSoundPlayer sounds;
    uint32_t now = 5000;
};

TEST_F(LivePopup, HeightRules) {
    // A long body: 120 words of 6 pixels a character over a 530-wide column.
    std::string longBody;
    for (int i = 0; i < 120; ++i) longBody += "word ";
    // 530 is the text column without pictures, from 5 to 535. The count gives the body lines, to
    // which the title adds one.
    const int32_t longLines = font.CountLines(longBody.data(), static_cast<int32_t>(longBody.size()), 530);
    ASSERT_GE(FakeFont::kLineHeight * (1 + longLines) + 24, cWinLivePopup::kHeight) << "long enough not to count as short";
    struct Case {
        std::string body;
        int32_t language;
        int32_t height;
    };
    // A short text falls back to a least height of 103 before the margin: 103 + 24 = 127 in
    // language 1, 103 + 74 = 177 in 15 and 19.
    const Case cases[] = {
        {"Short.", 1, 103 + 24},
        {"Short.", 15, 103 + 74},
        {"Short.", 19, 103 + 74},
        {longBody, 1, FakeFont::kLineHeight * (1 + longLines) + 24},
        {longBody, 17, FakeFont::kLineHeight * (1 + longLines) + 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + std::to_string(c.body.size()));
        auto* owner = Add(root, 50, 380, 640, 480);
        auto* popup = Make(c.language);
        cWinLivePopupClient client;
        client.SetTitle("Title");
        client.SetBody(c.body);
        popup->ShowClient(&client, owner);
        EXPECT_EQ(popup->Height(), c.height);
        EXPECT_EQ(popup->Width(), cWinLivePopup::kWidth);
        EXPECT_EQ(popup->GetArea().bottom, 380);
        EXPECT_EQ(popup->GetArea().right, 640);
        // The popup goes while its client is still alive and attached; the next case builds new
        // ones.
        mgr->DestroyWin(popup);
        mgr->DestroyWin(owner);
    }
}

TEST_F(LivePopup, PicturesNarrowTheTextColumn) {
    auto* owner = Add(root, 50, 380, 640, 480);
    auto* popup = Make();
    cWinLivePopupClient client;
    popup->ShowClient(&client, owner);
    EXPECT_EQ(popup->GetTextLeft(), 5);
    EXPECT_EQ(popup->GetTextRight(), 535);
    cGZBuffer* picture = GZCreateScreenBuffer(40, 40);
    ASSERT_NE(picture, nullptr);
    client.SetPicture(0, picture);
    // Either picture takes 163 pixels off its side, 5 to 168 and 535 to 372, although the second
    // shows just a 20 by 20 part.
    EXPECT_EQ(popup->GetTextLeft(), 168) << "every change lays the attached popup out again";
    client.SetPicture(1, picture, {0, 0, 20, 20});
    EXPECT_EQ(popup->GetTextRight(), 372);
    // The test's own reference plus one per slot, though both slots hold the same buffer.
    EXPECT_EQ(picture->RefCount(), 3) << "each slot holds a reference";
    client.ClearPicture(0);
    client.ClearPicture(1);
    EXPECT_EQ(picture->RefCount(), 1);
    picture->Release();
}

TEST_F(LivePopup, ShowingWhileItSinksTurnsItBackSilently) {
    auto* owner = Add(root, 50, 380, 640, 480);
    auto* popup = Make();
    cWinLivePopupClient client;
    client.SetTitle("Motives");
    popup->ShowClient(&client, owner);
    EXPECT_TRUE(popup->TestFlag(kGZWinAlwaysRedraw));
    // 300 ms is longer than the 250 ms slide, so the popup stands whole before it is hidden.
    now += 300;
    Frame();
    popup->HidePopup();
    EXPECT_TRUE(popup->IsHiding());
    now += 100;  // 40% of the way down
    EXPECT_NEAR(popup->GetSlideValue(), 0.6f, 0.02f);
    popup->ShowClient(&client, owner);
    EXPECT_FALSE(popup->IsHiding());
    EXPECT_NEAR(popup->GetSlideValue(), 0.6f, 0.02f) << "turns back from where it was";
    now += 100;  // (1 - 0.6) x 250 ms later it stands whole
    EXPECT_FALSE(popup->IsSliding());
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"UI_whoosh -4", "UI_whoosh -4"})) << "show and hide only";
}

TEST_F(LivePopup, AFinishedHideLetsTheClientAndItsButtonGo) {
    auto* owner = Add(root, 50, 380, 640, 480);
    auto* popup = Make();
    // Declared before the client and so destroyed after it, which keeps the address given to
    // SetOwnerButton valid for the client's whole life.
    cGZWinBtn button;
    cWinLivePopupClient client;
    client.SetName("motivesXYZ");
    EXPECT_EQ(client.GetName(), "motivesX");
    client.SetOwnerButton(&button, true);
    popup->ShowClient(&client, owner);
    EXPECT_EQ(button.GetState(), 1);
    EXPECT_EQ(client.GetPopup(), popup);
    popup->HidePopup();
    now += 260;
    Frame();
    EXPECT_FALSE(popup->TestFlag(kGZWinVisible));
    EXPECT_FALSE(popup->TestFlag(kGZWinAlwaysRedraw));
    EXPECT_EQ(popup->GetClient(), nullptr);
    EXPECT_EQ(client.GetPopup(), nullptr);
    EXPECT_EQ(button.GetState(), 0);
}

TEST_F(LivePopup, AClientThatGoesAwayWhileShownLeavesNoDanglingClient) {
    auto* owner = Add(root, 50, 380, 640, 480);
    auto* popup = Make();
    {
        // The inner block ends the client's life while the popup shows it; the frame at the end
        // then has to draw without a client.
        cWinLivePopupClient client;
        popup->ShowClient(&client, owner);
    }
    EXPECT_EQ(popup->GetClient(), nullptr);
    EXPECT_FALSE(popup->IsShown());
    Frame();
}

}  // namespace
