// The lot thumbnails of the neighbourhood screen: each starter lot seen as
// the house view sees it from above (rotation 0), its plot a diamond on a
// transparent ground. Two looks of one size: the house without its roof,
// showing its rooms (the lot's lit look), and the same house with its roof
// (the resting look, laid over the first).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

struct LotLook {
  std::string name;            // the pictures' stem: NAME_thumb.png, NAME_roof.png
  uint32_t wall, roof, floor;  // outside walls, roof, the rooms' floor
  float x0, y0, x1, y1;        // the house on its 10 x 10 tile plot
  float height;                // of the walls, in tiles
  float rise;                  // of the roof above the walls
  bool hipped;                 // hipped roof, else a gable with its ridge along x
  bool chimney;
  std::vector<std::pair<float, float>> trees;  // where trees stand on the plot
};

const std::vector<LotLook>& LotLooks();

constexpr int32_t kLotPictureWidth = 96, kLotPictureHeight = 72;

// One look of a lot, at most 255 colours; pixels outside the plot and the
// house are transparent.
platform::Image DrawLotPicture(const LotLook& look, bool withRoof);

// A vacant plot, the same size: unmown grass, corner stakes and a red
// "for sale" board facing the street; written as forsale_thumb.png.
platform::Image DrawForSalePicture();

// Writes every lot's two looks and the vacant plot's picture under
// `folder`; false with a reason.
bool WriteLotPictures(const std::string& folder, std::string& error);

// Every lot in a row, both looks over the neighbourhood's grass, then the
// vacant plot, each three times enlarged.
platform::Image LotSheet();

}  // namespace artgen
