#include "shell/BuildScriptPrints.h"

#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "shell/cTovaApp.h"
#include "world/LotWorld.h"
#include "world/cFixedWorld.h"

namespace shell {

namespace {

cFixedWorld* LotFixedWorld(cTovaApp& app) {
    tova::GlobalContext* context = app.Context();
    if (context == nullptr || context->house == nullptr || !context->house->HasWorld()) return nullptr;
    auto* lot = dynamic_cast<cLotWorld*>(&context->house->World());
    return lot != nullptr ? &lot->World() : nullptr;
}

int32_t CountWallPieces(const cFixedWorld& world) {
    int32_t pieces = 0;
    for (int32_t level = 1; level <= 2; ++level)
        for (int32_t x = 0; x < world.GetSize(); ++x)
            for (int32_t y = 0; y < world.GetSize(); ++y) {
                // A side wall is marked in both tiles it parts: counted
                // where it is side 1 or 2.
                const int32_t flags = world.GetWallInfo(tova::TileLocation::At(x, y, level)).flags;
                pieces += ((flags & kWallSide1) != 0) + ((flags & kWallSide2) != 0) + ((flags & kWallDiagonals) != 0);
            }
    return pieces;
}

int32_t CountPoolTiles(const cFixedWorld& world) {
    int32_t tiles = 0;
    for (int32_t x = 0; x < world.GetSize(); ++x)
        for (int32_t y = 0; y < world.GetSize(); ++y) tiles += world.HasPool(tova::TileLocation::At(x, y, 1));
    return tiles;
}

}  // namespace

std::string BuildScriptPrint(cTovaApp& app, const std::string& name) {
    if (name != "walls" && name != "pool") return "";
    const cFixedWorld* world = LotFixedWorld(app);
    if (world == nullptr) return "";
    return std::to_string(name == "walls" ? CountWallPieces(*world) : CountPoolTiles(*world));
}

}  // namespace shell
