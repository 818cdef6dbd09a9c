// The main view's own windows on a headless window manager: the
// picture-in-picture inset the objects' show-object requests open, its
// place by the control panel, the paused banner, the album and quick-tip
// commands, the messages of its children, and the options saved when it
// shuts down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/WinTestHarness.h"
#include "shell/CPState.h"
#include "shell/cDDDTovaView.h"
#include "shell/iCPGame.h"
#include "shell/cActionIcon.h"
#include "shell/iMainViewGame.h"
#include "support/ToolFakes.h"
#include "ui/cRZCursor.h"
#include "ui/cRZCursorManager.h"
#include "windows/cWinPictureInPicture.h"
#include "windows/iPipHost.h"

namespace {

using shell::CPState;
using shell::cDDDTovaView;
using windows::cWinPictureInPicture;

// As a vector, the four edges can be compared in one check, and gtest prints them all on a
// mismatch.
std::vector<int32_t> ViewWindowsEdges(const cRZRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Stands in for the game behind the view. Calls go into the log in the order they arrive, and
// tests compare the whole log, so an extra or misplaced call shows up as well as a missing one.
// The public fields set the answers the view gets back.
class ViewWindowsGame : public shell::iMainViewGame {
public:
    std::vector<std::string> log;
    int32_t boxAnswer = 0;
    bool frames = true;
    // The window whose fade messages count as the control panel's. It stays null until a test
    // names one.
    cGZWin* panel = nullptr;
    // Sent again from inside the album's run: a second album must not open.
    cDDDTovaView* reenter = nullptr;

    int32_t ShowBox(const std::string&, const std::string&, int32_t kind) override {
        log.push_back("box " + std::to_string(kind));
        return boxAnswer;
    }
    bool OpenScrapbook(cGZWin&) override {
        log.push_back("album");
        // The entry is logged before the command is sent again, so a second opening would add a
        // second "album". The pointer stays set during the run, so without the view's guard the
        // two calls would recurse without end.
        if (reenter != nullptr) reenter->OnCommand(cDDDTovaView::kCmdScrapbook, 0);
        return true;
    }
    void QuickTipsOff() override { log.push_back("quick tips off"); }
    cGZWin* ControlPanel() const override { return panel; }
    void SetViewVisibleHeight(int32_t height) override { log.push_back("height " + std::to_string(height)); }
    bool FrameObject(int32_t object) override {
        log.push_back("frame " + std::to_string(object));
        return frames;
    }
    void SaveOptions() override { log.push_back("save options"); }
    // Handed out by value, so a test can replace the queue between two updates without disturbing
    // a list the view is working on.
    std::vector<QueuedIcon> SelectedPersonQueue() const override { return queue; }
    uint32_t MultimediaTime() const override { return platform::TimeMs(); }
    std::vector<QueuedIcon> queue;
};

class ViewWindowsCPGame : public shell::iCPGame {
public:
    int32_t language = 1;
    int32_t LanguageId() const override { return language; }
};

// One object (id 9) far off screen; the view shows 0..640 x 0..480.
class ViewWindowsPipHost final : public windows::iPipHost {
public:
    bool FindObject(int32_t id, windows::PipObject& out) override {
        // For an unknown id the out structure is left untouched, so a caller has to look at the
        // result first.
        if (id != 9) return false;
        out.x = 20;
        out.y = 30;
        // The far rectangle starts at 2000, well outside the visible 640 x 480. The near one lies
        // wholly inside it.
        out.screenRect = onScreen ? cRZRect{100, 100, 140, 140} : cRZRect{2000, 2000, 2040, 2040};
        return true;
    }
    int32_t GetWorldSize() const override { return 64; }
    void GetScrollOffset(int32_t& x, int32_t& y) const override { x = y = 0; }
    cRZRect GetVisibleArea() const override { return {0, 0, 640, 480}; }
    // Keeps just the point asked for, in sixteenths of a tile: the object at 20, 30 arrives as
    // 320, 480.
    void Render(cGZBuffer&, int32_t x, int32_t y, int32_t, int32_t, int32_t) override { renders.push_back({x, y}); }
    void CenterOn(int32_t, int32_t) override {}
    void DeselectPerson() override {}
    // The quality and the text are recorded, not the pixels or the page number, so tests check
    // what was asked for and not how the picture looks.
    int32_t AddSnapshot(cGZBuffer&, int32_t quality) override {
        snapshots.push_back(quality);
        return 0;
    }
    void SetPageDescription(int32_t, const std::string& text) override { descriptions.push_back(text); }
    bool GetLivePip() const override { return false; }
    bool GetPanelHidden() const override { return false; }
    int32_t GetSnapshotQuality() const override { return 80; }
    // Stays false even for the layout case with language 15, so the wider gap there comes from the
    // language id and not from this answer.
    bool IsAsianLanguage() const override { return false; }

    bool onScreen = false;
    std::vector<std::pair<int32_t, int32_t>> renders;
    std::vector<int32_t> snapshots;
    std::vector<std::string> descriptions;
};

// Puts a real view under the test's root window, with fakes for the game and the inset's host. The
// view is created with new but not deleted here: once added it is left to the window tree. A
// failed assertion in SetUp keeps the test body from running, so tests may use the view without
// checking it.
class MainViewWindows : public tova_test::WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        view = new cDDDTovaView(state, game);
        view->SetArea(0, 0, 640, 480);
        ASSERT_TRUE(root->AddChild(view));
        ASSERT_TRUE(view->CreatePictureInPicture(pipHost, nullptr));
    }
    // The common request: show this object, but just when it is out of sight. Tests change single
    // fields of the result, so a difference in behaviour can be put down to that field.
    cDDDTovaView::ObjectHighlight Inset(int32_t object) {
        cDDDTovaView::ObjectHighlight h;
        h.object = object;
        h.sizeClass = 1;
        h.onlyWhenOffScreen = true;
        return h;
    }

