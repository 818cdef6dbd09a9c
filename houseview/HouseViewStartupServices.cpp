#include "houseview/HouseViewStartupServices.h"

#include "gamedata/GlobalContext.h"
#include "houseview/PalWrap.h"
#include "world/LotHouseParts.h"

namespace tova {

cHouseViewStartupServices::cHouseViewStartupServices(const std::string& dataRoot)
    : mDataRoot(dataRoot.empty() ? std::string(".") : dataRoot) {
  // The houses price and record their patterns by these catalogues, so a
  // lot's custom patterns are remapped once, as the house reads it.
  SetWorldPatterns(&mScene.Catalogs(), &mScene.Catalogs());
}

PalWrap* cHouseViewStartupServices::LoadPalette(const std::string& path, int32_t) {
  return mDataRoot ? LoadDefaultPalette(path) : nullptr;
}

PaletteFlagBytes cHouseViewStartupServices::PaletteFlags(PalWrap* palette) {
  if (!palette) return {};
  return {palette->GetColourBytes() + 3, 4};
}

void cHouseViewStartupServices::OpenSpriteFile(const std::string&) {
  if (mDataRoot) mScene.OpenSprites(*mDataRoot);
}

HouseViewer* cHouseViewStartupServices::CreateHouseViewer(int32_t width, int32_t height, House&) {
  cLotHouseParts* parts = GetParts();
  if (!mDataRoot || !parts) return nullptr;
  HouseViewer* viewer = mScene.MakeViewer(parts->GetWorld(), parts->GetModule(), width, height);
  if (!viewer) {
    DebugOutput("The house viewer cannot be made.\n");
    return nullptr;
  }
  // The upper level's floorable grid shows until the console turns it off;
  // the game hides it outside build mode.
  viewer->SetLevelGrid(true);
  return viewer;
}

void cHouseViewStartupServices::LoadFloorsAndWalls() {
  if (mDataRoot && !mScene.LoadCatalogs(*mDataRoot))
    DebugOutput("The floor or wallpaper catalogue of " + *mDataRoot + " did not load.\n");
}

cTerrain* cHouseViewStartupServices::CreateTerrain() {
  cLotHouseParts* parts = GetParts();
  return mDataRoot && parts ? mScene.MakeTerrain(parts->GetWorld(), &parts->GetSimulator()) : nullptr;
}

void cHouseViewStartupServices::Release(ContextPart part, GlobalContext& context) {
  switch (part) {
    case ContextPart::kPalette:
      PalWrap::Release(context.palette);
      context.palette = nullptr;
      return;
    // The viewer draws with the terrain, the sprites and the house's world,
    // which the context releases before the viewer's own turn: whichever of
    // them goes first takes the viewer along.
    case ContextPart::kTerrain:
      mScene.ReleaseTerrain();
      context.terrain = nullptr;
      context.houseViewer = nullptr;
      return;
    case ContextPart::kSpriteFile:
      mScene.ReleaseSprites();
      context.houseViewer = nullptr;
      return;
    case ContextPart::kHouse:
    case ContextPart::kHouseViewer:
      mScene.ReleaseViewer();
      context.houseViewer = nullptr;
      break;
    default:
      break;
  }
  cGameStartupServices::Release(part, context);
}

}  // namespace tova
