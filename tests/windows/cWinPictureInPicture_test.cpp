/*
 * Drives the picture-in-picture inset against a fake host that answers its queries from plain
 * fields and records what it is told to do. The fixture puts one object in the host and adds the
 * inset to the harness's root window; tests then call ShowInset and look at both the inset's state
 * and the host's records. Between them they cover when the inset is shown, where it sits, what a
 * click or snapshot passes to the host, and what hides it again. The size and centre calculations
 * are static and are tested without a window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/WinTestHarness.h"
#include "ui/controls/cGZWinBtn.h"
#include "windows/cWinPictureInPicture.h"
#include "windows/iPipHost.h"

namespace {

using namespace tova_test;
using windows::cWinPictureInPicture;
using windows::PipObject;

// Knows a single object, id 5. Tests change its public fields before calling ShowInset, so one
// inset can be taken through several situations.
class FakePipHost final : public windows::iPipHost {
public:
    bool FindObject(int32_t id, PipObject& out) override {
        // On failure the output object is left untouched.
        if (id != 5 || gone) return false;
        out = object;
        return true;
    }
    int32_t GetWorldSize() const override { return 64; }
    void GetScrollOffset(int32_t& x, int32_t& y) const override {
        x = scrollX;
        y = scrollY;
    }
    // The view is 380 high while the placement test measures from 480, so being in view and being
    // placed use different heights.
    cRZRect GetVisibleArea() const override { return {0, 0, 640, 380}; }
    void Render(cGZBuffer&, int32_t x, int32_t y, int32_t, int32_t, int32_t height) override {
        renders.push_back({x, y});
        lastHeight = height;
    }
    void CenterOn(int32_t x, int32_t y) override { centred = {x, y}; }
    void DeselectPerson() override { ++deselects; }
    int32_t AddSnapshot(cGZBuffer&, int32_t quality) override {
        snapshotQualities.push_back(quality);
        // Returns the zero-based index of the new snapshot, which is the page number that
        // SetPageDescription is later expected to receive.
        return static_cast<int32_t>(snapshotQualities.size()) - 1;
    }
    void SetPageDescription(int32_t page, const std::string& text) override { descriptions.push_back({page, text}); }
    bool GetLivePip() const override { return false; }
    bool GetPanelHidden() const override { return panelHidden; }
    int32_t GetSnapshotQuality() const override { return 90; }
    bool IsAsianLanguage() const override { return asian; }

    PipObject object;
    bool gone = false, panelHidden = false, asian = false;
    int32_t scrollX = 0, scrollY = 0, lastHeight = -1, deselects = 0;
    std::vector<std::pair<int32_t, int32_t>> renders;
    std::pair<int32_t, int32_t> centred{-1, -1};
    std::vector<int32_t> snapshotQualities;
    std::vector<std::pair<int32_t, std::string>> descriptions;
};

class PipInset : public WinTest {
protected:
    void SetUp() override {
        // The base class must be set up first, because root is used below.
        WinTest::SetUp();
        host.object.onGrid = true;
        // Two parts side by side: in sixteenths of a tile they are (160, 64) and (176, 64),
        // averaging (168, 64), the centre several tests expect.
        host.object.parts = {{10.0f, 4.0f}, {11.0f, 4.0f}};
        host.object.height = 3;
        host.object.screenRect = {100, 100, 140, 160};
        inset = new cWinPictureInPicture(host);
        EXPECT_TRUE(root->AddChild(inset));
    }
    FakePipHost host;
    cWinPictureInPicture* inset = nullptr;
};

TEST(PipSize, SizeClassesGiveOneTwoOrThreeHundred) {
    // Classes outside 0 to 2 are clamped: -1 gives the smallest size and 7 the largest.
    const std::pair<int32_t, int32_t> cases[] = {{-1, 100}, {0, 100}, {1, 200}, {2, 300}, {7, 300}};
    for (const auto& [sizeClass, size] : cases) EXPECT_EQ(cWinPictureInPicture::SizeOfClass(sizeClass), size) << sizeClass;
}

TEST(PipCentre, TheCentreIsTheMiddleOfTheLotOrTheObjectsParts) {
    int32_t x = 0, y = 0;
    cWinPictureInPicture::CentreOf(nullptr, 64, x, y);
    // With no object the centre is that of the world: 64 tiles x 16 / 2 = 512.
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(512, 512));
    PipObject object;
    object.onGrid = true;
    // Each part in sixteenths, rounded half away from zero, then averaged.
    object.parts = {{1.03125f, 2.0f}, {2.0f, -0.03125f}};
    cWinPictureInPicture::CentreOf(&object, 64, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair((17 + 32) / 2, (32 - 1) / 2));
    // Off the grid the object's own position counts and the parts, still filled in here, are
    // ignored: 3.5 x 16 = 56 and 1.25 x 16 = 20.
    object.onGrid = false;
    object.x = 3.5f;
    object.y = 1.25f;
    cWinPictureInPicture::CentreOf(&object, 64, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(56, 20));
}

TEST_F(PipInset, OnlyWhenOffScreenRefusesAnObjectInView) {
    // Unscrolled, the object's screen rectangle lies wholly inside the 640 x 380 view. A refusal
    // must leave no trace: nothing rendered and no caption kept.
    EXPECT_FALSE(inset->ShowInset(5, false, 0, 0, 1, true, false, "hello"));
    EXPECT_FALSE(inset->IsInsetShown());
    EXPECT_TRUE(host.renders.empty());
    EXPECT_EQ(inset->GetCaption(), "");
    // Scrolled so that it pokes out of the view: shown.
    host.scrollX = 520;
    EXPECT_TRUE(inset->ShowInset(5, false, 0, 0, 1, true, false, "hello"));
    EXPECT_TRUE(inset->IsInsetShown());
    EXPECT_EQ(host.renders.size(), 1u);
    EXPECT_EQ(host.renders[0], std::make_pair(168, 64));
    EXPECT_EQ(host.lastHeight, 3);
    // Without the switch an object on screen shows too.
    host.scrollX = 0;
    EXPECT_TRUE(inset->ShowInset(5, false, 0, 0, 1, false, false, ""));
}

TEST_F(PipInset, ThePanelStateAndTheLanguagePlaceTheInset) {
    struct Case {
        bool hidden, asian;
        int32_t sizeClass, bottomGap;
    };
    // The same inset is shown again for each case without being hidden first, so every ShowInset
    // has to redo the layout, including the close button, whose position depends on the new size.
    for (const Case c : {Case{true, false, 0, 5}, Case{false, false, 1, 105}, Case{false, true, 2, 155}}) {
        host.panelHidden = c.hidden;
        host.asian = c.asian;
        ASSERT_TRUE(inset->ShowInset(5, false, 0, 0, c.sizeClass, false, false, ""));
        const int32_t size = cWinPictureInPicture::SizeOfClass(c.sizeClass);
        EXPECT_EQ(inset->GetArea().right, 640 - 5);
        // The bottom gap is 5 with the panel hidden, 105 with it showing and 155 when the language
        // is Asian as well. The last case puts a 300-pixel inset's bottom at 325.
        EXPECT_EQ(inset->GetArea().bottom, 480 - c.bottomGap);
        EXPECT_EQ(inset->Width(), size);
        // The close button 4 pixels in from the top right.
        EXPECT_EQ(inset->GetCloseButton()->GetArea().right, size - 4);
        EXPECT_EQ(inset->GetCloseButton()->GetArea().top, 4);
    }
}

TEST_F(PipInset, AClickCentresTheViewAtTheObjectIn1024thsOfATile) {
    ASSERT_TRUE(inset->ShowInset(5, false, 0, 0, 1, false, false, ""));
    // A sixteenth of a tile is 64 of the 1024 units, hence the factor below. The click also
    // deselects the person once and closes the inset.
    inset->OnLButtonDown(10, 10, 0);
    // (10.5, 4) tiles = (168, 64) sixteenths.
    EXPECT_EQ(host.centred, std::make_pair(168 * 64, 64 * 64));
    EXPECT_EQ(host.centred.first, 10752);  // 10.5 tiles of 1024
    EXPECT_EQ(host.deselects, 1);
    EXPECT_FALSE(inset->IsInsetShown());
}

TEST_F(PipInset, SnapshotsGoIntoTheAlbumWithTheirCaptionAsDescription) {
    ASSERT_TRUE(inset->ShowInset(5, false, 0, 0, 1, false, true, ""));
    // Braces make this a vector holding the one value 90, the quality the host reports. The
    // snapshot is already taken when ShowInset returns, which is why nothing is pending below.
    ASSERT_EQ(host.snapshotQualities, std::vector<int32_t>{90});
    EXPECT_TRUE(host.descriptions.empty());  // no caption: no description
    EXPECT_FALSE(inset->IsSnapshotPending());
    ASSERT_TRUE(inset->ShowInset(5, false, 0, 0, 1, false, true, "Party!"));
    ASSERT_EQ(host.descriptions.size(), 1u);
    // Page 1 because this is the second snapshot; the first took page 0 without a description. The
    // caption goes to the album only, so the inset's own stays empty.
    EXPECT_EQ(host.descriptions[0], std::make_pair(1, std::string("Party!")));
    EXPECT_EQ(inset->GetCaption(), "");
}

TEST_F(PipInset, TheShownObjectsRemovalAndTheCloseButtonHideIt) {
    ASSERT_TRUE(inset->ShowInset(5, false, 0, 0, 1, false, false, ""));
    inset->ObjectRemoved(9);  // another object
    EXPECT_TRUE(inset->IsInsetShown());
    inset->ObjectRemoved(5);
    EXPECT_FALSE(inset->IsInsetShown());
    // Removal also makes the inset forget the id, beyond merely hiding it.
    EXPECT_EQ(inset->GetObject(), cWinPictureInPicture::kNoObject);
    ASSERT_TRUE(inset->ShowInset(5, false, 0, 0, 1, false, false, ""));
    // The button's click arrives as a command carrying the button's pointer as an integer. The
    // inset has to be shown again before each way of closing, since the previous one hid it.
    inset->OnCommand(cGZWinBtn::kCodeClick, reinterpret_cast<intptr_t>(inset->GetCloseButton()));
    EXPECT_FALSE(inset->IsInsetShown());
    ASSERT_TRUE(inset->ShowInset(5, false, 0, 0, 1, false, false, ""));
    inset->OnKeyDown(27, 0);
    EXPECT_FALSE(inset->IsInsetShown());
}

TEST_F(PipInset, ATimedInsetHidesWhenItsTimeIsUp) {
    ASSERT_TRUE(inset->ShowInset(5, false, 500, 0, 1, false, false, ""));
    Frame();
    EXPECT_TRUE(inset->IsInsetShown());
    // Goes past the 500 given to ShowInset. The frame afterwards is needed before the result is
    // checked, just as the earlier frame shows that the inset survives one while time remains.
    Advance(600);
    Frame();
    EXPECT_FALSE(inset->IsInsetShown());
}

}  // namespace
