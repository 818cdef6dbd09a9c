// The pictures artgen draws for places of the content folder, compiled as
// the content folder's own pictures are (named by their path under it):
// the stock controls, the panels, the buy catalogue, the game windows and
// the photo album, the people panel, build mode's and the camera and
// options panels' pictures, the roof textures and the tutorial's icon
// (magenta is the transparent colour of every one); and the pictures of
// the checked-in sprite descriptions.
#pragma once

#include <string>
#include <vector>

#include "platform/PngFile.h"

namespace artgen {

struct ContentPicture {
  std::string path;  // under the content folder, e.g. "UIGraphics/Controls/PushButton.png"
  platform::Image image;
};

// The pictures of one kind, each drawn by a short function.
struct ContentPictureGroup {
  std::string name;  // the sheet's name: "controls", "catalog", ...
  std::vector<ContentPicture> (*draw)();
  // Compiled on their own into the data root (under Content/), or read by
  // the checked-in sources that name them "%ART%/..." (the sprite
  // descriptions' pictures, at their paths in artgen's folder itself).
  bool compiled = true;
};

const std::vector<ContentPictureGroup>& ContentPictureGroups();

// Writes every group's pictures under `folder`, artgen's folder: the
// compiled ones under its Content/; false with a reason.
bool WriteContentPictures(const std::string& folder, std::string& error);

// A group's pictures on one sheet, in order; an empty picture for a name
// that is no group.
platform::Image ContentPictureSheet(const std::string& group);

}  // namespace artgen
