// The pictures of the checked-in sprite descriptions (content/Sprites):
// the palettes' swatches (the default palette's colour cube and greys, a
// crate's sixteen colours, eight ramps of 32 shades, 256 greys), the game
// sprite file's sprites (a box, a crate, a ball, a lamp, a plant), the
// floor diamonds and floor shadows of the three zooms, the chair, the
// balloon icons, the plain walls file's shapes and wallpaper, and the
// custom floor and wallpaper files a player might drop into the game.
// Every colour is taken from the palette its sprite names, so each is found.
#pragma once

#include <vector>

#include "tools/artgen/ContentPictures.h"

namespace artgen {

// Under the sprite descriptions' own names, "Sprites/...".
std::vector<ContentPicture> SpritePictures();
std::vector<ContentPicture> BalloonAndWallSprites();
std::vector<ContentPicture> CustomPatternSprites();

// The grey tile diamond of a zoom (1..3): 32 x 16, 64 x 32 or 128 x 64.
platform::Image FloorDiamond(int32_t zoom);

}  // namespace artgen
