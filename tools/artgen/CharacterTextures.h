// The people's skins, in each of the three skin tones the looks editor
// offers: for every build (woman, man, girl, boy) a head (hair, brows, eyes,
// nose and mouth round the front, the neck below) and a body picture per
// outfit (everyday, swimwear, underwear, formal) laid out as the figures'
// atlas (tools/contentc/CharacterFigures.h): cloth with seams, folds and
// hems, skin where it shows; and the hands. Written as 24-bit BMP textures
// under the names the game's suits use (b001fa_lgt) and again under those
// the looks editor matches: for heads and everyday clothes the names it
// offers (the suit's first nine letters, the skin key, "_plain"), for the
// other outfits and the hands those it derives from the person's choice.
#pragma once

#include <string>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

struct CharacterTexture {
  std::string name;  // the texture's name in the data root's Textures/
  platform::Image image;
  bool alias = false;  // another name of a picture also listed under its own
};

std::vector<CharacterTexture> CharacterTextures();

// Writes each texture as `folder`/<name>.bmp; false with a reason.
bool WriteCharacterTextures(const std::string& folder, std::string& error);

// Every texture on one sheet, each magnified four times.
platform::Image CharacterTextureSheet();

}  // namespace artgen
