// The catalogue picture of an object, drawn off-screen from its baked
// sprites: the chair stands centred in the square on its floor shadow, the
// fireplace burns in the graphic its definition names for the catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../simulation/StarterContent.h"
#include "gamedata/ObjectFolder.h"
#include "houseview/BlendTables.h"
#include "houseview/FloorShadowMgr.h"
#include "houseview/ObjectArt.h"
#include "houseview/PalWrap.h"
#include "houseview/SpriteCache.h"
#include "platform/PngFile.h"
#include "shell/ProductIcon.h"
#include "simulation/ObjectDrawing.h"
#include "support/FlameColour.h"
#include "support/GoldenImage.h"
#include "support/ScratchDir.h"
#include "support/StarterGuids.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

using shell::ProductIcon;

// Compiles the baked models and sprites into a scratch folder once per test, then wires the
// caches, the floor shadows and the object art into one drawer that the icon renderer uses.
class ProductIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string sprites = std::string(TOVA_SOURCE_DIR) + "/content/Sprites/";
        const std::string models = std::string(TOVA_SOURCE_DIR) + "/content/Bake/";
        // A failed ASSERT inside the helper returns only from the helper. This wrapper stops SetUp
        // as well, so that no cache is opened on content that was not compiled.
        ASSERT_NO_FATAL_FAILURE(tova_test::CompileStarterContent(
            root, {models + "Chair.bake", models + "Sofa.bake", models + "Fireplace.bake",
                   models + "FireplaceLit.bake", sprites + "floors.sprite",
                   sprites + "balloons.sprite"}));
        folder.Init(root + "/");
        tova::ShadowMaskTable::Init();
        floors = std::make_unique<tova::SpriteCache>(root + "/GameData/floors");
        ASSERT_TRUE(floors->IsOpen());
        floors->BuildFloorShadows(managers);
        icons = std::make_unique<tova::SpriteCache>(root + "/GameData/balloons.iff");
        // Plain pointers for the art; the managers array keeps ownership and has to outlive it.
        tova::FloorShadowMgr* shadows[3] = {managers[0].get(), managers[1].get(), managers[2].get()};
        art = std::make_unique<tova::ObjectArt>(icons.get(), shadows);
        art->Install(drawer);
        tova::BuildBlendTable();
    }

    // The renderer is given this same value as its background, and Drawn compares against it
    // exactly. An object pixel of just this colour would count as ground.
    static uint16_t Ground() {
        return static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, 214, 205, 180));
    }

    // Widens the 565 pixels to three bytes each, row by row, for comparison with the golden file.
    // The vector must hold kSide * kSide pixels, as the width and height are set without looking
    // at its size.
    static platform::Image Picture(const std::vector<uint16_t>& colour) {
        platform::Image image;
        image.width = ProductIcon::kSide;
        image.height = ProductIcon::kSide;
        image.channels = 3;
        for (uint16_t p : colour) {
            uint8_t r, g, b;
            cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, p, r, g, b);
            image.pixels.insert(image.pixels.end(), {r, g, b});
        }
        return image;
    }

    // The box of the pixels that are not the ground: left, top, right, bottom (exclusive).
    static std::vector<int32_t> Drawn(const std::vector<uint16_t>& colour) {
        // The box starts inside out, left at kSide and right at 0. A picture of bare ground leaves
        // it so, and left >= right then means that nothing was drawn. A single pixel at x = 10
        // gives left 10 and right 11, a width of 1.
        int32_t left = ProductIcon::kSide, top = ProductIcon::kSide, right = 0, bottom = 0;
        for (int32_t y = 0; y < ProductIcon::kSide; ++y)
            for (int32_t x = 0; x < ProductIcon::kSide; ++x)
                if (colour[static_cast<size_t>(y * ProductIcon::kSide + x)] != Ground()) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x + 1);
                    bottom = std::max(bottom, y + 1);
                }
        return {left, top, right, bottom};
    }

    tova_test::ScratchDir dir;
    // Initialised from dir, which therefore has to be declared before it.
    std::string root = (dir / "data").string();
    tova::ObjectFolder folder;
    std::unique_ptr<tova::SpriteCache> floors, icons;
    std::unique_ptr<tova::FloorShadowMgr> managers[3];
    std::unique_ptr<tova::ObjectArt> art;
    // The function returns the same number at each call, so a drawing that depends on it comes out
    // alike on each run, as the golden pictures need. Declared last, the drawer is destroyed
    // before the art installed in it.
    ObjectDrawer drawer{[] { return 5000u; }, false};
};

