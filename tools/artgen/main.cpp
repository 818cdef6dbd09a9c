// artgen --out DIR: makes the generated picture sources of the starter
// content (floor and wallpaper patterns) with their sprite description
// descriptions DIR/floor-patterns.sprite and DIR/wall-patterns.sprite, and
// the interface pictures DIR/UIGraphics/Generated/ID.png (the saved
// pictures' stamp among them) and the cursors
// DIR/Cursors/NAME.png with their descriptions NAME.cursor; the wall pieces
// with DIR/wall-pieces.sprite; the splash pictures DIR/Splash/ID.png and the
// lot thumbnails DIR/Pictures/houseNN_thumb.png (no roof) and houseNN_roof.png;
// pictures compiled like the content folder's under DIR/Content (the buy
// catalogue's frames, UIGraphics/Catalog/SpeechFrameN.png, and the family
// screens' pictures, UIGraphics/Family/ID.png, and the other interface
// pictures and the roof textures, each at its place under the content
// folder); the skins create-a-character offers as DIR/Textures/NAME.bmp;
// the pictures of the checked-in sprite descriptions as DIR/Sprites/....
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/ProgramHelp.h"
#include "tools/artgen/ArtgenOutput.h"
#include "tools/artgen/CatalogFrames.h"
#include "tools/artgen/CharacterTextures.h"
#include "tools/artgen/ContentPictures.h"
#include "tools/artgen/CursorPictures.h"
#include "tools/artgen/FamilyPictures.h"
#include "tools/artgen/LotPictures.h"
#include "tools/artgen/SplashPictures.h"
#include "tools/artgen/StampPictures.h"
#include "tools/artgen/UiPictures.h"
#include "tools/ToolPaths.h"

namespace {

std::string ArtgenUsage() {
  std::string kinds = "floors|walls|pieces|interface|cursors|splash|lots|frames|stamp|family|characters";
  for (const artgen::ContentPictureGroup& group : artgen::ContentPictureGroups()) kinds += "|" + group.name;
  return "usage: artgen --out DIR\n       artgen sheet " + kinds + " OUT.png\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(ArtgenUsage().c_str());
  std::string error;
  if (argc == 3 && std::strcmp(argv[1], "--out") == 0) {
    // An empty name would draw into, and clear Content/ of, whatever folder
    // the program runs in.
    std::error_code looked;
    if (argv[2][0] == '\0') return tova_tools::ToolRefuses("artgen", "no output folder was named."), 1;
    if (std::filesystem::exists(argv[2], looked) && !std::filesystem::is_directory(argv[2], looked))
      return tova_tools::ToolRefuses("artgen", std::string("the output folder ") + argv[2] + " is not a folder."), 1;
    // Everything under Content/ is compiled: no picture of an earlier run
    // may stay there.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(argv[2]) / "Content", ignored);
    if (!artgen::WritePatternSources(argv[2], error) ||
        !artgen::WriteUiPictures(std::string(argv[2]) + "/UIGraphics/Generated", error) ||
        !artgen::WriteCursorSources(std::string(argv[2]) + "/Cursors", error) ||
        !artgen::WriteSplashPictures(std::string(argv[2]) + "/Splash", error) ||
        !artgen::WriteLotPictures(std::string(argv[2]) + "/Pictures", error) ||
        !artgen::WriteCatalogFrames(std::string(argv[2]) + "/Content/UIGraphics/Catalog", error) ||
        !artgen::WriteStampPictures(std::string(argv[2]) + "/UIGraphics/Generated", error) ||
        !artgen::WriteFamilyPictures(std::string(argv[2]) + "/Content/UIGraphics/Family", error) ||
        !artgen::WriteCharacterTextures(std::string(argv[2]) + "/Textures", error) ||
        !artgen::WriteContentPictures(argv[2], error)) {
      std::fprintf(stderr, "artgen: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "sheet") == 0) {
    const std::string which = argv[2];
    platform::Image content = artgen::ContentPictureSheet(which);
    if (which != "floors" && which != "walls" && which != "pieces" && which != "interface" && which != "cursors" &&
        which != "splash" && which != "lots" && which != "frames" && which != "stamp" &&
        which != "family" && which != "characters" && content.width == 0)
      return 2;
    const platform::Image sheet = content.width != 0   ? std::move(content)
                                  : which == "floors"      ? artgen::FloorSheet()
                                  : which == "walls"     ? artgen::WallSheet()
                                  : which == "pieces"    ? artgen::WallPieceSheet(2)
                                  : which == "interface" ? artgen::UiSheet()
                                  : which == "splash"    ? artgen::SplashSheet()
                                  : which == "lots"      ? artgen::LotSheet()
                                  : which == "frames"    ? artgen::CatalogFrameSheet()
                                  : which == "stamp"     ? artgen::StampSheet()
                                  : which == "family"    ? artgen::FamilySheet()
                                  : which == "characters" ? artgen::CharacterTextureSheet()
                                                         : artgen::CursorSheet();
    if (!platform::WritePngFile(argv[3], sheet, &error, platform::Whose::kUserNamed)) {
      std::fprintf(stderr, "artgen: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  std::fputs(ArtgenUsage().c_str(), stderr);
  return 2;
}
