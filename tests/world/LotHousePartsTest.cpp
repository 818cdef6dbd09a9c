// The house's parts over the real world and object module: moving the lot
// moves its objects with the layers.
#include <gtest/gtest.h>

#include <memory>

#include "gamedata/CommandIds.h"
#include "gamedata/ObjectFolder.h"
#include "simulation/StarterContent.h"
#include "support/ScratchDir.h"
#include "world/LotHouseParts.h"

namespace {

using namespace tova;

// The starter content's catalogue, the parts of a 16-tile lot over it, and
// a chair placed on tile (5, 5).
class LotHouseParts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(tova_test::CompileStarterContent((dir / "data").string()));
        folder.Init((dir / "data").string() + "/");
        parts = std::make_unique<cLotHouseParts>(16, &folder);
        id = parts->GetModule().CreateObject(folder.FindByGUID(0x4C3A1001));
        ASSERT_NE(id, 0);
        chair = parts->GetModule().GetObjectById(id);
        chair->Place(TileLocation::At(5, 5, 1).GetCenterPoint(), 1, nullptr, 0);
        ASSERT_TRUE(chair->IsOnLot());
    }

    tova_test::ScratchDir dir;
    ObjectFolder folder;
    std::unique_ptr<cLotHouseParts> parts;
    int16_t id = 0;
    cXObject* chair = nullptr;
};

TEST_F(LotHouseParts, ShiftingTheWorldMovesTheObjects) {
    // Two tiles along x, one back along y.
    EXPECT_EQ(parts->GetWorld().DoCommand(kCmdShiftWorld, (static_cast<intptr_t>(0xFF) << 16) | 0x02), 1);
    EXPECT_EQ(chair->GetTile(), TileLocation::At(7, 4, 1));
    EXPECT_EQ(parts->World().GetObjectIdAt(TileLocation::At(7, 4, 1)), id);
    EXPECT_EQ(parts->World().GetObjectIdAt(TileLocation::At(5, 5, 1)), 0);
}

// The world's new rooms of a level reach the objects as a relevel: each
// takes the room of its tile, and an object left on no level stands on the
// ground floor again.
TEST_F(LotHouseParts, NewRoomsOfALevelRelevelItsObjects) {
    chair->SetLevel(0);
    parts->Objects().Rescore(0);
    EXPECT_EQ(chair->GetLevel(), 1);
    EXPECT_EQ(chair->GetTile(), TileLocation::At(5, 5, 1));
}

}  // namespace
