// The sound engine's view of a real lot in a real house view: a position on
// the lot projects to where the view draws it, at every zoom and rotation,
// the screen point leads back to its tile, and the flagged share reads the
// tiles on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "houseview/HouseViewPeople.h"
#include "houseview/HouseViewer.h"
#include "houseview/LotViewScene.h"
#include "simulation/ObjectModule.h"
#include "sound/LotSoundGameState.h"
#include "sound/cSoundGameProvider.h"
#include "world/HeadlessLot.h"
#include "world/cFixedWorld.h"

namespace {

using namespace tova;

class LotSoundView : public ::testing::Test {
protected:
    void SetUp() override {
        // The build's data root, only read.
        root = std::string(TOVA_BIN_DIR) + "/../data/";
        const std::string file = root + "UserData/Houses/House01.iff";
        people = std::make_unique<HouseViewPeople>(root, 800, 600);
        ASSERT_TRUE(people->IsReady());
        lot = std::make_unique<HeadlessLot>(root);
        std::string error;
        ASSERT_TRUE(lot->Load(file, error)) << error;
        scene = std::make_unique<LotViewScene>();
        ASSERT_TRUE(scene->Open(*lot, file, 800, 600, error)) << error;
        scene->Viewer().SetPeople(people.get());
    }
    void TearDown() override {
        if (scene) scene->Viewer().SetPeople(nullptr);
        scene.reset();
        lot.reset();
        people.reset();
    }