    ViewWindowsGame game;
    // Declared before the state, which keeps a pointer to it, so that it is destroyed after the
    // state.
    ViewWindowsCPGame cpGame;
    CPState state{CPState::Links{nullptr, nullptr, nullptr, nullptr, &cpGame}, [] { return 0u; }};
    ViewWindowsPipHost pipHost;
    // Nothing in the fixture hands this player to the view, yet the error sounds arrive in its
    // list. It is needed as a member even in tests that don't mention it.
    tova_test::RecordingSoundPlayer sounds;
    cDDDTovaView* view = nullptr;
};

TEST_F(MainViewWindows, TheInsetIsAHiddenChildAboveThePanelUntilAnObjectIsShown) {
    cWinPictureInPicture* pip = view->GetPictureInPicture();
    ASSERT_NE(pip, nullptr);
    EXPECT_EQ(pip->GetParent(), view);
    EXPECT_FALSE(pip->IsInsetShown());
    // Placing the inset is part of this call. With the panel shown, a box of 200 x 200 ends up
    // with its edges at 435, 175, 635 and 375.
    view->OnPanelHidden(false);
    EXPECT_EQ(ViewWindowsEdges(pip->GetArea()), (std::vector<int32_t>{640 - 5 - 200, 480 - 105 - 200, 640 - 5, 480 - 105}));

    ASSERT_TRUE(view->ShowObjectHighlight(Inset(9)));
    EXPECT_TRUE(pip->IsInsetShown());
    EXPECT_EQ(pip->GetObject(), 9);
    // No frame has run since the request, so showing the object is what renders it, and it does so
    // once.
    ASSERT_EQ(pipHost.renders.size(), 1u);
    EXPECT_EQ(pipHost.renders[0], std::make_pair(320, 480)) << "the object's point in sixteenths of a tile";

    view->ForgetObject(9);
    EXPECT_FALSE(pip->IsInsetShown()) << "an object that leaves takes the inset with it";
}

TEST_F(MainViewWindows, AnObjectInSightIsNotInsetUnlessVisibilityIsIgnored) {
    pipHost.onScreen = true;
    // False means the request was turned down because the object's rectangle lies in the visible
    // area. Without the off-screen condition the same object is accepted.
    EXPECT_FALSE(view->ShowObjectHighlight(Inset(9)));
    EXPECT_FALSE(view->GetPictureInPicture()->IsInsetShown());
    cDDDTovaView::ObjectHighlight anyway = Inset(9);
    anyway.onlyWhenOffScreen = false;
    EXPECT_TRUE(view->ShowObjectHighlight(anyway));
    EXPECT_TRUE(view->GetPictureInPicture()->IsInsetShown());

    // Object 0 counts as a request that was carried out, so the result is true although no inset
    // is showing. The result can't be used to tell whether the inset is open.
    EXPECT_TRUE(view->ShowObjectHighlight(Inset(0))) << "no object hides the inset";
    EXPECT_FALSE(view->GetPictureInPicture()->IsInsetShown());
}

