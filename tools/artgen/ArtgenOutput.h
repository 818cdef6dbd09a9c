// What artgen leaves in the build tree: each generated picture reduced to
// at most 255 colours (one palette per pattern, its swatch beside it) and a
// sprite description (.sprite) that the content compiler reads like the
// checked-in ones. Also the sheets the tests compare with their goldens.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

// Reduces the pictures together to at most 255 colours (transparent pixels
// stay transparent) and gives the palette as 0xRRGGBB.
std::vector<uint32_t> ReduceColours(std::vector<platform::Image*> pictures);

// Writes the floor and wallpaper pictures under `folder` with their
// descriptions floor-patterns.sprite and wall-patterns.sprite, and the wall
// pieces with wall-pieces.sprite; false with a reason.
bool WritePatternSources(const std::string& folder, std::string& error);
// The wall pieces alone: shapes of every style, posts and lowered corners
// (wall-pieces.sprite), and the fanlight door's own pieces
// (door-wall-pieces.sprite).
bool WriteWallPieceSources(const std::filesystem::path& folder, std::string& error);
bool WriteFanlightDoorPieces(const std::filesystem::path& folder, std::string& error);

// Every floor pattern at the three zooms (a row each), and every wallpaper's
// four frames at zoom 1.
platform::Image FloorSheet();
platform::Image WallSheet();
// Every wall piece shape at a zoom, coloured by a wallpaper, and the posts.
platform::Image WallPieceSheet(int32_t zoom);

}  // namespace artgen
