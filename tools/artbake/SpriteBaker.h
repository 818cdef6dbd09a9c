// The sprite baker: renders a model with the software 3D device under the
// house view's own isometric projection and turns the pictures into the
// object's 'PALT', 'SPR2' and 'DGRP' resources.
//
// The projection is the view's: a tile of x and y runs (8 << zoom) pixels
// across and (4 << zoom) down per step (screen x = (x - y) * step x, screen
// y = (x + y) * step y), a tile of height rises (4 << zoom) * sqrt(6)
// pixels. Each picture's anchor is the top corner of its tile's diamond on
// the floor, and its depth bytes are taken against the ground at the tile's
// centre on the renderer's sprite depth scale, so baked objects sort with
// floors, walls, people and one another by depth. The draw group places the
// picture from the object's point, its tile's centre: (0, -(4 << zoom)).
//
// Per tile t (row by row), zoom z (1..3) and quarter turn d (0..3): 'SPR2'
// first sprite + 3t + z - 1 holds frame d; 'DGRP' first draw group + t has
// one image per turn and zoom (directions 2d and 2d + 1). One 'PALT' (the
// first sprite's id) of at most 255 colours and a transparent index 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/artbake/BakeModel.h"

namespace artbake {

// One tile's picture at one zoom and turn.
struct BakedImage {
  int32_t width = 0, height = 0;
  int32_t anchorX = 0, anchorY = 0;  // the tile's top corner
  int32_t tileX = 0, tileY = 0;      // the tile, turned with the model
  std::vector<uint32_t> colour;      // 0xRRGGBB
  std::vector<uint8_t> depth;        // 0..254; 255 = no pixel
  std::vector<uint8_t> alpha;        // 0..31
};

// The screen measures of a zoom.
struct BakeProjection {
  float stepX, stepY, rise;
  explicit BakeProjection(int32_t zoom);
};

// The pictures of every tile of the model at one zoom, turned by `turns`
// quarter turns (x towards y) about the centre of tile (0, 0).
std::vector<BakedImage> RenderModel(const BakeModel& model, int32_t zoom, int32_t turns);

// The sprite depth byte of a point `relative` world units (3 to a tile) in
// front of (negative) or behind the ground at its tile's centre.
uint8_t SpriteDepthByte(float relative);

struct BakedResource {
  std::string type;  // four characters
  int16_t id = 0;
  std::string label;
  std::vector<uint8_t> bytes;
};

// Every resource of the model, in a fixed order; the same model gives the
// same bytes. False with a reason.
bool BakeObject(const BakeModel& model, const std::string& label, std::vector<BakedResource>& out, std::string& error);

}  // namespace artbake