// A framing request goes to the game and not to the inset. The game's answer decides about the
// sound: true stays silent, false plays the error.
TEST_F(MainViewWindows, FramingAsksTheViewAndFailingPlaysTheErrorSound) {
    cDDDTovaView::ObjectHighlight frame = Inset(9);
    frame.frame = true;
    view->ShowObjectHighlight(frame);
    EXPECT_EQ(game.log, (std::vector<std::string>{"frame 9"}));
    EXPECT_FALSE(view->GetPictureInPicture()->IsInsetShown()) << "framing leaves the inset alone";
    EXPECT_TRUE(sounds.played.empty());
    game.frames = false;
    view->ShowObjectHighlight(frame);
    ASSERT_EQ(sounds.played.size(), 1u);
    // A match at position 0 means the entry starts with the sound's name. The number that follows
    // it is left open here.
    EXPECT_EQ(sounds.played[0].rfind("UI_error ", 0), 0u);
}

// With the snapshot flag the caption becomes the album page's description, and the inset's own
// caption stays empty.
TEST_F(MainViewWindows, ASnapshotRequestPutsTheRenderingIntoTheAlbumWithItsCaption) {
    cDDDTovaView::ObjectHighlight snap = Inset(9);
    snap.snapshot = true;
    snap.caption = "Dinner is served";
    ASSERT_TRUE(view->ShowObjectHighlight(snap));
    EXPECT_EQ(pipHost.snapshots, (std::vector<int32_t>{80})) << "at the state's snapshot quality";
    EXPECT_EQ(pipHost.descriptions, (std::vector<std::string>{"Dinner is served"}));
    EXPECT_TRUE(view->GetPictureInPicture()->GetCaption().empty());
}

TEST_F(MainViewWindows, TheTreesRequestBitsBecomeTheInsetsSettings) {
    tova::iGameInterface::ShowObjectRequest request;
    request.object = 12;
    request.option0 = true;
    request.option1 = true;
    request.option4 = false;
    request.timeoutMs = 4000;
    request.setting2 = 2;
    request.setting3 = 1;
    request.notBit2 = false;
    request.caption = "Look";
    // HighlightOf is static and works from the request alone. The distinct numbers 12, 4000, 2 and
    // 1 show that the object, period, size class and view setting each land in their own field.
    const cDDDTovaView::ObjectHighlight h = cDDDTovaView::HighlightOf(request);
    EXPECT_EQ(h.object, 12);
    EXPECT_FALSE(h.frame);
    EXPECT_TRUE(h.follow);
    EXPECT_TRUE(h.snapshot);
    EXPECT_EQ(h.periodMs, 4000);
    EXPECT_EQ(h.sizeClass, 2);
    EXPECT_EQ(h.viewSetting, 1);
    EXPECT_FALSE(h.onlyWhenOffScreen);
    EXPECT_EQ(h.caption, "Look");
    // Turning over option4 and notBit2 turns over frame and onlyWhenOffScreen, so both follow the
    // request and are not constants.
    request.option4 = true;
    request.notBit2 = true;
    EXPECT_TRUE(cDDDTovaView::HighlightOf(request).frame);
    EXPECT_TRUE(cDDDTovaView::HighlightOf(request).onlyWhenOffScreen);
}

TEST_F(MainViewWindows, TheInsetSitsByThePanelHiddenShownOrInAnAsianLayout) {
    struct Case {
        bool hidden;
        int32_t language;
        int32_t above;
    } cases[] = {{true, 1, 5}, {false, 1, 105}, {false, 15, 155}, {true, 15, 5}};
    for (const Case& c : cases) {
        // The language has to be set before OnPanelHidden, since that call reads it and moves the
        // inset.
        cpGame.language = c.language;
        view->OnPanelHidden(c.hidden);
        EXPECT_EQ(view->GetPictureInPicture()->GetArea().bottom, 480 - c.above) << c.hidden << " " << c.language;
        EXPECT_EQ(view->GetPictureInPicture()->GetArea().right, 640 - 5);
    }
}

