// The ground of the lot (level 1 outside floors): cTerrain owns the current
// terrain renderer, the grid overlay and the storey rows' map-tile renderer,
// and takes the terrain commands. It asks the house view for a full redraw
// through its redraw-wanted switch, and tells everyone that the ground's
// picture changed by broadcasting command 131.
#pragma once

#include <cstdint>
#include <memory>

#include "gamedata/Commander.h"
#include "houseview/TerrainRenderer.h"

namespace tova {

class cOverlayRenderer;
class cMapTileSwatch;
class iLotSimulator;

class cTerrain : public Commander {
 public:
  // Command numbers of the terrain besides the broadcast ones.
  enum : int32_t {
    kCmdInstallGouraud = 154,
    kCmdInstallColorSwatch = 155,
    kCmdInstallLines23 = 156,
    kCmdInstallLines43 = 157,
    kCmdToggleTiles = 187,
    kCmdToggleGrid = 188,
    kCmdSetHour = 221,
    kCmdToggleSteepness = 800,
    kCmdElevation = 1010,
    kCmdAzimuth = 1011,
    kCmdGradientSize = 1013,
    kCmdBend = 10000,
    kCmdDither1Up = 10001,
    kCmdDither1Down = 10002,
    kCmdDither3Up = 10003,
    kCmdDither3Down = 10004,
    kCmdNoiseUp = 10005,
    kCmdMoreColors = 10006,
    kCmdFewerColors = 10007,
    kCmdDumpSwatch = 10008,
    kCmdNoiseDown = 10009,
    kCmdToggleSmallGrass = 10010,
  };

  // The simulator gives the time of day (its global kSimGlobalTimeOfDay);
  // none keeps hour 0.
  explicit cTerrain(cFixedWorld* world, iLotSimulator* simulator = nullptr);
  ~cTerrain() override;

  int16_t DoCommand(int32_t command, intptr_t argument) override;

  // Draws one ground tile (world tile x, y) with its screen centre and
  // corner heights; the rectangle it covered.
  DrawnRect DrawTile(const SpriteDrawInfo& info, int32_t x, int32_t y, int32_t screenX, int32_t screenY,
                     const TileCorners& corners, int32_t zoom);
  // The ground beyond the lot (cTerrainRenderer::DrawBeyond), when tiles
  // are drawn: no grid there, the lot's grid marks where the lot ends.
  void BeginBeyond();
  void DrawBeyond(int32_t nearX, int32_t nearY, uint16_t seed, int32_t centreX, int32_t y, const TileCorners& corners,
                  int32_t zoom);
  // The same with the map-tile renderer and no overlay.
  DrawnRect DrawMapTile(const SpriteDrawInfo& info, int32_t x, int32_t y, int32_t screenX, int32_t screenY,
                        const TileCorners& corners, int32_t zoom);

  void SetGridVisible(bool on);
  bool GetGridVisible() const { return mGridVisible; }
  void SetQuality(int32_t level);
  int32_t GetQuality() const;
  bool GetTilesDrawn() const { return mTilesDrawn; }
  bool GetSteepnessCheck() const { return mSteepness; }
  // The house view reads and clears it before its static pass.
  bool TakeRedrawWanted();
  bool GetRedrawWanted() const { return mRedrawWanted; }

  cTerrainRenderer* GetRenderer() const { return mRenderer.get(); }
  cOverlayRenderer* GetOverlay() const { return mOverlay.get(); }
  cMapTileSwatch* GetMapTileRenderer() const { return mMapTile.get(); }
  // Init runs first; on failure the renderer is dropped and nothing
  // changes. True when it was installed.
  bool Install(std::unique_ptr<cTerrainRenderer> renderer);

 private:
  cFixedWorld* mWorld;
  iLotSimulator* mSimulator;
  std::unique_ptr<cOverlayRenderer> mOverlay;
  std::unique_ptr<cMapTileSwatch> mMapTile;
  std::unique_ptr<cTerrainRenderer> mRenderer;
  bool mGridVisible = true;
  bool mTilesDrawn = true;
  bool mRedrawWanted = false;
  bool mSteepness = false;
  bool mOverlayOff = false;
};

}  // namespace tova