TEST_F(ProductIconTest, TheChairStandsCentredInsideTheSquare) {
    tova::ObjectDefinition* chair = folder.FindByGUID(tova_test::kChair);
    ASSERT_NE(chair, nullptr);
    const std::vector<uint16_t> icon = ProductIcon::RenderObjectIcon(*chair, drawer, Ground());
    ASSERT_EQ(icon.size(), static_cast<size_t>(ProductIcon::kSide * ProductIcon::kSide));
    const std::vector<int32_t> box = Drawn(icon);
    ASSERT_LT(box[0], box[2]) << "the chair was drawn";
    EXPECT_GE(box[0], 0);
    EXPECT_LE(box[2], ProductIcon::kSide);
    // More than 100 square pixels of bounding box rules out a stray speck passing as a chair.
    EXPECT_GT((box[2] - box[0]) * (box[3] - box[1]), 100);
    // Centred to within a few pixels either way.
    EXPECT_LE(std::abs(box[0] - (ProductIcon::kSide - box[2])), 4);
    EXPECT_TRUE(tova_test::MatchesGolden(Picture(icon), "shell/golden/catalog_icon_chair.png"));
}

// The first guid stands for the whole sofa and draws it; the second is one part of the group, and
// its picture must stay bare ground.
TEST_F(ProductIconTest, AMultiTileSofaFitsTheSquareAndItsPartsDrawNothing) {
    tova::ObjectDefinition* sofa = folder.FindByGUID(0x4C3A1074);
    ASSERT_NE(sofa, nullptr);
    const std::vector<uint16_t> icon = ProductIcon::RenderObjectIcon(*sofa, drawer, Ground());
    const std::vector<int32_t> box = Drawn(icon);
    ASSERT_LT(box[0], box[2]) << "the sofa was drawn";
    EXPECT_TRUE(tova_test::MatchesGolden(Picture(icon), "shell/golden/catalog_icon_sofa.png"));
    tova::ObjectDefinition* part = folder.FindByGUID(0x4C3A1078);
    ASSERT_NE(part, nullptr);
    const std::vector<int32_t> none = Drawn(ProductIcon::RenderObjectIcon(*part, drawer, Ground()));
    EXPECT_GE(none[0], none[2]) << "a part of a group draws nothing";
}

// The fireplace's definition names its burning graphic for the catalogue:
// the picture shows the flames, which the cold graphic has none of.
TEST_F(ProductIconTest, TheFireplaceIsPicturedByItsThumbnailGraphicBurning) {
    tova::ObjectDefinition* fireplace = folder.FindByGUID(0x4C3A10BA);
    ASSERT_NE(fireplace, nullptr);
    const std::vector<uint16_t> icon = ProductIcon::RenderObjectIcon(*fireplace, drawer, Ground());
    // Counting flame pixels checks the choice of graphic separately from the golden file, so a
    // golden picture stored without the fire would not hide the mistake.
    int32_t flame = 0;
    for (uint16_t p : icon) {
        uint8_t r, g, b;
        cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, p, r, g, b);
        if (tova_test::IsFlameColour(r, g, b)) ++flame;
    }
    EXPECT_GE(flame, 10) << "the catalogue picture shows the fire burning";
    EXPECT_TRUE(tova_test::MatchesGolden(Picture(icon), "shell/golden/catalog_icon_fireplace.png"));
}

// A width above 45 is halved first, even where a smaller cut would do: 46x30 becomes 23x15. What
// is still too large is scaled by its longer side, so 30x120 becomes 11x45. Fractions are dropped,
// but a side does not fall below 1 unless the input is empty or negative, which gives 0x0. The two
// billion case would overflow if a side were multiplied by 45 in 32 bits.
TEST(ProductIconFit, StoredPicturesAreHalvedWhenWideAndScaledUntilTheyFit) {
    using Size = ProductIcon::Size;
    struct Case {
        Size in, out, origin;
    };
    const Case cases[] = {
        {{45, 45}, {45, 45}, {0, 0}},
        {{20, 10}, {20, 10}, {12, 17}},
        {{46, 30}, {23, 15}, {11, 15}},
        {{74, 37}, {37, 18}, {4, 13}},
        {{90, 90}, {45, 45}, {0, 0}},
        {{200, 40}, {45, 9}, {0, 18}},     // halved to 100 wide, still too wide
        {{30, 120}, {11, 45}, {17, 0}},    // narrow but too tall
        {{1000, 1}, {45, 1}, {0, 22}},     // never thinner than a pixel
        {{0, 10}, {0, 0}, {22, 22}},
        {{-5, 10}, {0, 0}, {22, 22}},
        {{2000000000, 2000000000}, {45, 45}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProductIcon::FitPicture(c.in), c.out) << c.in.width << "x" << c.in.height;
        // Takes the stored size, not the fitted one, and centres the result of fitting: 46x30 fits
        // as 23x15, and (45 - 23) / 2 = 11, (45 - 15) / 2 = 15. An empty picture lands in the
        // middle, at 22, 22.
        EXPECT_EQ(ProductIcon::CentredOrigin(c.in), c.origin) << c.in.width << "x" << c.in.height;
    }
}

}  // namespace
