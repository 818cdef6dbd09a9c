// The skins of the people that create-a-character makes: the round head
// (a face: hair, brows, eyes, nose and mouth on skin) and the fit body's
// clothes, in each of the three skin tones the looks editor offers. Each
// body part is a box whose front and back show the whole picture and whose
// sides and top show its edge columns and top row, so those carry the hair
// and the hems. Written as 24-bit BMP textures named as the editor matches
// them (suit's first nine letters, the skin key, "_plain").
#pragma once

#include <string>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

struct CharacterTexture {
  std::string name;  // the texture's name in the data root's Textures/
  platform::Image image;
};

std::vector<CharacterTexture> CharacterTextures();

// Writes each texture as `folder`/<name>.bmp; false with a reason.
bool WriteCharacterTextures(const std::string& folder, std::string& error);

// Every texture on one sheet, each magnified four times.
platform::Image CharacterTextureSheet();

}  // namespace artgen
