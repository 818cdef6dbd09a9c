#include "shell/HouseViewerLotView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "houseview/LotViewScene.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/people/cXPerson.h"
#include "tests/houseview/HouseViewPeopleLot.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/HeadlessLot.h"
#include "world/LotHouseParts.h"

namespace {

std::string LotViewDataRoot() { return std::string(TOVA_BIN_DIR) + "/../data"; }

TEST(HouseViewerLotView, WithoutAWorldOrASizeThereIsNoViewAndAReason) {
    std::string error;
    shell::HouseViewerLotView::Source source;
    source.width = 800;
    source.height = 600;
    EXPECT_EQ(shell::HouseViewerLotView::Create(source, error), nullptr);
    EXPECT_EQ(error, "no lot is loaded");

    tova::HeadlessLot lot(LotViewDataRoot());
    const std::string file = LotViewDataRoot() + "/UserData/Houses/House01.iff";
    ASSERT_TRUE(lot.Load(file, error)) << error;
    source.world = &lot.Parts().GetWorld();
    source.module = &lot.Module();
    source.width = 0;
    error.clear();
    EXPECT_EQ(shell::HouseViewerLotView::Create(source, error), nullptr);
    EXPECT_EQ(error, "the view has no size");
}

// The view of lot 1 draws into the main view's buffer, keeps the frame as
// its picture, and maps tiles to the screen and back.
TEST(HouseViewerLotView, DrawsTheLotIntoTheTargetAndFindsItsTiles) {
    tova::HeadlessLot lot(LotViewDataRoot());
    const std::string file = LotViewDataRoot() + "/UserData/Houses/House01.iff";
    std::string error;
    ASSERT_TRUE(lot.Load(file, error)) << error;
    shell::HouseViewerLotView::Source source{LotViewDataRoot(), file, &lot.Parts().GetWorld(), &lot.Module(), 320, 240};
    std::unique_ptr<shell::HouseViewerLotView> view = shell::HouseViewerLotView::Create(source, error);
    ASSERT_NE(view, nullptr) << error;
    EXPECT_EQ(view->Picture(), nullptr) << "no frame yet";

    cGZBuffer target;
    ASSERT_TRUE(target.Init(320, 240, cGZBuffer::GetScreenFormat(), 16, nullptr, 0, 0));
    target.Clear(0);
    view->DrawFrame(target);
    ASSERT_NE(view->Picture(), nullptr);
    ASSERT_TRUE(target.Lock(64));
    std::set<uint16_t> colours;
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x) colours.insert(target.GetBits()[y * (target.GetPitch() / 2) + x]);
    target.Unlock(64);
    EXPECT_GT(colours.size(), 8u) << "the lot's ground, floors and walls, not one fill";

