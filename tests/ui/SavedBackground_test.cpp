#include <gtest/gtest.h>

#include <functional>

#include "WinTestHarness.h"
#include "ui/controls/cGZWinCheck.h"
#include "ui/controls/cGZWinScrollbar.h"
#include "ui/controls/cGZWinSlider.h"
#include "ui/controls/cGZWinText.h"
#include "ui/controls/cGZWinTextEdit2.h"

namespace {

using namespace tova_test;

constexpr uint32_t kFirst = 0x4080C0;   // the owner when the control first draws
constexpr uint32_t kLater = 0xFF0000;   // the owner afterwards
constexpr uint32_t kEditFill = 0x000000;

// A strip of the given size that is see-through everywhere.
cGZBuffer* ClearStrip(int32_t w, int32_t h) {
    cGZBuffer* strip = GZCreateScreenBuffer(w, h);
    const uint32_t key = strip->MakeColor(255, 0, 255);
    strip->Clear(key);
    strip->SetColorKey(key);
    return strip;
}

class SavedBackground : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        owner = Add(root, 100, 100, 300, 300);
    }
    // Where the control sits on the screen, plus a point of it that it
    // leaves to its background.
    static constexpr int32_t kX = 117, kY = 117;
    void ExpectColour(uint32_t rgb, const char* what) {
        const platform::Image image = Screen();
        EXPECT_NEAR(image.At(kX, kY)[0], rgb >> 16 & 0xFF, 8) << what;
        EXPECT_NEAR(image.At(kX, kY)[1], rgb >> 8 & 0xFF, 8) << what;
        EXPECT_NEAR(image.At(kX, kY)[2], rgb & 0xFF, 8) << what;
    }
    ProbeWin* owner = nullptr;
};

struct Kind {
    const char* name;
    // Makes the control with the copy on or off.
    std::function<cGZWin*(bool)> make;
    // What the control shows at the probe point without a copy.
    uint32_t without;
    // Where it goes in the owner.
    cRZRect area;
};

TEST_F(SavedBackground, EachControlKeepsThePictureItFirstDrewOver) {
    const Kind kinds[] = {
        {"check box",
         [](bool on) -> cGZWin* {
             auto* check = new cGZWinCheck;
             cGZBuffer* strip = ClearStrip(60, 10);
             check->SetBoxStrip(strip, false);
             strip->Release();
             check->SetSaveBackground(on);
             return check;
         },
         kLater, {10, 10, 70, 40}},
        {"static text",
         [](bool on) -> cGZWin* {
             auto* text = new cGZWinText;
             text->SetOpaque(false);
             text->SetSaveBackground(on);
             return text;
         },
         kLater, {10, 10, 70, 40}},
        {"text edit",
         [](bool on) -> cGZWin* {
             auto* edit = new cGZWinTextEdit2;
             edit->SetColors(kEditFill, 0, 0);
             edit->SetSaveBackground(on);
             return edit;
         },
         kEditFill, {10, 10, 70, 40}},
        {"slider",
         [](bool on) -> cGZWin* {
             auto* slider = new cGZWinSlider;
             cGZBuffer* strip = ClearStrip(20, 40);
             slider->SetImage(strip, false);
             strip->Release();
             slider->SetSaveBackground(on);
             return slider;
         },
         kLater, {10, 10, 30, 110}},
        {"scroll bar",
         [](bool on) -> cGZWin* {
             auto* bar = new cGZWinScrollbar;
             cGZBuffer* strip = ClearStrip(16 * 12, 16);
             bar->SetImage(strip, false);
             strip->Release();
             bar->SetSaveBackground(on);
             return bar;
         },
         kLater, {10, 10, 26, 110}},
    };
    for (const Kind& kind : kinds) {
        for (const bool on : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (on ? " with its copy" : " without"));
            owner->mRgb = kFirst;
            owner->Invalidate();
            cGZWin* control = kind.make(on);
            control->SetArea(kind.area.left, kind.area.top, kind.area.right, kind.area.bottom);
            owner->AddChild(control);
            control->Show();
            Frame();
            if (on) ExpectColour(kFirst, "first draw");
            // The owner changes beneath the control and draws again.
            owner->mRgb = kLater;
            owner->Invalidate();
            control->Invalidate();
            Frame();
            ExpectColour(on ? kFirst : kind.without, "after the owner changed");
            owner->DeleteChild(control);
        }
    }
}

TEST_F(SavedBackground, AResizedControlCopiesAfreshAndOffDropsTheCopy) {
    auto* text = Add<cGZWinText>(owner, 10, 10, 70, 40);
    text->SetOpaque(false);
    text->SetSaveBackground(true);
    Frame();
    owner->mRgb = kLater;
    owner->Invalidate();
    Frame();
    ExpectColour(kFirst, "kept");
    // A new size no longer matches the copy: it is dropped and the owner
    // draws again, so the next copy holds the owner as it is now.
    text->SetArea(10, 10, 80, 40);
    text->Invalidate();
    Frame();
    Frame();
    ExpectColour(kLater, "copied afresh");
    owner->mRgb = kFirst;
    owner->Invalidate();
    Frame();
    ExpectColour(kLater, "the fresh copy is kept");
    text->SetSaveBackground(false);
    owner->Invalidate();
    Frame();
    ExpectColour(kFirst, "no copy");
    EXPECT_FALSE(text->GetSaveBackground());
}

}  // namespace
