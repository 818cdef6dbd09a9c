/*
 * Gathers the drawing functions of the picture kinds in one table, which both the file writer and
 * the preview sheet walk. Pictures are drawn anew on each request and none are kept, so the sheet
 * may alter and move its own without touching what gets written.
 */
#include "tools/artgen/ContentPictures.h"

#include <algorithm>
#include <filesystem>

#include "tools/artgen/ArtPicture.h"
#include "tools/artgen/BuildPanelPictures.h"
#include "tools/artgen/CameraPanelPictures.h"
#include "tools/artgen/CatalogButtons.h"
#include "tools/artgen/ControlPictures.h"
#include "tools/artgen/PeoplePictures.h"
#include "tools/artgen/SpritePictures.h"
#include "tools/artgen/TutorialIcon.h"
#include "tools/artgen/WindowPictures.h"

namespace artgen {

const std::vector<ContentPictureGroup>& ContentPictureGroups() {
  // Built once, on the first call. It holds plain function pointers, so an entry's lambda can't
  // capture anything.
  static const std::vector<ContentPictureGroup> groups = {
      {"controls", ControlPictures},
      {"catalog", CatalogButtons},
      {"windows", WindowPictures},
      {"people", PeoplePictures},
      {"build", BuildPanelPictures},
      {"camera", CameraPanelPictures},
      {"tutorial", TutorialIcon},
      {"sprites",
       [] {
         std::vector<ContentPicture> pictures = SpritePictures();
         for (ContentPicture& p : BalloonAndWallSprites()) pictures.push_back(std::move(p));
         return pictures;
       },
       false},
      {"custom", CustomPatternSprites, false},
  };
  return groups;
}

bool WriteContentPictures(const std::string& folder, std::string& error) {
  for (const ContentPictureGroup& group : ContentPictureGroups())
    for (const ContentPicture& picture : group.draw()) {
      // An empty middle part adds no folder, so uncompiled groups land directly under `folder`.
      // The picture's path must be relative, as an absolute one would replace everything before
      // it.
      const std::filesystem::path path = std::filesystem::path(folder) / (group.compiled ? "Content" : "") / picture.path;
      std::filesystem::create_directories(path.parent_path());
      // The first failure ends the run; files written before it stay.
      if (!platform::WritePngFile(path.string(), picture.image, &error)) return false;
    }
  return true;
}

platform::Image ContentPictureSheet(const std::string& name) {
  for (const ContentPictureGroup& group : ContentPictureGroups())
    if (group.name == name) {
      std::vector<platform::Image> pictures;
      for (ContentPicture& picture : group.draw()) {
        // Clear pixels show the sheet's ground.
        if (picture.image.channels == 4)
          for (int32_t y = 0; y < picture.image.height; ++y)
            for (int32_t x = 0; x < picture.image.width; ++x)
              if (picture.image.At(x, y)[3] == 0) PutPixel(picture.image, x, y, 0x303030);
        pictures.push_back(std::move(picture.image));
      }
      // As wide as the pictures in a row, up to 640 pixels.
      constexpr int32_t kGap = 4;
      int32_t row = kGap, widest = 0;
      for (const platform::Image& p : pictures) row += p.width + kGap, widest = std::max(widest, p.width);
      // Three pictures 100 wide give a row of 4 + 3 * 104 = 316, which is used as it is; ten give
      // 1044, cut to 640. A single one 700 wide still gets 708, since the widest picture and its
      // two gaps must fit.
      return ShelfSheet(pictures, std::max(widest + 2 * kGap, std::min(640, row)), kGap);
    }
  return {};
}

}  // namespace artgen
