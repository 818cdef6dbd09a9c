#include "shell/ShellWorldPrices.h"

namespace shell {

int32_t ShellWorldPrices::WallPrice(int32_t style) const {
    if (!mWallPrices) return mPatterns.WallPrice(style);
    if (style < 0 || style > kFreshWall) return 0;
    return mWallPrices(style == kFreshWall ? kPlainWall : style);
}

}  // namespace shell