TEST_F(MainViewWindows, CommandThirtyOneOpensOneAlbumAtATime) {
    // The game's fake sends the command again while the album is running, so a single log entry
    // shows that the inner command was ignored.
    game.reenter = view;
    EXPECT_TRUE(view->OnCommand(cDDDTovaView::kCmdScrapbook, 0));
    EXPECT_EQ(game.log, (std::vector<std::string>{"album"}));
    game.reenter = nullptr;
    // A second entry shows that the guard is lifted when the album returns and does not last for
    // the view's lifetime.
    view->OnCommand(cDDDTovaView::kCmdScrapbook, 0);
    EXPECT_EQ(game.log, (std::vector<std::string>{"album", "album"})) << "closed, it opens again";
}

TEST_F(MainViewWindows, CommandThirtyTwoTurnsQuickTipsOffOnlyOnYes) {
    // Of these answers 4 alone switches the tips off. The 3 in "box 3" is the kind of box asked
    // for, not the answer, although 3 is also one of the answers tried.
    const std::pair<int32_t, bool> answers[] = {{4, true}, {3, false}, {0, false}};
    for (const auto& [answer, off] : answers) {
        game.log.clear();
        game.boxAnswer = answer;
        view->OnCommand(cDDDTovaView::kCmdQuickTipsOff, 0);
        std::vector<std::string> expected{"box 3"};
        if (off) expected.push_back("quick tips off");
        EXPECT_EQ(game.log, expected) << answer;
    }
}

TEST_F(MainViewWindows, ThePanelsFinishedFadeInSetsTheVisibleHeight) {
    auto* panel = Add(view, 0, 330, 640, 480);
    auto* other = Add(view, 0, 0, 50, 50);
    game.panel = panel;
    // The message carries the address of the window that faded and then the direction, 1 for in
    // and -1 for out. Both must match: this one has the right direction but the wrong window, the
    // next the reverse.
    view->DoMessage({kGZMsgFadeDone, reinterpret_cast<intptr_t>(other), 1});
    view->DoMessage({kGZMsgFadeDone, reinterpret_cast<intptr_t>(panel), -1});
    EXPECT_TRUE(game.log.empty()) << "another window's fade or a fade out change nothing";
    view->DoMessage({kGZMsgFadeDone, reinterpret_cast<intptr_t>(panel), 1});
    EXPECT_EQ(game.log, (std::vector<std::string>{"height 380"})) << "480 - 150 + 50";
    EXPECT_EQ(view->GetViewVisibleHeight(), 380);
}

TEST_F(MainViewWindows, AChildsEndOfModalDestroysIt) {
    auto* child = Add(view, 10, 10, 60, 60);
    child->SetFlag(kGZWinModal, true);
    // The view destroys the child while handling this message. The pointer is dead afterwards and
    // serves IsWin as an address only.
    view->DoMessage({kGZMsgEndModal, reinterpret_cast<intptr_t>(child), 0});
    EXPECT_FALSE(mgr->IsWin(child));
    // A child of the root, so a sibling of the view and not one of its children.
    auto* stranger = Add(root, 10, 10, 60, 60);
    view->DoMessage({kGZMsgEndModal, reinterpret_cast<intptr_t>(stranger), 0});
    EXPECT_TRUE(mgr->IsWin(stranger)) << "only the view's own children";
}

TEST_F(MainViewWindows, TheBannerIsCentredTwentyPixelsDownAndItsTimerHidesIt) {
    tova_test::FakeFont font;
    view->SetBannerFont(&font);
    // The second argument starts the timer that takes the banner away again.
    view->SetPausedBanner(true, true);
    EXPECT_TRUE(view->IsBannerTimerRunning());
    Frame();
    // The fake font gives each character the same advance, so the width is the text's length times
    // that advance, and half of what is left of 640 lies on either side.
    const int32_t width = static_cast<int32_t>(view->GetPausedText().size()) * tova_test::FakeFont::kAdvance;
    EXPECT_EQ(ViewWindowsEdges(view->GetBannerArea()),
              (std::vector<int32_t>{(640 - width) / 2, 20, (640 - width) / 2 + width, 20 + tova_test::FakeFont::kLineHeight}));
    // Ten milliseconds past the banner's period, so the timer is due for certain. The same wait is
    // used below, where no timer runs, to make the two results comparable.
    Advance(static_cast<uint32_t>(view->GetBannerMs()) + 10);
    Frame();
    EXPECT_FALSE(view->IsBannerShown()) << "the timer hides the banner";
    EXPECT_FALSE(view->IsBannerTimerRunning());

    view->SetPausedBanner(true, false);
    Advance(static_cast<uint32_t>(view->GetBannerMs()) + 10);
    Frame();
    EXPECT_TRUE(view->IsBannerShown()) << "without the timer it stays";
}

