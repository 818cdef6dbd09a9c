#include "shell/HouseViewerLotView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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

}  // namespace
