// The lot thumbnails of the neighbourhood screen: each starter lot seen as
// the house view sees it from above (rotation 0), its plot a diamond on a
// transparent ground, drawn from the lot's own source (its walls, floors,
// pool and objects), so the map shows what the lot holds. Two looks of one
// size for a lot with a house: the rooms without the roof (the lot's lit
// look), and the house with its roof (the resting look, laid over the
// first); a lot without walls has only the first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

// The colours a lot is drawn in; its shape comes from its source.
struct LotLook {
  std::string name;            // the pictures' stem: NAME_thumb.png, NAME_roof.png
  std::string source;          // the lot source's file name
  uint32_t wall, roof, floor;  // outside walls, roof, the rooms' floor
  bool hipped;                 // hipped roof, else a gable with its ridge along x
  bool chimney;
};

// What a lot source places, in its tiles.
struct LotPlan {
  struct Run {
    float x0, y0, x1, y1;
    int32_t level;
  };
  int32_t size = 0;
  std::vector<Run> walls, floors, pools;
  std::vector<std::pair<float, float>> objects;  // the tiles of objects on the lot
  int32_t storeys = 0;                           // 0: no walls
  bool HasHouse() const { return storeys > 0; }
};

// Reads the statements the pictures need (size, wall, box, diagonal, floor,
// pool, water, object); false with "line N: reason".
bool ParseLotPlan(const std::string& text, LotPlan& plan, std::string& error);
// The starter lot sources' folder.
std::string LotSourceFolder();

const std::vector<LotLook>& LotLooks();

constexpr int32_t kLotPictureWidth = 96, kLotPictureHeight = 72;

// One look of a lot, at most 255 colours; pixels outside the plot and the
// house are transparent.
platform::Image DrawLotPicture(const LotLook& look, const LotPlan& plan, bool withRoof);

// A vacant plot, the same size: unmown grass, corner stakes and a red
// "for sale" board facing the street; written as forsale_thumb.png.
platform::Image DrawForSalePicture();
// A plot no family may take, the same size: a kept lawn with a picket fence
// along its two far sides and no board; written as keptplot_thumb.png.
platform::Image DrawKeptPlotPicture();

// Writes every lot's looks, drawn from the sources in `sources`, and the
// vacant plot's picture under `folder`; false with a reason.
bool WriteLotPictures(const std::string& folder, std::string& error, const std::string& sources = LotSourceFolder());

// Every lot in a row, its looks over the neighbourhood's grass, then the
// vacant plot, each three times enlarged.
platform::Image LotSheet();

}  // namespace artgen
