#include "shell/BuildScriptPrints.h"

#include <cstdio>

#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "shell/CPState.h"
#include "shell/Catalog.h"
#include "shell/Product.h"
#include "shell/cTovaApp.h"
#include "shell/cTovaSubPanels.h"
#include "windows/cWinArch.h"
#include "windows/cWinRoofPanel.h"
#include "ui/controls/cGZWinBtn.h"
#include "world/LotWorld.h"
#include "world/cFixedWorld.h"

namespace shell {

namespace {

// A tile's grass value once a change of the ground took it away.
constexpr int8_t kNoGrass = -128;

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

// The ground's shape as one number (FNV-1a 64 over every tile's four
// corner heights) and the tiles whose grass a change of it took away.
std::string DescribeGround(cFixedWorld& world) {
    uint64_t hash = 0xCBF29CE484222325ull;
    int32_t bare = 0;
    for (int32_t x = 0; x < world.GetSize(); ++x)
        for (int32_t y = 0; y < world.GetSize(); ++y) {
            for (const uint8_t corner : world.Altitude().At(x, y).corner) hash = (hash ^ corner) * 0x100000001B3ull;
            bare += world.Grass().At(x, y) == kNoGrass;
        }
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(text) + " " + std::to_string(bare);
}

// The build panel's items on its current page, in the order shown: each
// one's name (its tool tip), the price the panel holds for it and, for a
// wallpaper or a floor, the pattern it lays.
std::string DescribePageItems(cTovaApp& app) {
    windows::cWinArch* arch = app.SubPanels() ? app.SubPanels()->GetPanels().GetArch() : nullptr;
    Catalog* catalog = app.State() != nullptr ? app.State()->GetCatalog() : nullptr;
    if (arch == nullptr) return "";
    std::string items;
    // The roof tool's items are the textures of its page, named by their tips.
    if (const windows::cWinRoofPanel* roof = arch->GetRoofPanel(); roof != nullptr && roof->IsVisibleUpward()) {
        for (int32_t i = 0; i < roof->GetTextureCount(); ++i) {
            const cGZWinBtn* button = roof->GetTextureButton(i);
            if (button == nullptr || !button->IsVisibleUpward()) continue;
            if (!items.empty()) items += ", ";
            items += "\"" + std::string(button->GetToolTipText()) + "\" roof " + roof->GetTextureName(i);
        }
        return items.empty() ? "none" : items;
    }
    for (const windows::ArchItem& item : arch->GetPageItems()) {
        if (!items.empty()) items += ", ";
        items += "\"" + item.name + "\" " + std::to_string(item.price);
        const Product* product = catalog != nullptr ? catalog->GetProduct(item.id) : nullptr;
        if (product != nullptr && product->GetKind() == Product::kWallpaper)
            items += " wallpaper " + std::to_string(product->GetWallpaper());
        else if (product != nullptr && product->GetKind() == Product::kFloor)
            items += " floor " + std::to_string(product->GetFloor());
    }
    return items.empty() ? "none" : items;
}

}  // namespace

std::string BuildScriptPrint(cTovaApp& app, const std::string& name) {
    if (name == "builditems") return DescribePageItems(app);
    if (name != "walls" && name != "pool" && name != "ground") return "";
    cFixedWorld* world = LotFixedWorld(app);
    if (world == nullptr) return "";
    if (name == "ground") return DescribeGround(*world);
    return std::to_string(name == "walls" ? CountWallPieces(*world) : CountPoolTiles(*world));
}

}  // namespace shell
