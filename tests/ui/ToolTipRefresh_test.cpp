// A tip whose text changes while the pointer rests on its window: the new
// text is what the screen shows, the old tip leaves nothing behind, and a tip
// switched off or on under the resting pointer goes or comes.
#include <functional>
#include <string>
#include <vector>

#include "WinTestHarness.h"

using tova_test::ProbeWin;
using tova_test::WinTest;

namespace {

class ToolTipRefresh : public WinTest {
protected:
    // The pointer comes onto the point and rests there until a tip is up.
    void RestAt(int32_t x, int32_t y) {
        Route(kGZMsgMouseMove, x, y);
        Settle();
    }
    void Settle() {
        Advance(800);
        Frame();
        Advance(200);
        Frame();
    }
    cGZWin* ShownTip() {
        cGZWin* tip = mgr->GetCurrentToolTip();
        return tip != nullptr && tip->TestFlag(kGZWinVisible) ? tip : nullptr;
    }
    std::string ShownText() {
        cGZWin* tip = ShownTip();
        return tip != nullptr ? std::string(tip->GetText()) : std::string("(no tip)");
    }
    // The tip's one-pixel black frame at a screen point.
    bool BlackAt(int32_t x, int32_t y) {
        const platform::Image image = Screen();
        const uint8_t* p = image.At(x, y);
        return p[0] < 16 && p[1] < 16 && p[2] < 16;
    }
};

TEST_F(ToolTipRefresh, WhatChangesUnderTheRestingPointerReachesTheScreen) {
    struct Case {
        const char* what;
        const char* before;  // null: the window has no tip as the pointer comes
        std::function<void(ProbeWin&, ProbeWin&)> change;
        const char* shown;  // null: no tip on screen
    };
    const std::vector<Case> cases = {
        {"a longer text", "2 $", [](ProbeWin& w, ProbeWin&) { w.SetToolTipText(cRZString("Sell for 1250 $")); },
         "Sell for 1250 $"},
        {"a shorter text", "Sell for 1250 $", [](ProbeWin& w, ProbeWin&) { w.SetToolTipText(cRZString("2 $")); },
         "2 $"},
        {"the tip switched off", "Sell for 1250 $",
         [](ProbeWin& w, ProbeWin&) { w.SetFlag(kGZWinHasToolTip, false); }, nullptr},
        {"a tip given to the window", nullptr, [](ProbeWin& w, ProbeWin&) { w.SetToolTipText(cRZString("Now")); },
         "Now"},
        {"another window's text", "Sell for 1250 $",
         [](ProbeWin&, ProbeWin& other) { other.SetToolTipText(cRZString("Elsewhere")); }, "Sell for 1250 $"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Route(kGZMsgMouseMove, 5, 5);  // on the root, away from both
        Settle();
        ProbeWin* w = Add(root, 200, 200, 300, 300);
        ProbeWin* other = Add(root, 400, 200, 500, 300);
        other->SetToolTipText(cRZString("Other"));
        if (c.before != nullptr) w->SetToolTipText(cRZString(c.before));
        RestAt(250, 250);
        const cRZRect old = ShownTip() != nullptr ? ShownTip()->GetScreenArea() : cRZRect{};
        if (c.before != nullptr) {
            ASSERT_EQ(ShownText(), c.before);
            ASSERT_TRUE(BlackAt(old.right - 1, old.top + 1));
        }
        c.change(*w, *other);
        Settle();
        if (c.shown == nullptr) {
            EXPECT_EQ(ShownText(), "(no tip)");
        } else {
            ASSERT_EQ(ShownText(), c.shown);
            const cRZRect now = ShownTip()->GetScreenArea();
            EXPECT_TRUE(BlackAt(now.right - 1, now.top + 1));
            EXPECT_TRUE(BlackAt(now.left, now.bottom - 1));
        }
        // Where only the old tip stood, the windows under it show again.
        if (c.before != nullptr && (c.shown == nullptr || std::string(c.shown).size() < std::string(c.before).size()))
            EXPECT_FALSE(BlackAt(old.right - 1, old.top + 1));
        mgr->DestroyWin(w);
        mgr->DestroyWin(other);
    }
}

}  // namespace
