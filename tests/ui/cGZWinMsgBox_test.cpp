/*
 * These tests build message boxes through a fixture that gives the shared control manager a button
 * strip and a label font, then check layout, paging, drawing and the id a box ends with. Layout
 * tests read the box straight after it is made, while tests of answers take it off the root again
 * and run it modally, acting from a callback after each frame. Time moves only as far as that
 * callback advances it, so presses and time-outs are measured against a controlled clock. A modal
 * run leaves the box alive, and the test reads it and then destroys it.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "WinTestHarness.h"
#include "framework/cGZFrameWork.h"
#include "support/GoldenImage.h"
#include "ui/controls/cGZSystemButton.h"
#include "ui/controls/cGZWinMsgBox.h"
#include "ui/controls/cGZWinText.h"
#include "ui/controls/cIGZWinCtrlMgr.h"

namespace {

using namespace tova_test;

// Sizes expected in the tests follow from this set-up: buttons are 24 high because the strip is,
// and text is measured with the fixture's own font. A change to either moves the numbers in the
// layout tests and the golden image.
class MessageBox : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        cIGZWinCtrlMgr* ctrl = GetWinCtrlMgr();
        ctrl->Init();
        // System buttons of 24 pixels on a 4 x 31 strip.
        cGZBuffer* strip = GZCreateScreenBuffer(4 * 31, 24);
        // Each of the four cells gets its own green, 90, 130, 170 and 210, so a button drawn from
        // the wrong cell shows in a picture.
        for (int32_t col = 0; col < 4; ++col)
            strip->FillRect4(strip->MakeColor(60, 90 + 40 * col, 140), col * 31, 0, col * 31 + 31, 24);
        ctrl->SetImage(cIGZWinCtrlMgr::kImageSystemButton, strip, true);
        // The font is a member of the fixture and not a heap object, so it takes a reference of
        // its own before the manager is given it.
        font.AddRef();
        ctrl->SetFont(cIGZWinCtrlMgr::kFontLabel, &font);
    }
    // Runs in the reverse order of SetUp: the base takes its part down first, and the control
    // manager that holds the strip and the font is shut down after it.
    void TearDown() override {
        WinTest::TearDown();
        GetWinCtrlMgr()->Shutdown();
    }
    // Adds the box to the root at once, so that layout tests can read sizes and positions without
    // a modal run. Run undoes this step.
    cGZWinMsgBox* Make(const char* text, const char* title, uint32_t set, bool autoAnswer = false, int32_t ms = 0) {
        auto* box = new cGZWinMsgBox(cRZString(text), cRZString(title), set, autoAnswer, ms);
        EXPECT_TRUE(root->AddChild(box));
        return box;
    }
    // Runs the box modally; `step` is called after each frame with its number.
    int32_t Run(cGZWinMsgBox* box, std::function<void(int)> step) {
        // Make has already put the box under the root, and DoModal is given the root and the box
        // itself, so the box is taken out first.
        root->RemoveChild(box);
        int frame = 0;
        // The callback holds references to `frame` and `step`, which end with this call, so it
        // must be cleared before returning.
        screen->afterFrame = [&] { step(++frame); };
        const int32_t result = mgr->DoModal(root, box);
        screen->afterFrame = nullptr;
        return result;
    }
    FakeFont font;
};

// The root is 640 wide and the box 200, which puts its left edge at 220. The height adds up as 16
// for the text (a line of 12 and its margins), 24 for the button and 56 for the spaces, 96 in all.
TEST_F(MessageBox, AOneLineTextKeepsTheNarrowestWidthAndSitsAt16WithoutATitle) {
    cGZWinMsgBox* box = Make("Saved.", "", 0);
    EXPECT_EQ(box->Width(), 200);
    EXPECT_EQ(box->GetTitleWin(), nullptr);
    EXPECT_EQ(box->GetTextWin()->GetArea().top, 16);
    EXPECT_EQ(box->GetTextWin()->Width(), 200 - 32);
    // Title row none, one line of 12 plus margins, a 24-pixel button, 56.
    EXPECT_EQ(box->Height(), 16 + 24 + 56);
    const cRZRect& button = box->GetFirstButton()->GetArea();
    EXPECT_EQ(button.bottom, box->Height() - 16);
    // The single button is 100 wide and starts at 50, so it ends at 150 and leaves the same 50 on
    // its right.
    EXPECT_EQ(button.left, 16 + 34);  // gap (200 - 100 - 32) / 2
    // Centred on the root.
    EXPECT_EQ(box->GetArea().left, (640 - 200) / 2);
}

// Three things can widen a box: the title, the row of buttons and the text. The title of 40
// letters at 6 pixels gives 240, and with 4 and 32 added the box is 276 wide. Two buttons give 232
// + 48 = 280.
TEST_F(MessageBox, ATitleWidensTheBoxAndALongTextWidensItInTwoStepsOnly) {
    cGZWinMsgBox* titled = Make("Saved.", "A title that is rather long, forty chars", 0);
    EXPECT_EQ(titled->Width(), 40 * 6 + 4 + 32);
    // Two buttons need more than the narrowest box.
    EXPECT_EQ(Make("Saved.", "", 1)->Width(), 2 * (16 + 100) + 32 + 16);
    EXPECT_EQ(titled->GetTitleWin()->GetArea().top, 16);
    // The text starts below the title's top of 16, its height of 16 and a gap of 8, at 40 instead
    // of the 16 of a box without a title.
    EXPECT_EQ(titled->GetTextWin()->GetArea().top, 16 + 16 + 8);

    const std::string longText(150, 'x');
    cGZWinMsgBox* wide = Make((longText.substr(0, 40) + " " + longText).c_str(), "", 0);
    EXPECT_EQ(wide->Width(), 400);  // 200, then 300, then 400, and no further
    // Forty letters take 240 pixels. A box of 200 leaves 168 for its text window and one of 300
    // leaves 268, so the second step is enough.
    cGZWinMsgBox* middle = Make(std::string(40, 'x').c_str(), "", 0);  // fits at 300
    EXPECT_EQ(middle->Width(), 300);
}

// A key does not end the box at once: it starts a press that runs on for some frames, and the box
// ends when that is over. A second key in between must not replace the first choice, so Enter
// followed by Escape still gives the id of OK.
TEST_F(MessageBox, TwoQuickKeysEndItOnceWithTheFirstChoice) {
    cGZWinMsgBox* box = Make("Quit?", "", 1);
    cGZSystemButton* ok = box->GetFirstButton();
    const int32_t result = Run(box, [&](int frame) {
        if (frame == 2) {
            box->OnKeyDown(13, 0);
            EXPECT_TRUE(box->IsPressing());
            EXPECT_EQ(ok->GetState(), 1);
            box->OnKeyDown(27, 0);  // refused while the press runs
        }
        // Each frame moves the clock by 10 ms, which lets the press run its time. The limit stops
        // the clock after 199 frames, just under two seconds.
        if (frame < 200) Advance(10);
    });
    EXPECT_EQ(result, cGZWinMsgBox::kIdOk);
    mgr->DestroyWin(box);
}

// Letters count in either case, as 'n' in set 2 and 'N' in set 3 both give id 2. Escape gives that
// same id in set 2.
TEST_F(MessageBox, TheYesAndNoLettersChooseInTheYesNoSets) {
    struct Case {
        uint32_t set;
        uint8_t letter;
        int32_t id;
    };
    for (const Case& c : {Case{2, 'n', 2}, Case{3, 'N', 2}, Case{3, 'y', 4}, Case{2, 27, 2}}) {
        cGZWinMsgBox* box = Make("Really?", "", c.set);
        const int32_t result = Run(box, [&](int frame) {
            if (frame == 2) {
                // 27 stands for the Escape key, which arrives as a key press, while the letters
                // arrive as characters. The two go through different handlers of the box.
                if (c.letter == 27)
                    box->OnKeyDown(27, 0);
                else
                    box->OnChar(c.letter);
            }
            if (frame < 200) Advance(10);
        });
        EXPECT_EQ(result, c.id) << "set " << c.set << " letter " << c.letter;
        mgr->DestroyWin(box);
    }
}

// The time-out goes through the same visible press as a key. The press may not show before 1000
// ms, and the box may not end before 1200 ms, so the button stays down for about 200 ms in
// between.
TEST_F(MessageBox, TheTimeOutPressesTheFirstButtonVisiblyAndEndsWithItsId) {
    cGZWinMsgBox* box = Make("Autosave in 1 s", "", 2, true, 1000);
    cGZSystemButton* yes = box->GetFirstButton();
    int pressedFrame = -1;
    const uint32_t start = platform::TimeMs();
    const int32_t result = Run(box, [&](int frame) {
        // Only the first frame with a press is recorded. If none is seen, pressedFrame keeps its
        // -1 and the check after the run fails.
        if (pressedFrame < 0 && box->IsPressing()) {
            pressedFrame = frame;
            EXPECT_EQ(yes->GetState(), 1);
            EXPECT_GE(platform::TimeMs() - start, 1000u);
        }
        if (frame < 400) Advance(10);
    });
    EXPECT_EQ(result, cGZWinMsgBox::kIdYes);
    EXPECT_GT(pressedFrame, 0);
    EXPECT_GE(platform::TimeMs() - start, 1200u);
    mgr->DestroyWin(box);
}

// The box stays under the root where Make put it and is drawn by a single plain frame, so no press
// or page turn can change the picture.
TEST_F(MessageBox, MatchesTheGolden) {
    Make("The lot has no door. People cannot leave or enter the house.", "Build mode", 3);
    Frame();
    EXPECT_TRUE(MatchesGolden(Screen(), "ui/golden/message_box.png"));
}

// The image is cut into nine cells of 16 x 16, of which only the middle one is light. The two
// colours lie 110 apart in red and 130 in green, so a tolerance of 8 cannot take one for the
// other.
TEST_F(MessageBox, AFrameImageCoversTheBoxFromItsTopLeftThird) {
    cGZBuffer* frame = GZCreateScreenBuffer(48, 48);
    frame->Clear(frame->MakeColor(90, 60, 30));
    frame->FillRect4(frame->MakeColor(200, 190, 160), 16, 16, 32, 32);
    GetWinCtrlMgr()->SetImage(5, frame, false);
    cGZWinMsgBox* box = Make("Framed.", "", 0);
    Frame();
    const platform::Image image = Screen();
    const cRZRect& area = box->GetScreenArea();
    // Colours come back through 5-6-5: near, not equal.
    EXPECT_NEAR(image.At(area.left + 2, area.top + 2)[0], 90, 8);       // a corner cell
    EXPECT_NEAR(image.At(area.left + 100, area.bottom - 3)[0], 90, 8);  // the bottom edge, tiled
    // At 45 the point lies between the text, which ends at 32, and the button, which starts at 56,
    // so only the box's own face is read.
    EXPECT_NEAR(image.At(area.left + 20, area.top + 45)[1], 190, 8);    // the centre, tiled
}

// A report of many sentences, numbered so a lost or doubled one shows.
std::string LongReport(int sentences) {
    std::string text;
    for (int n = 1; n <= sentences; ++n)
        text += "Person \"Ann\" is attempting to run the animation named \"a2x-sentence-" + std::to_string(n) +
                "\", and the skill does not seem to be present.\n";
    return text;
}

// Copies the three colour bytes into an array, because comparing the pointers that At returns
// would compare addresses and not colours.
std::array<uint8_t, 3> Rgb(const platform::Image& image, int32_t x, int32_t y) {
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2]};
}

// Edges that touch count as inside, so a box exactly as large as the allowed area passes.
bool Inside(const cRZRect& inner, const cRZRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Every box that is given text taller or wider than the screen fits it, its
// title and every button on it, and its pages show the whole text once.
TEST_F(MessageBox, ALongTextIsPagedAndTheBoxTitleAndButtonsStayOnTheScreen) {
    const std::string report = LongReport(40);
    const std::string unbroken(3000, 'q');  // one name with nowhere to break
    const std::string longTitle(200, 'T');
    // The members are references to keep the long strings from being copied. The short titles
    // written in the table are temporaries, and they live as long as the array because it is
    // initialised directly with braces. Building the cases in another way, such as through a
    // constructor or push_back, would leave those references dangling.
    struct Case {
        const std::string& text;
        const std::string& title;
        uint32_t set;
    } cases[] = {{report, "Missing Assets", 0}, {report, "", 1},  {report, longTitle, 2},
                 {report, "Quit?", 3},          {unbroken, "Name", 0}, {longTitle, longTitle, 0}};
    const cRZRect screenArea{cGZWinMsgBox::kScreenMargin, cGZWinMsgBox::kScreenMargin,
                             640 - cGZWinMsgBox::kScreenMargin, 480 - cGZWinMsgBox::kScreenMargin};
    for (const Case& c : cases) {
        const std::string label = c.title + " set " + std::to_string(c.set) + " text " + c.text.substr(0, 20);
        cGZWinMsgBox* box = Make(c.text.c_str(), c.title.c_str(), c.set);
        Frame();
        EXPECT_TRUE(Inside(box->GetScreenArea(), screenArea)) << label;
        if (box->GetTitleWin()) EXPECT_TRUE(Inside(box->GetTitleWin()->GetScreenArea(), box->GetScreenArea())) << label;
        std::vector<cGZSystemButton*> buttons = {box->GetFirstButton(), box->GetSecondButton()};
        if (box->GetThirdButton()) buttons.push_back(box->GetThirdButton());
        if (box->GetMoreButton()) buttons.push_back(box->GetMoreButton());
        for (cGZSystemButton* b : buttons) EXPECT_TRUE(Inside(b->GetScreenArea(), box->GetScreenArea())) << label;
        // Page by page, each shown whole in the text's window, the whole text.
        cGZWinText* words = box->GetTextWin();
        std::string shown;
        for (int32_t page = 0; page < box->PageCount(); ++page) {
            EXPECT_EQ(box->CurrentPage(), page) << label;
            const std::string text = words->GetText().c_str();
            // Lines are counted at the width left between the side margins, the same room the
            // words have in the window, so the height check sees the wrapped lines and not just
            // the line breaks in the text.
            const int32_t lines = font.CountLines(text.c_str(), static_cast<int32_t>(text.size()),
                                                  words->Width() - 2 * words->GetMarginX());
            EXPECT_LE(lines * FakeFont::kLineHeight + 2 * words->GetMarginY(), words->Height()) << label << page;
            shown += text;
            // Sends the box the command of a click on More. The last page gets none, since there
            // is no page after it to turn to.
            if (page + 1 < box->PageCount()) box->OnCommand(1, reinterpret_cast<intptr_t>(box->GetMoreButton()));
        }
        // The pages joined together must equal the text exactly, so a line break dropped at the
        // end of a page fails here just as a lost sentence does.
        EXPECT_EQ(shown, c.text) << label;
        mgr->DestroyWin(box);
    }
}

// The page button's word is the language's, as every button word of a box.
TEST_F(MessageBox, MoreIsTheLanguagesWord) {
    for (const char* word : {"Suite", ""}) {
        // The label is set before the box is made, since the button takes its word from it. The
        // expected word is the one given, or "More" if that has no letters. The label outlives the
        // box, and the loop ends on the case that shows the default word.
        SetButtonLabel(cGZWinMsgBox::kIdMore, cRZString(word));
        cGZWinMsgBox* box = Make(LongReport(60).c_str(), "Missing Assets", 0);
        ASSERT_NE(box->GetMoreButton(), nullptr);
        EXPECT_EQ(std::string(box->GetMoreButton()->GetText().c_str()), *word ? word : "More") << "given " << word;
        mgr->DestroyWin(box);
    }
}

TEST_F(MessageBox, AShortTextHasOnePageAndNoMoreButton) {
    cGZWinMsgBox* box = Make("Saved.", "Save", 3);
    EXPECT_EQ(box->PageCount(), 1);
    EXPECT_EQ(box->GetMoreButton(), nullptr);
}

// The player's mouse: More turns the page on the screen without answering,
// is gone on the last page, and OK clicked on any page answers OK.
TEST_F(MessageBox, MoreTurnsThePagesByTheMouseAndOkAnswersFromAnyPage) {
    for (const int okOnPage : {0, 2}) {
        cGZWinMsgBox* box = Make(LongReport(60).c_str(), "Missing Assets", 0);
        // The second round turns two pages, which needs at least three of them.
        ASSERT_GE(box->PageCount(), 3);
        auto click = [&](cGZWin* button) {
            const cRZRect& r = button->GetScreenArea();
            const intptr_t x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
            Route(kGZMsgMouseMove, x, y);
            Route(kGZMsgLButtonDown, x, y);
            Route(kGZMsgLButtonUp, x, y);
        };
        // Both areas are copied before the run, because the place of More is still needed for the
        // pixel check once the button is gone.
        const cRZRect text = box->GetTextWin()->GetScreenArea();
        const cRZRect more = box->GetMoreButton()->GetScreenArea();
        platform::Image before;
        int turned = 0;
        const int32_t result = Run(box, [&](int frame) {
            if (frame == 2) before = Screen();
            // Acting on every third frame leaves frames between clicks for the page to be drawn.
            // With okOnPage 2, More is clicked on frames 3 and 6, and OK from frame 9 on, again
            // every third frame until the box ends.
            if (frame > 2 && frame % 3 == 0 && turned < okOnPage) {
                // The page before shows other words than this one.
                const platform::Image now = Screen();
                // On frame 6 the picture of the second page is compared with the first, taken on
                // frame 2. Only the text's area is compared, and more than 100 pixels must differ.
                if (turned > 0) {
                    int differing = 0;
                    for (int32_t y = text.top; y < text.bottom; ++y)
                        for (int32_t x = text.left; x < text.right; ++x)
                            differing += Rgb(now, x, y) != Rgb(before, x, y);
                    EXPECT_GT(differing, 100) << "page " << turned;
                    before = now;
                }
                click(box->GetMoreButton());
                ++turned;
            } else if (frame > 2 && frame % 3 == 0) {
                if (box->CurrentPage() + 1 == box->PageCount()) {
                    // No button where More was: the box's face only.
                    const platform::Image now = Screen();
                    // The reference colour is taken 4 pixels above where More stood, a spot the
                    // button never covered.
                    const auto face = Rgb(now, more.left + 2, more.top - 4);
                    for (int32_t x = more.left; x < more.right; x += 7)
                        EXPECT_EQ(Rgb(now, x, (more.top + more.bottom) / 2), face) << x;
                }
                click(box->GetFirstButton());
            }
            if (frame < 300) Advance(10);
        });
        EXPECT_EQ(result, cGZWinMsgBox::kIdOk);
        EXPECT_EQ(box->CurrentPage(), okOnPage);
        mgr->DestroyWin(box);
    }
}

TEST_F(MessageBox, ADialogHandsAKeyToTheChildWithThatHotKey) {
    auto* dialog = Add<cGZWinDlg>(root, 0, 0, 100, 100);
    auto* child = Add(dialog, 0, 0, 10, 10);
    // The key sits in the low 16 bits and the modifier above them. The shift binds tighter than
    // the or, so 'S' (0x53) with modifier 2 makes 0x20053.
    child->SetHotKey('S' | 2u << 16);
    EXPECT_TRUE(dialog->OnKeyDown('S', 2));
    EXPECT_EQ(child->keys, std::vector<uint32_t>{'S'});
    // The hot key moves the focus to the child as well as handing it the key. A key that no child
    // claims is reported as not handled.
    EXPECT_EQ(mgr->GetFocus(), child);
    EXPECT_FALSE(dialog->OnKeyDown('T', 0));
}

}  // namespace
