/*
 * Answers the terrain commands and paints ground tiles by taking the current renderer and the grid
 * overlay through the same steps: BeginTile, GetTileRect, then DrawTile or DrawTileClipped. The
 * map tile goes the same way, its renderer standing in for the current one during the call. A
 * changed picture is told in two ways: handled commands broadcast a redraw, while a new renderer,
 * a new quality and certain outside broadcasts raise a switch that TakeRedrawWanted reads and
 * clears.
 */
#include "houseview/Terrain.h"

#include <algorithm>

#include "gamedata/CommandIds.h"
#include "gamedata/LotInterfaces.h"
#include "houseview/ColorSwatch.h"
#include "houseview/GouraudSwatch.h"
#include "houseview/MapTileSwatch.h"
#include "houseview/OverlayRenderer.h"
#include "houseview/SpriteTarget.h"
#include "world/cFixedWorld.h"

namespace tova {

namespace {

// A part whose Init fails is dropped and its pointer stays null, so code using the parts must test
// for that first.
template <typename Renderer>
std::unique_ptr<Renderer> TerrainPart(cFixedWorld* world) {
  auto renderer = std::make_unique<Renderer>(world);
  if (!renderer->Init()) return nullptr;
  return renderer;
}

bool TerrainRectMeetsClip(const DrawnRect& r, const ShortRect& clip) {
  return r.left < clip.right && r.right > clip.left && r.top < clip.bottom && r.bottom > clip.top;
}

bool TerrainRectInsideClip(const DrawnRect& r, const ShortRect& clip) {
  return r.left >= clip.left && r.right <= clip.right && r.top >= clip.top && r.bottom <= clip.bottom;
}

}  // namespace

cTerrain::cTerrain(cFixedWorld* world, iLotSimulator* simulator) : mWorld(world), mSimulator(simulator) {
  mOverlay = TerrainPart<cOverlayRenderer>(world);
  mMapTile = TerrainPart<cMapTileSwatch>(world);
  mRenderer = TerrainPart<cColorSwatch>(world);
}

cTerrain::~cTerrain() {
  for (cTerrainRenderer* r : {static_cast<cTerrainRenderer*>(mOverlay.get()),
                              static_cast<cTerrainRenderer*>(mMapTile.get()), mRenderer.get()})
    if (r != nullptr) r->Shutdown();
}

bool cTerrain::Install(std::unique_ptr<cTerrainRenderer> renderer) {
  if (renderer == nullptr || !renderer->Init()) return false;
  if (mRenderer != nullptr) mRenderer->Shutdown();
  mRenderer = std::move(renderer);
  mRedrawWanted = true;
  return true;
}

int16_t cTerrain::DoCommand(int32_t command, intptr_t argument) {
  // Null when there is no renderer or it is of another type; the commands for that type then
  // return 0 and broadcast nothing.
  const auto gouraud = [this] { return dynamic_cast<cGouraudSwatch*>(mRenderer.get()); };
  const auto swatch = [this] { return dynamic_cast<cColorSwatch*>(mRenderer.get()); };
  switch (static_cast<int16_t>(command)) {
    case cmd::kRotationChanged:
    case 133:
    case 134:
    case 257:
    case 261:
      // Broadcasts others answer too: a redraw is wanted, nothing handled.
      mRedrawWanted = true;
      return 0;
    case kCmdInstallGouraud:
      Install(std::make_unique<cGouraudSwatch>(mWorld));
      break;
    case kCmdInstallColorSwatch:
      Install(std::make_unique<cColorSwatch>(mWorld));
      break;
    case kCmdInstallLines23:
      Install(std::make_unique<cLineRender16>(mWorld, 2, 3));
      break;
    case kCmdInstallLines43:
      Install(std::make_unique<cLineRender16>(mWorld, 4, 3));
      break;
    case kCmdToggleTiles:
      mTilesDrawn = !mTilesDrawn;
      break;
    case kCmdToggleGrid:
      mGridVisible = !mGridVisible;
      break;
    case kCmdToggleSteepness:
      mSteepness = !mSteepness;
      break;
    case kCmdSetHour: {
      // The renderer's presets are the times of day (0..3), not the hour.
      const int16_t timeOfDay = mSimulator != nullptr ? mSimulator->GetGlobal(kSimGlobalTimeOfDay) : 0;
      if (mRenderer != nullptr) mRenderer->SetHour(static_cast<float>(timeOfDay));
      break;
    }
    case kCmdElevation:
    case kCmdAzimuth:
    case kCmdGradientSize:
    case kCmdBend:
    case kCmdDither1Up:
    case kCmdDither1Down:
    case kCmdDither3Up:
    case kCmdDither3Down:
    case kCmdNoiseUp:
    case kCmdNoiseDown: {
      cGouraudSwatch* g = gouraud();
      if (g == nullptr) return 0;
      switch (static_cast<int16_t>(command)) {
        case kCmdElevation: g->StepElevation(); break;
        case kCmdAzimuth: g->StepAzimuth(); break;
        case kCmdGradientSize: g->CycleCount(); break;
        case kCmdBend: g->StepBend(); break;
        case kCmdDither1Up: g->StepDitherOffset1(1); break;
        case kCmdDither1Down: g->StepDitherOffset1(-1); break;
        case kCmdDither3Up: g->StepDitherOffset3(1); break;
        case kCmdDither3Down: g->StepDitherOffset3(-1); break;
        case kCmdNoiseUp: g->StepNoise(1); break;
        // Only kCmdNoiseDown is left here, since the outer case labels let no other command in.
        default: g->StepNoise(-1); break;
      }
      break;
    }
    case kCmdMoreColors:
    case kCmdFewerColors:
    case kCmdDumpSwatch:
    case kCmdToggleSmallGrass: {
      cColorSwatch* s = swatch();
      if (s == nullptr) return 0;
      if (command == kCmdMoreColors) s->ChangeColorCount(1);
      else if (command == kCmdFewerColors) s->ChangeColorCount(-1);
      else if (command == kCmdDumpSwatch) s->WriteDumps(".");
      else s->ToggleSmallGrass();
      break;
    }
    default:
      (void)argument;
      return 0;
  }
  Broadcast(cmd::kRedrawAll, 0);
  return 1;
}

void cTerrain::SetGridVisible(bool on) {
  if (mGridVisible == on) return;
  mGridVisible = on;
  Broadcast(cmd::kRedrawAll, 0);
}

void cTerrain::SetQuality(int32_t level) {
  // Goes to the current renderer alone; Install does not hand the level on to its successor.
  if (mRenderer != nullptr) mRenderer->SetQuality(level);
  mRedrawWanted = true;
}

int32_t cTerrain::GetQuality() const { return mRenderer != nullptr ? mRenderer->GetQuality() : 0; }

bool cTerrain::TakeRedrawWanted() {
  const bool wanted = mRedrawWanted;
  mRedrawWanted = false;
  return wanted;
}

DrawnRect cTerrain::DrawTile(const SpriteDrawInfo& info, int32_t x, int32_t y, int32_t screenX, int32_t screenY,
                             const TileCorners& corners, int32_t zoom) {
  DrawnRect rect;
  if (mRenderer == nullptr) return rect;
  c2DArray<uint8_t>* floors = mWorld != nullptr ? mWorld->Floors(1) : nullptr;
  const bool floored = floors != nullptr && floors->Contains(x, y) && floors->At(x, y) != 0;
  const bool overlay = !mOverlayOff && mOverlay != nullptr && mGridVisible && !floored;
  // Runs before the tests that can return early, so it also comes for tiles that are then not
  // drawn.
  mRenderer->BeginTile(info, x, y, corners);
  if (overlay) mOverlay->BeginTile(info, x, y, corners);
  const int32_t size = mWorld != nullptr ? mWorld->GetSize() : 0;
  // The outermost ring of tiles is left out: with a size of 64, tiles 1 to 62 pass. Without a
  // world the size is 0 and no tile passes.
  const bool inside = x >= 1 && y >= 1 && x <= size - 2 && y <= size - 2;
  const int32_t p[4] = {corners.p[0], corners.p[1], corners.p[2], corners.p[3]};
  // The last test drops a tile whose bottom corner is raised well above its top one on screen:
  // with p[3] six units over p[1] it stands 2 << s rows higher.
  if (!mTilesDrawn || !inside || p[1] + 5 < p[3]) return rect;
  // Half the tile's width, and the shift that turns height units into rows. At zoom 1 with all
  // corners at 4, h is 16, s is 2 and the ys are 16, 8, 8 and 0 rows above screenY, a box 32 wide
  // and 16 high. So screenY is the top corner's row at height 0.
  const int32_t h = 8 << zoom, s = zoom + 1;
  const int32_t ys[4] = {screenY - (p[1] << s), screenY - ((p[2] - 2) << s), screenY - ((p[0] - 2) << s),
                         screenY - ((p[3] - 4) << s)};
  rect = DrawnRect{screenX - h, *std::min_element(ys, ys + 4), screenX + h, *std::max_element(ys, ys + 4)};
  // Kept before the renderer adjusts rect, so that the overlay starts from the bare tile and the
  // two margins do not add up.
  const DrawnRect tileRect = rect;
  mRenderer->GetTileRect(x, y, zoom, rect);
  if (overlay) {
    DrawnRect lines = tileRect;
    mOverlay->GetTileRect(x, y, zoom, lines);
    rect.Union(lines);
  }
  const ShortRect& clip = GetSpriteTarget().clip;
  if (!TerrainRectMeetsClip(rect, clip)) return rect;
  // Moves from the top corner's row to the left corner's at height 0, the y that WalkTileColumns
  // takes; 8 rows at zoom 1.
  const int32_t drawY = screenY + (4 << zoom);
  // The joined rectangle decides for both, so ground and grid take the same path; the grid comes
  // second so that its lines lie over the ground.
  if (!TerrainRectInsideClip(rect, clip)) {
    mRenderer->DrawTileClipped(screenX, drawY, corners, zoom);
    if (overlay) mOverlay->DrawTileClipped(screenX, drawY, corners, zoom);
  } else {
    mRenderer->DrawTile(screenX, drawY, corners, zoom);
    if (overlay) mOverlay->DrawTile(screenX, drawY, corners, zoom);
  }
  return rect;
}

void cTerrain::BeginBeyond() {
  if (mRenderer != nullptr && mTilesDrawn) mRenderer->BeginBeyond();
}

void cTerrain::DrawBeyond(int32_t nearX, int32_t nearY, uint16_t seed, int32_t centreX, int32_t y,
                          const TileCorners& corners, int32_t zoom) {
  if (mRenderer != nullptr && mTilesDrawn) mRenderer->DrawBeyond(nearX, nearY, seed, centreX, y, corners, zoom);
}

DrawnRect cTerrain::DrawMapTile(const SpriteDrawInfo& info, int32_t x, int32_t y, int32_t screenX, int32_t screenY,
                                const TileCorners& corners, int32_t zoom) {
  if (mMapTile == nullptr) return DrawnRect{};
  // DrawTile draws with mRenderer, so the map-tile renderer is moved there and mMapTile is null
  // meanwhile. The cast back holds because DrawTile never replaces mRenderer.
  std::unique_ptr<cTerrainRenderer> current = std::move(mRenderer);
  mRenderer.reset(mMapTile.release());
  mOverlayOff = true;
  const DrawnRect rect = DrawTile(info, x, y, screenX, screenY, corners, zoom);
  mOverlayOff = false;
  mMapTile.reset(static_cast<cMapTileSwatch*>(mRenderer.release()));
  mRenderer = std::move(current);
  return rect;
}

}  // namespace tova
