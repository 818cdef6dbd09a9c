// The wall pieces of the built-in walls file: the shapes the wall drawing
// combines with a wallpaper (each style standing and lowered, in the four
// face frames), the cap forms of cut walls, the posts where walls end or
// meet and the short corner pieces of lowered walls. Each is a function of
// a face frame's pixel, in the frame boxes of WallPatterns.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

// What a style's piece looks like.
enum class WallShape {
  kPlain,        // a full wall
  kLowered,      // cut down to the lowered height
  kDoor,         // a doorway: the opening a door stands in
  kDoorLowered,  // a lowered wall with the doorway's gap
  kDoubleDoor,   // a wide doorway
  kDoubleDoorLowered,
  kWindow,       // a window opening
  kArch,         // an open archway with a rounded top
  kPicketFence,
  kRailFence,
  kLowWall,      // a low garden wall
  kIronFence,
  kCapTop,       // the cut top of a lowered wall next to a standing one
  // The fanlight door's own pieces (its object's sprites, not the walls
  // file's): the doorway under a half-round fanlight with a glazing bar, and
  // cut down, the doorway between two jamb stubs that rise above the cut.
  kFanlightDoor,
  kFanlightDoorLowered,
};

// The shape of a style (1-22, 255) standing (lowered false) or lowered; the
// wall drawing's cap forms are the groups of styles 7 to 10.
WallShape WallShapeOf(int32_t style, bool lowered);
// The styles the wall drawing can ask for, in the order they are written.
const std::vector<int32_t>& WallPieceStyles();
// The sprite group of a style's piece at a zoom.
int32_t WallPieceGroup(int32_t style, bool lowered, int32_t zoom);

// The fanlight door's own wall pieces: their first sprite group in the
// door's file (zooms 1-3 standing, then 1-3 lowered), which its definitions
// name as their wall picture.
constexpr int32_t kFanlightDoorPieces = 160;

// A shape frame: opaque where the piece has a pixel (one grey), in the box
// of the face frame.
platform::Image DrawWallShape(WallShape shape, int32_t zoom, int32_t frame);

// Posts: one frame per drawable direction mask (frame = its piece - 1), a
// pillar where walls end or turn and nothing on a straight run; standing
// (a storey high) or lowered. The anchor is given with the picture.
struct PostPicture {
  platform::Image image;
  int32_t anchorX = 0, anchorY = 0;
};
// The direction masks the post frames stand for, frame by frame (46).
std::vector<uint8_t> PostFrameMasks();
PostPicture DrawPost(uint8_t mask, int32_t zoom, bool lowered);
// The grey of shape frames and the colours posts are drawn in.
uint32_t WallShapeGrey();
std::vector<uint32_t> PostColours();

}  // namespace artgen