TEST_F(MainViewWindows, ShuttingTheViewDownSavesTheOptionsOnce) {
    // The view is gone after this line, so the test may read the game's log but not the view.
    mgr->DestroyWin(view);
    EXPECT_EQ(game.log, (std::vector<std::string>{"save options"}));
}

// Top left corners in the order of the active icons, which is also the order of the queue.
std::vector<std::pair<int32_t, int32_t>> ViewWindowsIconPlaces(const cDDDTovaView& view) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const shell::cActionIcon* icon : view.GetActiveIcons())
        out.emplace_back(icon->GetArea().left, icon->GetArea().top);
    return out;
}

TEST_F(MainViewWindows, TheQueuesIconsLineUpSlideWhenOneGoesAndWaitAsSpares) {
    using Icon = shell::iMainViewGame::QueuedIcon;
    game.queue = {Icon{11, 3, false, "Eat"}, Icon{12, 3, false, "Sleep"}};
    view->UpdateActionIcons();
    EXPECT_TRUE(view->GetActiveIcons().empty()) << "outside live mode none";
    state.SetMode(CPState::kLive, true);
    view->UpdateActionIcons();
    ASSERT_EQ(view->GetActiveIcons().size(), 2u);
    // Icons stand 50 pixels apart, beginning at 32: the second one is at 32 + 50 = 82.
    EXPECT_EQ(ViewWindowsIconPlaces(*view), (std::vector<std::pair<int32_t, int32_t>>{{32, 32}, {82, 32}}));
    EXPECT_EQ(view->GetActiveIcons()[1]->GetActionId(), 12);

    // The first action is done: the second's icon slides to the front.
    game.queue = {Icon{12, 3, false, "Sleep"}};
    view->UpdateActionIcons();
    ASSERT_EQ(view->GetActiveIcons().size(), 1u);
    // The icon of the finished action 11 is kept for later use and not destroyed.
    EXPECT_EQ(view->GetSpareIcons().size(), 1u);
    EXPECT_TRUE(view->GetActiveIcons()[0]->IsSliding());
    // Long enough for the slide to end. The update that follows is needed before the places are
    // read.
    Advance(600);
    view->UpdateActionIcons();
    EXPECT_EQ(ViewWindowsIconPlaces(*view), (std::vector<std::pair<int32_t, int32_t>>{{32, 32}}));

    // A new action's icon flies in from where it was queued, reusing the spare.
    view->QueueIconFlight(1, 300, 200);
    game.queue = {Icon{12, 3, false, "Sleep"}, Icon{13, 3, false, "Read"}};
    // The flight has to be queued before this update, because this is the one that gives action 13
    // its icon.
    view->UpdateActionIcons();
    ASSERT_EQ(view->GetActiveIcons().size(), 2u);
    EXPECT_TRUE(view->GetSpareIcons().empty());
    EXPECT_TRUE(view->GetActiveIcons()[1]->IsSliding()) << "from the flight point to its place";
    Advance(600);
    view->UpdateActionIcons();
    EXPECT_EQ(ViewWindowsIconPlaces(*view), (std::vector<std::pair<int32_t, int32_t>>{{32, 32}, {82, 32}}));

    game.queue = {Icon{12, 3, true, "Sleep"}, Icon{13, 3, false, "Read"}};
    view->UpdateActionIcons();
    EXPECT_TRUE(view->GetActiveIcons()[0]->IsCancelled());
    EXPECT_EQ(ViewWindowsIconPlaces(*view)[0], std::make_pair(32, 32)) << "a cancelled action's icon stays";

    state.SetMode(CPState::kBuild, true);
    view->UpdateActionIcons();
    // This holds both for icons that are hidden and for a list that has been emptied.
    for (const shell::cActionIcon* icon : view->GetActiveIcons()) EXPECT_FALSE(icon->IsVisibleUpward());
}

}  // namespace