    ScreenRect box;
    const int32_t size = lot.Parts().GetWorld().GetSize();
    EXPECT_FALSE(view->GetTileScreenRect(TileLocation::At(size, 2, 1), box));
    view->CenterOnTile({size / 2, size / 2, 1});
    ASSERT_TRUE(view->GetTileScreenRect(TileLocation::At(size / 2, size / 2, 1), box));
    const std::optional<shell::iLotView::Tile> under =
        view->ScreenToTile((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    ASSERT_TRUE(under.has_value());
    EXPECT_EQ(under->x, size / 2);
    EXPECT_EQ(under->y, size / 2);
    EXPECT_FALSE(view->ScreenToTile(-5000, -5000).has_value());
}

// The renderer as the start-up load makes it, step by step, over a lot's
// world.
void MakeStartupScene(tova::LotViewScene& scene, tova::HeadlessLot& lot, int32_t width, int32_t height) {
    scene.OpenSprites(LotViewDataRoot());
    ASSERT_NE(scene.MakeViewer(lot.Parts().GetWorld(), lot.Module(), width, height), nullptr);
    ASSERT_TRUE(scene.LoadCatalogs(LotViewDataRoot()));
    ASSERT_NE(scene.MakeTerrain(lot.Parts().GetWorld(), &lot.Simulator()), nullptr);
}

// A lot's view over the start-up's renderer draws with its viewer at the
// view's size; a renderer made over another world is refused.
TEST(HouseViewerLotView, TheStartupsViewerDrawsTheLot) {
    const std::string file = LotViewDataRoot() + "/UserData/Houses/House01.iff";
    tova::HeadlessLot lot(LotViewDataRoot()), other(LotViewDataRoot());
    std::string error;
    ASSERT_TRUE(lot.Load(file, error)) << error;
    ASSERT_TRUE(other.Load(file, error)) << error;
    tova::LotViewScene startup;
    ASSERT_NO_FATAL_FAILURE(MakeStartupScene(startup, lot, 800, 600));

    shell::HouseViewerLotView::Source source{LotViewDataRoot(), file, &other.Parts().GetWorld(), &other.Module(),
                                             320, 240};
    source.startup = &startup;
    EXPECT_EQ(shell::HouseViewerLotView::Create(source, error), nullptr);
    EXPECT_EQ(error, "the start-up's view draws another world");

    source.world = &lot.Parts().GetWorld();
    source.module = &lot.Module();
    std::unique_ptr<shell::HouseViewerLotView> view = shell::HouseViewerLotView::Create(source, error);
    ASSERT_NE(view, nullptr) << error;
    EXPECT_EQ(&view->Viewer(), &startup.Viewer());
    EXPECT_EQ(view->GetToolViewer(), &startup.Viewer());
    EXPECT_EQ(startup.Viewer().Width(), 320);
    EXPECT_EQ(startup.Viewer().Height(), 240);
    cGZBuffer target;
    ASSERT_TRUE(target.Init(320, 240, cGZBuffer::GetScreenFormat(), 16, nullptr, 0, 0));
    view->DrawFrame(target);
    ASSERT_NE(view->Picture(), nullptr);
    const std::vector<uint16_t>& drawn = startup.Viewer().Picture();
    EXPECT_GT(std::set<uint16_t>(drawn.begin(), drawn.end()).size(), 8u);
    // The viewer outlives the lot's view.
    view.reset();
    EXPECT_TRUE(startup.HasViewer());
}

// The upper level's floorable grid shows while the control panel is in
// build mode, and the view is as without the grid otherwise.
TEST(HouseViewerLotView, TheFloorableGridShowsInBuildModeOnly) {
    const std::string file = LotViewDataRoot() + "/UserData/Houses/House01.iff";
    tova::HeadlessLot lot(LotViewDataRoot());
    std::string error;
    ASSERT_TRUE(lot.Load(file, error)) << error;
    cFixedWorld& world = lot.Parts().GetWorld();
    // A block of buildable cells without a floor on the upper level.
    for (int32_t y = 4; y <= 7; ++y)
        for (int32_t x = 4; x <= 8; ++x) {
            const TileLocation cell = TileLocation::At(x, y, 2);
            ASSERT_EQ(world.GetFloor(cell), 0);
            world.SetTileFlags(cell, static_cast<uint8_t>(world.GetTileFlags(cell) | 0x01));
        }
    bool building = true;
    shell::HouseViewerLotView::Source source{LotViewDataRoot(), file, &world, &lot.Module(), 800, 600};
    source.buildMode = [&building] { return building; };
    std::unique_ptr<shell::HouseViewerLotView> view = shell::HouseViewerLotView::Create(source, error);
    ASSERT_NE(view, nullptr) << error;
    tova::HouseViewer& viewer = view->Viewer();
    viewer.SetLevel(2);
    viewer.CenterOn(tova::FinePoint{6 * 16, 6 * 16}, 2);
    const auto frame = [&viewer] {
        viewer.InvalidateAll();
        viewer.Draw();
        return viewer.Picture();
    };
    const std::vector<uint16_t> plain = frame();
    viewer.SetLevelGrid(true);
    const std::vector<uint16_t> grid = frame();
    EXPECT_FALSE(grid == plain) << "build mode shows the grid";
    building = false;
    EXPECT_TRUE(frame() == plain) << "other modes hide it";
    building = true;
    EXPECT_TRUE(frame() == grid);
}

// A buffer's pixels, row after row without the pitch.
std::vector<uint16_t> LotViewPixels(cGZBuffer& buffer) {
    std::vector<uint16_t> out;
    if (!buffer.Lock(64)) return out;
    for (int32_t y = 0; y < buffer.Height(); ++y) {
        const uint16_t* row = buffer.GetBits() + static_cast<ptrdiff_t>(y) * (buffer.GetPitch() / 2);
        out.insert(out.end(), row, row + buffer.Width());
    }
    buffer.Unlock(64);
    return out;
}

using LotViewPeople = tova_test::HouseViewPeopleLot;

// The frames' own millisecond clock, which the arrow over the selected
// person's head spins by: two views drawn a few milliseconds apart on the
// wall clock would show it at two angles.
uint32_t gLotViewNow = 0;

// The view takes again only where the viewer's picture changed: each frame
// of people walking, posing, lit by another hour, changing their look and
// their selection is the viewer's whole picture and a frame a fresh view
// draws from nothing, and the rectangles it gives bring the screen to it.
TEST_F(LotViewPeople, EachFrameIsTheViewersWholePictureAndItsChangesBringTheScreenToIt) {
    ASSERT_NO_FATAL_FAILURE(Open(13, 13));
    std::string error;
    tova::cXPerson* second = lot->AddPerson(18, 13, 1, error);
    ASSERT_NE(second, nullptr) << error;
    tova::cXPerson* third = lot->AddPerson(13, 19, 1, error);
    ASSERT_NE(third, nullptr) << error;
    // The fixture's views leave the people to this one.
    scene.reset();
    fresh.reset();
    const std::string file = *root + "UserData/Houses/House01.iff";
    shell::HouseViewerLotView::Source source{*root, file, &lot->Parts().GetWorld(), &lot->Module(), 800, 600};
    source.people = people.get();
    std::unique_ptr<shell::HouseViewerLotView> view = shell::HouseViewerLotView::Create(source, error);
    ASSERT_NE(view, nullptr) << error;
    std::unique_ptr<shell::HouseViewerLotView> fresh = shell::HouseViewerLotView::Create(source, error);
    ASSERT_NE(fresh, nullptr) << error;
    tova::HouseViewer& viewer = view->Viewer();
    tova::HouseViewer& freshViewer = fresh->Viewer();
    gLotViewNow = 0;
    viewer.SetHeadArrowClock([] { return gLotViewNow; });
    freshViewer.SetHeadArrowClock([] { return gLotViewNow; });
    viewer.SetZoom(2);
    viewer.CenterOn(person->GetPosition(), 1);
    freshViewer.SetZoom(2);
    cGZBuffer screen, whole, picture, fromNothing;
    for (cGZBuffer* buffer : {&screen, &whole, &picture, &fromNothing})
        ASSERT_TRUE(buffer->Init(800, 600, cGZBuffer::GetScreenFormat(), 16, nullptr, 0, 0));
    view->DrawFrame(screen);
    for (tova::cXPerson* walker : {person, second, third}) {
        const tova::FinePoint start = walker->GetPosition();
        walker->PathPoints() = {{start.x + 32, start.y}, {start.x + 32, start.y + 32}};
        walker->Animator().StartFollow();
    }
    int64_t narrowFrames = 0;
    const std::vector<uint16_t> first = viewer.Picture();
    for (int32_t i = 0; i < 14; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // Walking moves and poses them every frame; then the other changes
        // a player meets, one at a time.
        for (int32_t t = 0; t < 3; ++t) lot->Tick();
        if (i == 3) lot->Module().SetSelectedPerson(third);
        if (i == 5) lot->Simulator().SetHour(23);
        if (i == 7) second->Animator().AddExtraDressing("hat", "");
        if (i == 9) lot->Module().SetSelectedPerson(nullptr);
        if (i == 11) lot->Simulator().SetHour(12);
        gLotViewNow += 170;
        std::vector<cRZRect> changed;
        ASSERT_TRUE(view->MakePicture(changed));
        view->BlitPicture(screen, changed);
        if (view->LastCopiedPixels() < 800 * 600) ++narrowFrames;
        ASSERT_TRUE(whole.Lock(64));
        shell::HouseViewerLotView::CopyPixels(viewer.Picture().data(), 800, 600, whole);
        whole.Unlock(64);
        const std::vector<uint16_t> expected = LotViewPixels(whole);
        view->BlitPicture(picture, {cRZRect{0, 0, 800, 600}});
        ASSERT_TRUE(LotViewPixels(picture) == expected) << "the view's picture";
        ASSERT_TRUE(LotViewPixels(screen) == expected) << "the screen";
        // The fresh view shows what the lot view shows, drawn whole.
        freshViewer.SetScroll(viewer.ScrollX(), viewer.ScrollY(), true);
        freshViewer.InvalidateAll();
        fresh->DrawFrame(fromNothing);
        ASSERT_TRUE(LotViewPixels(fromNothing) == LotViewPixels(screen)) << "a frame drawn from nothing";
    }
    EXPECT_FALSE(viewer.Picture() == first) << "the people walked";
    EXPECT_GT(narrowFrames, 7) << "most frames took again only what changed";
}

}  // namespace
