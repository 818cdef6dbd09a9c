/*
 * Checks the action queue's icon: how it cuts its picture into cells, how a click or Cancel asks
 * for the action to be cancelled, how it slides, and its cursor. The icon gets a cancel callback
 * and a clock from outside, so the tests decide the answer and move time by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/WinTestHarness.h"
#include "platform/CursorFile.h"
#include "shell/cActionIcon.h"
#include "shell/iShellSound.h"
#include "support/TempFolder.h"
#include "ui/cRZCursor.h"
#include "ui/cRZCursorManager.h"

namespace {

using shell::cActionIcon;

using IconSound = tova::cUISoundLog;

TEST(cActionIcon, ThePictureGridFollowsTheListedSizes) {
    // The 180 by 135 picture splits into 4 columns and 3 rows of 45 and uses row 1. An unlisted
    // size such as 50 by 60 is one whole cell, and an empty picture falls back to 45 by 45.
    const struct {
        int32_t w, h, columns, rows, row, cellW, cellH;
    } cases[] = {{45, 45, 1, 1, 0, 45, 45},   {180, 135, 4, 3, 1, 45, 45}, {270, 45, 6, 1, 0, 45, 45},
                 {180, 45, 4, 1, 0, 45, 45},  {50, 60, 1, 1, 0, 50, 60},   {0, 0, 1, 1, 0, 45, 45}};
    for (const auto& c : cases) {
        const cActionIcon::Grid g = cActionIcon::GridFor(c.w, c.h);
        EXPECT_EQ(g.columns, c.columns) << c.w << "x" << c.h;
        EXPECT_EQ(g.rows, c.rows) << c.w << "x" << c.h;
        EXPECT_EQ(g.row, c.row) << c.w << "x" << c.h;
        EXPECT_EQ(g.cellWidth, c.cellW) << c.w << "x" << c.h;
        EXPECT_EQ(g.cellHeight, c.cellH) << c.w << "x" << c.h;
    }
}

TEST(cActionIcon, CancellingAsksThePersonOnceAndSoundsOnce) {
    IconSound sound;
    tova::SetShellSound(&sound);
    std::vector<int32_t> asked;
    bool accept = false;
    cActionIcon icon([&](int32_t person, int32_t action) {
        asked.push_back(person * 100 + action);
        return accept;
    }, [] { return 1000u; });
    icon.SetAction(7, 3, false, 180, 135, "Eat");
    EXPECT_EQ(icon.Width(), 45);
    icon.OnLButtonUp(1, 1, 0);
    // The second click must not ask again, even though the first was refused.
    icon.OnLButtonUp(1, 1, 0);
    // SetAction takes the action before the person, so action 7 of person 3 is logged as 3 * 100 +
    // 7 = 307.
    EXPECT_EQ(asked, (std::vector<int32_t>{307}));
    EXPECT_EQ(sound.played, (std::vector<std::string>{"UI_error"}));
    accept = true;
    icon.SetAction(8, 3, false, 45, 45, "Sleep");
    icon.Cancel();
    EXPECT_EQ(sound.played.back(), "UI_queue_delete");
    // The sound log is a local object, so the shared pointer has to be cleared before it goes
    // away.
    tova::SetShellSound(nullptr);
}

TEST(cActionIcon, ASlideMovesAlongTheRampAndStopsAtItsEnd) {
    uint32_t now = 5000;
    cActionIcon icon(nullptr, [&] { return now; });
    icon.SetAction(1, 1, false, 45, 45, "Walk");
    icon.PlaceAt(100, 5);
    EXPECT_TRUE(icon.IsPlaced());
    icon.SlideTo(200, 5, 0);
    icon.OnLButtonUp(1, 1, 0);
    EXPECT_FALSE(icon.IsCancelled()) << "no cancel while sliding";
    // The slide lasts 500 ms: after 250 the icon is halfway, at 100 + 100 / 2 = 150.
    now += 250;
    icon.StepSlide();
    EXPECT_EQ(icon.GetArea().left, 150);
    now += 250;
    icon.StepSlide();
    EXPECT_EQ(icon.GetArea().left, 200);
    EXPECT_FALSE(icon.IsSliding());
    EXPECT_TRUE(icon.TestFlag(kGZWinHasToolTip));
}

class ActionIconWindow : public tova_test::WinTest {};

TEST_F(ActionIconWindow, AnIconShowsTheFingerCursorAndStaysInItsPlaceAmongSiblings) {
    tova_test::TempFolder folder;
    platform::CursorImage image;
    image.width = image.height = 4;
    image.argb.assign(16, 0xFF000000u);
    folder.Write("finger.cur", platform::WriteCursorFile(image));
    auto* finger = new cRZCursor(folder / "finger.cur");
    // The cursor has to be registered under the icon's id before GetCursor is asked for it.
    ASSERT_TRUE(mgr->GetCursorManager()->AddCursor(finger, cActionIcon::kCursorId));
    cActionIcon icon(nullptr, [] { return 0u; });
    EXPECT_EQ(icon.GetCursor(), finger);
    EXPECT_FALSE(icon.TestFlag(kGZWinReorderable));
    EXPECT_EQ(icon.GetArea().left, 5);
    EXPECT_EQ(icon.GetArea().top, 5);
}

}  // namespace
