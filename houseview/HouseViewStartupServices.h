// The game's start-up services as far as the house renderer makes them:
// the palette, the sprite files, the house viewer over the house's world,
// the floor and wallpaper catalogues and the terrain. They are made once by
// the start-up load and live with the game context; every lot loaded into
// the house later is drawn by them.
#pragma once

#include <optional>
#include <string>

#include "houseview/LotViewScene.h"
#include "world/GameStartupServices.h"

namespace tova {

class cHouseViewStartupServices : public cGameStartupServices {
 public:
  // Made without a data root the services make no renderer: the tools and
  // tests that load the game data headless draw no lot.
  cHouseViewStartupServices() = default;
  // The renderer from the sprite files and the floor and wallpaper
  // catalogues of `dataRoot` (empty: the working folder).
  explicit cHouseViewStartupServices(const std::string& dataRoot);

  // The game's palette file, system colours kept (one reference, the
  // context's).
  PalWrap* LoadPalette(const std::string& path, int32_t pixelLayout) override;
  // Each flag sits in its colour's 4-byte entry.
  PaletteFlagBytes PaletteFlags(PalWrap* palette) override;
  // The view's sprite files lie beside the sprite file, in the game-data
  // folder.
  void OpenSpriteFile(const std::string& path) override;
  // The viewer of the house's world and objects; none before the house has
  // its parts.
  HouseViewer* CreateHouseViewer(int32_t width, int32_t height, House& house) override;
  void LoadFloorsAndWalls() override;
  // The ground of the house's world, with the time of day from its
  // simulator; the viewer draws it.
  cTerrain* CreateTerrain() override;
  void Release(ContextPart part, GlobalContext& context) override;

  PatternCatalogs& Catalogs() { return mScene.Catalogs(); }
  // What the lots' views are drawn with: the viewer, terrain and
  // catalogues the start-up load made.
  LotViewScene& Scene() { return mScene; }

 private:
  // Set when the services make the renderer.
  std::optional<std::string> mDataRoot;
  LotViewScene mScene;
};

}  // namespace tova
