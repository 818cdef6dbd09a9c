/*
 * Checks where ShellWorldPrices takes its answers from: the pattern prices it is built on, or a
 * wall price callback set later. Without the callback every price comes from the patterns; with
 * it, walls change source and floors stay.
 */
#include <gtest/gtest.h>

#include "shell/ShellWorldPrices.h"

namespace {

// Each method answers from its own range, so a result names its source: 103 can only be wallpaper
// pattern 3.
class FixedPatternPrices : public iWorldPrices {
public:
    int32_t WallPrice(int32_t) const override { return 7; }
    int32_t WallpaperPrice(int32_t pattern) const override { return 100 + pattern; }
    int32_t FloorPrice(int32_t pattern) const override { return 200 + pattern; }
    int32_t PoolTilePrice() const override { return 9; }
};

TEST(ShellWorldPrices, WithoutTheGamesTableEveryPriceIsThePatterns) {
    FixedPatternPrices patterns;
    shell::ShellWorldPrices prices(patterns);
    EXPECT_EQ(prices.WallPrice(1), 7);
    EXPECT_EQ(prices.WallpaperPrice(3), 103);
    EXPECT_EQ(prices.FloorPrice(4), 204);
    EXPECT_EQ(prices.PoolTilePrice(), 9);
}

TEST(ShellWorldPrices, WallsCostTheirStylesPriceAndAFreshWallAPlainOnes) {
    FixedPatternPrices patterns;
    shell::ShellWorldPrices prices(patterns);
    std::vector<int32_t> asked;
    prices.SetWallPrices([&asked](int32_t style) {
        asked.push_back(style);
        return style * 10;
    });
    // Style 255 is looked up as style 1 and costs 10, while 256 and -1 cost 0 without a lookup.
    struct Case {
        int32_t style, price;
    } cases[] = {{1, 10}, {2, 20}, {14, 140}, {255, 10}, {256, 0}, {-1, 0}};
    for (const Case& c : cases) EXPECT_EQ(prices.WallPrice(c.style), c.price) << c.style;
    // Styles outside a wall cell's byte never reach the table.
    EXPECT_EQ(asked, (std::vector<int32_t>{1, 2, 14, 1}));
    // Floors and wallpapers still come from the patterns.
    EXPECT_EQ(prices.FloorPrice(1), 201);
}

}  // namespace
