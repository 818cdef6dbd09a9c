/*
 * Chooses between the build catalogue's prices and those of the pattern catalogues, by whether a
 * price function has been set.
 */
#include "shell/ShellWorldPrices.h"

#include "shell/Catalog.h"

namespace shell {

int32_t ShellWorldPrices::WallPrice(int32_t style) const {
    if (!mWallPrices) return mPatterns.WallPrice(style);
    // Only styles 0 to 255 reach the price function.
    if (style < 0 || style > kFreshWall) return 0;
    return mWallPrices(style == kFreshWall ? kPlainWall : style);
}

void ShellWorldPrices::UseCatalog(std::function<const Catalog*()> catalog) {
    SetWallPrices([catalog](int32_t style) {
        // Asked at every price, so a catalogue that appears or goes later counts at once.
        const Catalog* c = catalog();
        return c != nullptr ? c->GetToolPrice(style) : 0;
    });
    SetPoolTilePrice([catalog] {
        const Catalog* c = catalog();
        return c != nullptr ? c->GetPoolTilePrice() : 0;
    });
}

}  // namespace shell