namespace {

// The queue's pictures reach the icons: a person's face sheet shows one of
// its cells, an object's icon its one cell, an entry without a target's
// picture an empty cell; a cancelled entry keeps its picture.
TEST_F(MainViewWindows, TheIconsShowTheQueuesPictures) {
    using Icon = shell::iMainViewGame::QueuedIcon;
    // The sheet is 180 x 135, which makes 4 columns and 3 rows of 45 pixel cells. The chair's 45 x
    // 45 is exactly one cell.
    cGZBuffer* face = GZCreateScreenBuffer(180, 135);
    cGZBuffer* chair = GZCreateScreenBuffer(45, 45);
    ASSERT_TRUE(face && chair);
    game.queue = {Icon{21, 3, false, "Talk", face}, Icon{22, 3, false, "Sit", chair}, Icon{23, 3, false, "Wait"}};
    state.SetMode(CPState::kLive, true);
    view->UpdateActionIcons();
    ASSERT_EQ(view->GetActiveIcons().size(), 3u);
    const shell::cActionIcon::Grid talk = view->GetActiveIcons()[0]->GetGrid();
    EXPECT_EQ(std::vector<int32_t>({talk.columns, talk.rows, talk.row, talk.cellWidth, talk.cellHeight}),
              std::vector<int32_t>({4, 3, 1, 45, 45}));
    const shell::cActionIcon::Grid sit = view->GetActiveIcons()[1]->GetGrid();
    EXPECT_EQ(std::vector<int32_t>({sit.columns, sit.rows, sit.cellWidth}), std::vector<int32_t>({1, 1, 45}));
    // Without a picture the cell keeps its usual width of 45, so the icon still takes up its
    // place.
    EXPECT_EQ(view->GetActiveIcons()[2]->GetGrid().cellWidth, 45);
    // The icons hold their own references: the queue's go.
    face->Release();
    chair->Release();
    // The two pointers may still be used after the releases above, because the active icons hold
    // the pictures alive.
    game.queue = {Icon{21, 3, true, "Talk", face}, Icon{22, 3, false, "Sit", chair}, Icon{23, 3, false, "Wait"}};
    view->UpdateActionIcons();
    EXPECT_EQ(view->GetActiveIcons()[0]->GetGrid().columns, 4);
    EXPECT_TRUE(view->GetActiveIcons()[0]->Draw(true));
    game.queue.clear();
    view->UpdateActionIcons();
    EXPECT_TRUE(view->GetActiveIcons().empty());
}

TEST_F(MainViewWindows, TheHourglassShowsAtOnceForABusySpellAndTheNextDrawGivesThePointerBack) {
    const std::string sys = std::string(TOVA_BIN_DIR) + "/../data/Res/UI/Shared/Sys/";
    auto* arrow = new cRZCursor(sys + "arrow.cur");
    auto* hourglass = new cRZCursor(sys + "hourglass.cur");
    // The cursors are read from files on disk. If one is missing the test stops here and doesn't
    // go on with an empty handle.
    ASSERT_TRUE(arrow->IsLoaded() && hourglass->IsLoaded());
    ASSERT_TRUE(mgr->GetCursorManager()->AddCursor(arrow, 1));
    ASSERT_TRUE(mgr->GetCursorManager()->AddCursor(hourglass, 3));
    // Sets the pointer that has to come back at the end. Without it there would be nothing to tell
    // a restored cursor from a default one.
    mgr->ApplyCursor(arrow, view);
    ASSERT_EQ(host->CurrentCursor(), arrow->GetHandle());
    // Shown at once, before any frame: the work that follows holds them up.
    view->SetBusyCursor();
    EXPECT_TRUE(view->IsBusyCursorShown());
    EXPECT_EQ(host->CurrentCursor(), hourglass->GetHandle());
    // This must not take the hourglass for the cursor to restore, or the hourglass would stay
    // after the spell.
    view->SetBusyCursor();  // a second spell inside the first
    // Drawing the view is what ends the busy spell, so the view is marked for drawing before the
    // frame runs.
    view->Invalidate();
    Frame();
    EXPECT_FALSE(view->IsBusyCursorShown());
    EXPECT_EQ(host->CurrentCursor(), arrow->GetHandle()) << "the cursor from before the first spell";
    EXPECT_EQ(mgr->GetOverrideCursor(), nullptr);
}

}  // namespace