    std::string root;
    std::unique_ptr<HouseViewPeople> people;
    std::unique_ptr<HeadlessLot> lot;
    std::unique_ptr<LotViewScene> scene;
    LotSoundGameState state;
};

TEST_F(LotSoundView, PositionsProjectWhereTheViewDrawsThemAndLeadBackToTheirTile) {
    HouseViewer& view = scene->Viewer();
    const int32_t tiles[][2] = {{13, 13}, {10, 17}, {19, 9}};
    for (int32_t zoom = 1; zoom <= 3; ++zoom)
        for (int32_t rotation = 0; rotation < 4; ++rotation) {
            SCOPED_TRACE("zoom " + std::to_string(zoom) + " rotation " + std::to_string(rotation));
            view.SetZoom(zoom);
            view.SetRotation(rotation);
            view.CenterOn(TileLocation::At(13, 13, 1).GetCenterPoint(), 1);
            EXPECT_EQ(state.Zoom(), zoom);
            EXPECT_EQ(state.ZoomShift(), zoom) << "the tile walk's shift is the zoom";
            int32_t left = -1, top = -1, width = 0, height = 0;
            state.ViewRect(left, top, width, height);
            const platform::Rect shown = people->ViewRect();
            EXPECT_EQ(width, shown.right - shown.left);
            EXPECT_EQ(height, shown.bottom - shown.top);
            EXPECT_GT(width, 0);
            for (const auto& [x, y] : tiles) {
                SCOPED_TRACE("tile " + std::to_string(x) + "," + std::to_string(y));
                const FinePoint centre = TileLocation::At(x, y, 1).GetCenterPoint();
                int32_t drawnX = 0, drawnY = 0;
                view.FineToScreen(view.GetWorld()->WorldToView(TileLocation::At(x, y, 1)).GetCenterPoint(), 1, drawnX,
                                  drawnY);
                int32_t sx = 0, sy = 0;
                state.Project(centre.x, centre.y, 1, sx, sy);
                EXPECT_LE(std::abs(sx - drawnX), 2) << sx << " against " << drawnX;
                EXPECT_LE(std::abs(sy - drawnY), 2) << sy << " against " << drawnY;
                int32_t tx = -1, ty = -1;
                state.TileAt(drawnX, drawnY, 1, tx, ty);
                const TileLocation seen = view.GetWorld()->WorldToView(TileLocation::At(x, y, 1));
                EXPECT_EQ(tx, seen.x) << "the tile as the view shows it";
                EXPECT_EQ(ty, seen.y);
            }
        }
}

// The lot's state, writing down each tile whose flags are read.
class LotSoundRecordingState : public LotSoundGameState {
public:
    uint8_t TileFlags(int32_t tx, int32_t ty, int32_t level) const override {
        read.emplace_back(tx, ty);
        return LotSoundGameState::TileFlags(tx, ty, level);
    }
    mutable std::vector<std::pair<int32_t, int32_t>> read;
};

// The flagged share walks the tiles the view shows: every tile it reads
// lies on the screen, whatever the zoom and the rotation, and a flag set on
// a tile of the lot is read where the view shows that tile.
TEST_F(LotSoundView, TheFlaggedShareWalksTheTilesInView) {
    HouseViewer& view = scene->Viewer();
    cFixedWorld& world = *view.GetWorld();
    LotSoundRecordingState recording;
    cSoundGameProvider::SetGameState(&recording);
    for (int32_t zoom = 1; zoom <= 3; ++zoom)
        for (int32_t rotation = 0; rotation < 4; ++rotation) {
            SCOPED_TRACE("zoom " + std::to_string(zoom) + " rotation " + std::to_string(rotation));
            view.SetZoom(zoom);
            view.SetRotation(rotation);
            view.CenterOn(TileLocation::At(13, 13, 1).GetCenterPoint(), 1);
            recording.read.clear();
            const int32_t share = cSoundGameProvider::GetFlaggedTileShare();
            EXPECT_GE(share, 0);
            EXPECT_LE(share, 100);
            ASSERT_GT(recording.read.size(), 20u);
            const platform::Rect shown = people->ViewRect();
            // Two tiles: the walk steps over the flat grid, and the lot's
            // terrain lifts some of its tiles higher on the screen.
            const int32_t margin = 32 << zoom;
            size_t outside = 0;
            for (const auto& [vx, vy] : recording.read) {
                const FinePoint centre = world.ViewToWorld(TileLocation::At(vx, vy, 1)).GetCenterPoint();
                int32_t sx = 0, sy = 0;
                recording.Project(centre.x, centre.y, 1, sx, sy);
                if (sx < shown.left - margin || sx > shown.right + margin || sy < shown.top - margin ||
                    sy > shown.bottom + margin)
                    ++outside;
            }
            EXPECT_EQ(outside, 0u) << "of " << recording.read.size();
            // And every tile of the lot well inside the view is read.
            const std::set<std::pair<int32_t, int32_t>> visited(recording.read.begin(), recording.read.end());
            const LotBounds bounds = lot->Module().GetWorld()->GetBounds();
            size_t missed = 0, inside = 0;
            for (int32_t x = bounds.minX + 1; x < bounds.maxX; ++x)
                for (int32_t y = bounds.minY + 1; y < bounds.maxY; ++y) {
                    const FinePoint centre = TileLocation::At(x, y, 1).GetCenterPoint();
                    int32_t sx = 0, sy = 0;
                    recording.Project(centre.x, centre.y, 1, sx, sy);
                    // The walk steps over the flat grid from the tile under
                    // the corner, which may lie off the lot's raised ground:
                    // a tile counts where it would stand without its terrain.
                    const float lift = people->AltitudeAt(static_cast<float>(centre.x), static_cast<float>(centre.y));
                    const int32_t flatY = sy + static_cast<int32_t>(lift) * (2 << zoom);
                    const int32_t inset = 16 << zoom;
                    if (sx < shown.left + inset || sx > shown.right - inset || sy < shown.top + inset ||
                        flatY > shown.bottom - inset)
                        continue;
                    ++inside;
                    const TileLocation seen = world.WorldToView(TileLocation::At(x, y, 1));
                    if (!visited.count({seen.x, seen.y})) ++missed;
                }
            EXPECT_GT(inside, 0u);
            EXPECT_EQ(missed, 0u) << "of " << inside;
            // A flag the view sets on the tile in its middle is read there.
            const TileLocation middle = world.WorldToView(TileLocation::At(13, 13, 1));
            const uint8_t before = world.GetTileFlags(middle);
            world.SetTileFlags(middle, static_cast<uint8_t>(before | 4));
            EXPECT_EQ(recording.TileFlags(middle.x, middle.y, 1) & 4, 4);
            if (share == 0) EXPECT_GT(cSoundGameProvider::GetFlaggedTileShare(), 0);
            world.SetTileFlags(middle, before);
        }
    cSoundGameProvider::SetGameState(nullptr);
}

// Through the provider as the event layer reads it: the packed projection
// and a source in the middle of the view heard full and centred.
TEST_F(LotSoundView, TheProviderReadsTheView) {
    HouseViewer& view = scene->Viewer();
    view.SetZoom(3);
    view.SetRotation(0);
    view.CenterOn(TileLocation::At(13, 13, 1).GetCenterPoint(), 1);
    cSoundGameProvider::SetGameState(&state);
    const FinePoint centre = TileLocation::At(13, 13, 1).GetCenterPoint();
    int32_t sx = 0, sy = 0;
    cSoundGameProvider::UnpackScreen(cSoundGameProvider::WorldToScreen(centre.x, centre.y, 1), sx, sy);
    int32_t width = 0, height = 0;
    cSoundGameProvider::GetViewSize(width, height);
    cSoundGameProvider::SetGameState(nullptr);
    EXPECT_LE(std::abs(sx - width / 2), 2);
    EXPECT_GT(sy, height * 30 / 100) << "below the top band";
    EXPECT_LT(sy, height);
}

}  // namespace
