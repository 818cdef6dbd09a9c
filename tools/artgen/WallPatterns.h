// Wallpapers: each a short function of a point on a wall face (along: 0..1
// over one tile's run, up: in the same units from the floor), drawn into
// the four frames the wall draws take their colour from, at each zoom:
// frame 0 and 1 the runs on side 1 and side 2 (sloping up to the right and
// to the left), frames 2 and 3 the diagonals.
//
// A wall is drawn as a shape frame (which pixels) coloured by the same frame
// of a wallpaper, so every wall piece of a face kind shares the wallpaper's
// box: its size and the anchor pixel that lands on the point the wall
// drawing names. That point is the front (lowest) corner of the tile the
// piece belongs to, moved as the wall drawing moves it: a side-2 run is
// given one half tile to the right, a run on diagonal 32 one pixel to the
// left and a tile and a little further down.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

struct WallPattern {
  int32_t number;    // the catalogue's index (0..30, 248..255)
  std::string name;  // "wRRGGBB": the colour the catalogue files it under
  uint32_t (*colour)(float along, float up);
};

const std::vector<WallPattern>& WallPatterns();

// The box of a face frame: its size and the anchor pixel.
struct WallFrameBox {
  int32_t width = 0, height = 0;
  int32_t anchorX = 0, anchorY = 0;
};
WallFrameBox WallFrame(int32_t zoom, int32_t frame);

// Heights of a zoom in pixels: a standing wall (a storey), a lowered one.
int32_t WallStoreyPixels(int32_t zoom);
int32_t WallLoweredPixels(int32_t zoom);
// The frame row where a face meets the ground in a column of its box; the
// face rises from there. Diagonal 32 is seen edge on: a narrow upright slab
// whose foot is the tile's front corner and which reaches up over the run's
// last two tiles.
int32_t WallFootRow(int32_t zoom, int32_t frame, int32_t column);
// How far along its run a column lies (0..1; a diagonal's run is two half
// tiles wide on screen).
float WallAlong(int32_t zoom, int32_t frame, int32_t column);

int32_t WallFrameWidth(int32_t zoom, int32_t frame);
int32_t WallFrameHeight(int32_t zoom, int32_t frame);
platform::Image DrawWallFrame(const WallPattern& pattern, int32_t zoom, int32_t frame);

}  // namespace artgen
