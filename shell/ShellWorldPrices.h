// The build tools' prices as the game's world asks them: floors and
// wallpapers from the pattern catalogues, walls by style from the build
// catalogue's price table (a plain wall just drawn, style 255, costs what
// a plain wall does) and a pool tile what the catalogue's pool entry asks.
// Until the game hands the catalogue's prices in, walls and pool tiles cost
// what the pattern catalogues say.
#pragma once

#include <cstdint>
#include <functional>

#include "world/WorldServices.h"

namespace shell {

class Catalog;

class ShellWorldPrices : public iWorldPrices {
public:
    static constexpr int32_t kPlainWall = 1;
    static constexpr int32_t kFreshWall = 255;
    // A style's price, or 0 for one without.
    using WallPrices = std::function<int32_t(int32_t style)>;

    explicit ShellWorldPrices(const iWorldPrices& patterns) : mPatterns(patterns) {}

    void SetWallPrices(WallPrices prices) { mWallPrices = std::move(prices); }
    void SetPoolTilePrice(std::function<int32_t()> price) { mPoolTilePrice = std::move(price); }
    // Walls and pool tiles at the prices of the build catalogue `catalog`
    // gives when asked (nothing: they cost nothing): the game's, and the
    // content compiler's when it values a starter house, so a house is worth
    // the same before and after the game first saves it.
    void UseCatalog(std::function<const Catalog*()> catalog);

    int32_t WallPrice(int32_t style) const override;
    int32_t WallpaperPrice(int32_t pattern) const override { return mPatterns.WallpaperPrice(pattern); }
    int32_t FloorPrice(int32_t pattern) const override { return mPatterns.FloorPrice(pattern); }
    int32_t PoolTilePrice() const override { return mPoolTilePrice ? mPoolTilePrice() : mPatterns.PoolTilePrice(); }

private:
    const iWorldPrices& mPatterns;
    WallPrices mWallPrices;
    std::function<int32_t()> mPoolTilePrice;
};

}  // namespace shell
