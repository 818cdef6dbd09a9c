// The lot thumbnails of the neighbourhood screen: each starter lot's house
// on its plot, as one picture of 64x48 and a small one of 32x24, drawn
// from the same shapes so the two agree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

struct LotLook {
  std::string name;         // the pictures' stem: NAME_thumb.png, NAME_thumb_small.png
  uint32_t wall, roof, door;
  float left, right;        // the front wall's sides, across the picture (0..1)
  float ridge;              // the roof's top, down the picture (0..1)
  float ridgeHalfWidth;     // 0: a gable; more: a hipped roof with a flat top
  int32_t storeys;          // 1 or 2 rows of windows
  float treeAt;             // the tree's centre across the picture; below 0: no tree
  bool chimney, fence;
};

const std::vector<LotLook>& LotLooks();

// The picture of a lot at a size, at most 255 colours.
platform::Image DrawLotPicture(const LotLook& look, int32_t width, int32_t height);

// Writes every lot's two pictures under `folder`; false with a reason.
bool WriteLotPictures(const std::string& folder, std::string& error);

// Every lot in a row: the thumbnail and the small one, each four times
// enlarged.
platform::Image LotSheet();

}  // namespace artgen
