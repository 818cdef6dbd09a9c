/*
 * Checks two controls that divide their width in three: a radio of three picture buttons and a row
 * of three texts. The radio cuts its buttons' pictures from one strip, and a click on a button
 * moves the selection and sends a command to the owner window. The owner is a probe that records
 * its messages, so the tests can count what the radio told it.
 */
#include <gtest/gtest.h>

#include "../ui/WinTestHarness.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cGZWinText.h"
#include "windows/cWinTriRadio.h"
#include "windows/cWinTriText.h"

namespace {

using namespace tova_test;
using windows::cWinTriRadio;
using windows::cWinTriText;

class TriControls : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        owner = Add(root, 10, 10, 400, 200);
    }
    // Counts the change commands that carry this radio's address, so messages from other senders
    // do not disturb the result. The list is not cleared between clicks, which makes the count a
    // running total.
    int Changes(const cGZWin* radio) const {
        int n = 0;
        for (const cGZMessage& m : owner->messages)
            n += m.type == kGZMsgCommand && m.a == cWinTriRadio::kCodeChanged && m.b == reinterpret_cast<intptr_t>(radio);
        return n;
    }
    void Click(cGZWinBtn* button) {
        button->OnLButtonDown(2, 2, 0);
        button->OnLButtonUp(2, 2, 0);
        Frame();
    }
    // A 200 x 30 radio in the owner over a strip of six 20 x 20 frames.
    cWinTriRadio* MakeRadio() {
        cGZBuffer* strip = GZCreateScreenBuffer(6 * 20, 20);
        if (strip == nullptr) return nullptr;
        auto* radio = new cWinTriRadio(strip);
        // Gives up the reference from creating the strip. The radio goes on drawing from the
        // strip, so it has to hold a reference of its own by now.
        strip->Release();
        radio->SetArea(0, 0, 200, 30);
        // A radio that could not be added comes back as null, which the callers assert against
        // before using it.
        return owner->AddChild(radio) ? radio : nullptr;
    }
    ProbeWin* owner = nullptr;
    FakeFont font;
};

TEST_F(TriControls, ARadioWithoutAStripDoesNotInitialise) {
    cWinTriRadio radio(nullptr);
    EXPECT_FALSE(radio.Init());
}

// In a 200 x 30 radio the 20 pixel buttons sit at 0, (200 - 20) / 2 = 90 and 200 - 20 = 180, with
// their top at (30 - 20) / 2 = 5. A new area places them again: at 300 wide the last one starts at
// 280.
TEST_F(TriControls, TheRadioPlacesItsButtonsLeftCentredAndRightAndAClickSelectsAndTellsTheOwner) {
    cWinTriRadio* radio = MakeRadio();
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->GetButton(0)->GetArea().left, 0);
    EXPECT_EQ(radio->GetButton(1)->GetArea().left, 90);
    EXPECT_EQ(radio->GetButton(2)->GetArea().left, 180);
    EXPECT_EQ(radio->GetButton(2)->GetArea().top, 5);
    radio->SetArea(0, 0, 300, 20);
    EXPECT_EQ(radio->GetButton(2)->GetArea().left, 280);

    Click(radio->GetButton(1));
    EXPECT_EQ(radio->GetSelected(), 1);
    EXPECT_EQ(radio->GetButton(1)->GetState(), 1);
    EXPECT_EQ(radio->GetButton(0)->GetState(), 0);
    EXPECT_EQ(Changes(radio), 1);
    Click(radio->GetButton(1));
    EXPECT_EQ(radio->GetSelected(), 1) << "the selected button stays selected";
    EXPECT_EQ(Changes(radio), 2) << "and still tells the owner";
    // Selecting from code moves the pressed state just as a click does.
    radio->Select(2);
    EXPECT_EQ(radio->GetButton(1)->GetState(), 0);
    EXPECT_EQ(radio->GetButton(2)->GetState(), 1);
}

TEST_F(TriControls, EachButtonShowsTheStripFrameOfItsState) {
    // Six frames of 20 x 20: off, on, off under the pointer, on under the
    // pointer, then off and on when disabled.
    cWinTriRadio* radio = MakeRadio();
    ASSERT_NE(radio, nullptr);
    radio->Select(1);
    Frame();
    for (int32_t i = 0; i < 3; ++i) {
        const cGZWinBtn* button = radio->GetButton(i);
        EXPECT_EQ(button->Width(), 20) << "one frame wide";
        EXPECT_EQ(button->GetFrameRow(), 0);
        EXPECT_EQ(button->GetFrameColumn(), i == 1 ? 1 : 0) << i;
    }
    Click(radio->GetButton(2));
    // The click may leave the pointer over the button, which picks column 3 instead of 1. Both are
    // odd, as are all the "on" frames, so the remainder is enough.
    EXPECT_EQ(radio->GetButton(2)->GetFrameColumn() % 2, 1) << "on, with or without the pointer over it";
    EXPECT_EQ(radio->GetButton(1)->GetFrameColumn(), 0);
}

TEST_F(TriControls, TheTriTextSplitsItsWidthInThirds) {
    auto* tri = new cWinTriText;
    tri->SetFont(&font);
    tri->SetArea(0, 0, 100, 16);
    ASSERT_TRUE(owner->AddChild(tri));
    tri->SetTexts("a", "b", "c");
    // The cuts fall at 100 / 3 = 33 and 200 / 3 = 66, rounded down. The last text runs to the full
    // width of 100 and so takes the spare pixel, being 34 wide.
    EXPECT_EQ(tri->GetText(1)->GetArea().left, 33);
    EXPECT_EQ(tri->GetText(2)->GetArea().right, 100);
    EXPECT_EQ(tri->GetText(2)->GetArea().left, 66);
    EXPECT_EQ(tri->GetText(0)->Height(), 16);
    EXPECT_EQ(tri->GetText(1)->GetAlignment(), 2);
    EXPECT_EQ(tri->GetText(0)->GetText(), "a");
}

}  // namespace
