// The action icons of queued actions on objects: the person table's lot
// draws the target's catalogue icon with the catalogue's object art, once,
// on the key colour, and the main view's icons show the cell.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../simulation/StarterContent.h"
#include "../ui/WinTestHarness.h"
#include "gamedata/ObjectFolder.h"
#include "neighborhood/LotPersonLot.h"
#include "shell/ProductPictures.h"
#include "support/GoldenImage.h"
#include "support/ScratchDir.h"
#include "support/StarterGuids.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

class LotPersonLotIcons : public tova_test::WinTest {
protected:
    void SetUp() override {
        tova_test::WinTest::SetUp();
        const std::string sprites = std::string(TOVA_SOURCE_DIR) + "/content/Sprites/";
        const std::string models = std::string(TOVA_SOURCE_DIR) + "/content/Bake/";
        ASSERT_NO_FATAL_FAILURE(tova_test::CompileStarterContent(
            root, {models + "Chair.bake", sprites + "floors.sprite", sprites + "balloons.sprite"}));
        catalogue.Init(root + "/");
        ASSERT_NE(catalogue.FindByGUID(tova_test::kChair), nullptr);
        pictures = std::make_unique<shell::ProductPictures>(root);
        lot = std::make_unique<cLotPersonLot>([] { return nullptr; }, catalogue);
    }
    void TearDown() override {
        lot.reset();
        pictures.reset();
        tova_test::WinTest::TearDown();
    }
    // Pixels of the icon that are neither the key colour nor out of it.
    static int32_t DrawnPixels(cGZBuffer& b, uint16_t& corner) {
        int32_t n = 0;
        const uint16_t key = static_cast<uint16_t>(b.MakeColor(255, 0, 255));
        EXPECT_TRUE(b.Lock(cGZBuffer::kLockPixelAccess));
        corner = b.GetBits()[0];
        for (int32_t y = 0; y < b.Height(); ++y)
            for (int32_t x = 0; x < b.Width(); ++x) n += b.GetBits()[y * (b.GetPitch() / 2) + x] != key;
        b.Unlock(cGZBuffer::kLockPixelAccess);
        return n;
    }

    tova_test::ScratchDir dir;
    std::string root = (dir / "data").string();
    tova::ObjectFolder catalogue;
    std::unique_ptr<shell::ProductPictures> pictures;
    std::unique_ptr<cLotPersonLot> lot;
};

TEST_F(LotPersonLotIcons, TheChairsIconIsDrawnOnceOnTheKeyColour) {
    // Without the art there is no icon, and none is remembered.
    EXPECT_EQ(lot->CatalogueIcon(static_cast<int32_t>(tova_test::kChair)), nullptr);
    lot->SetIconArt([this]() -> tova::iSampleArt* { return pictures.get(); });

    cGZBuffer* icon = lot->CatalogueIcon(static_cast<int32_t>(tova_test::kChair));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Width(), cLotPersonLot::kIconSize);
    EXPECT_EQ(icon->Height(), cLotPersonLot::kIconSize);
    uint16_t corner = 0;
    const int32_t drawn = DrawnPixels(*icon, corner);
    EXPECT_EQ(corner, static_cast<uint16_t>(icon->MakeColor(255, 0, 255))) << "the backing shows around the chair";
    EXPECT_GT(drawn, 45 * 45 / 20) << "the chair covers part of the cell";
    EXPECT_LT(drawn, 45 * 45) << "and leaves some of it";
    EXPECT_TRUE(tova_test::MatchesGolden(platform::ImageFromSurface(*icon->GetSurface()->Surface()),
                                         "shell/golden/action_icon_chair.png"));

    // The second ask is the same picture, not a new drawing.
    cGZBuffer* again = lot->CatalogueIcon(static_cast<int32_t>(tova_test::kChair));
    EXPECT_EQ(again, icon);
    again->Release();
    icon->Release();

    // A GUID the catalogue does not hold has no icon.
    EXPECT_EQ(lot->CatalogueIcon(0x12345678), nullptr);
    EXPECT_EQ(lot->CatalogueIcon(0), nullptr);
}

}  // namespace
