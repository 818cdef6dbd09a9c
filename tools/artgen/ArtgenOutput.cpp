/*
 * Draws the floor, pool, wallpaper and wall piece pictures at zooms 1 to 3, writes them as PNG
 * files and lists them in text descriptions; the sheet functions lay out the same drawings on one
 * picture in memory. WritePatternSources starts a chain: floors and pool, wallpapers, then
 * WriteWallPieceSources, which ends by calling WriteFanlightDoorPieces. Each step stops at the
 * first failure and passes `error` up. A description is written after its pictures, so a failed
 * picture leaves it unwritten. The fanlight step names the shape swatch that the wall piece step
 * writes, so run alone it relies on that file being there.
 */
#include "tools/artgen/ArtgenOutput.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "tools/artbake/MedianCut.h"
#include "tools/artgen/ArtPicture.h"
#include "tools/artgen/FloorPatterns.h"
#include "tools/artgen/PoolPieces.h"
#include "tools/artgen/WallPatterns.h"
#include "tools/artgen/WallPieces.h"
#include "platform/AtomicFile.h"
#include "platform/FileDoor.h"

namespace artgen {

namespace {

constexpr int32_t kArtgenGap = 4;
constexpr uint32_t kArtgenSheetGround = 0x404040;

// Makes the parent folders first, so callers can name subfolders of a root that does not exist
// yet; a folder already there is no error. WriteDescription runs after these calls and so finds
// the root in place.
bool WriteArtgenPng(const std::filesystem::path& path, const platform::Image& image, std::string& error) {
  std::filesystem::create_directories(path.parent_path());
  return platform::WritePngFile(path.string(), image, &error);
}

// One pixel high: column i holds colour i, so the swatch keeps the order of the palette.
bool WriteSwatch(const std::filesystem::path& path, const std::vector<uint32_t>& colours, std::string& error) {
  platform::Image swatch = MakePicture(static_cast<int32_t>(colours.size()), 1);
  for (size_t i = 0; i < colours.size(); ++i) PutPixel(swatch, static_cast<int32_t>(i), 0, colours[i]);
  return WriteArtgenPng(path, swatch, error);
}

// Copies `image` onto `sheet` at x, y, transparent pixels left alone.
void Paste(platform::Image& sheet, const platform::Image& image, int32_t x0, int32_t y0) {
  // A picture without four channels counts as opaque throughout. The channel count is tested
  // first, so that a fourth byte is not read where there is none.
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x)
      if (image.channels != 4 || image.At(x, y)[3] != 0) PutPixel(sheet, x0 + x, y0 + y, PixelAt(image, x, y));
}

platform::Image Sheet(int32_t width, int32_t height) {
  // Filled with opaque grey, because Paste skips clear pixels and the ground must show through
  // there.
  platform::Image sheet = MakePicture(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) PutPixel(sheet, x, y, kArtgenSheetGround);
  return sheet;
}

// Through a temporary file, so that a stopped run leaves no half description.
bool WriteDescription(const std::filesystem::path& path, const std::string& text, std::string& error) {
  std::string why;
  if (platform::SaveFileAtomically(path, text, &why)) return true;
  error = "cannot write " + path.string() + ": " + why;
  return false;
}

}  // namespace

// Recolours the pictures in place. Every opaque pixel of every picture is added before the palette
// is built, so that one palette fits them all; only then is each pixel replaced by its palette
// colour.
std::vector<uint32_t> ReduceColours(std::vector<platform::Image*> pictures) {
  artbake::MedianCut cut;
  for (const platform::Image* p : pictures)
    for (int32_t y = 0; y < p->height; ++y)
      for (int32_t x = 0; x < p->width; ++x)
        if (p->At(x, y)[3] != 0) cut.Add(PixelAt(*p, x, y));
  // 255 and not 256 leaves one value of a byte index free for clear pixels, as in the sprite
  // baker's palettes.
  cut.Build(255);
  // Clear pixels must be skipped here too: PutPixel's default alpha would turn them opaque.
  for (platform::Image* p : pictures)
    for (int32_t y = 0; y < p->height; ++y)
      for (int32_t x = 0; x < p->width; ++x)
        if (p->At(x, y)[3] != 0) PutPixel(*p, x, y, cut.Colours()[cut.IndexOf(PixelAt(*p, x, y))]);
  return cut.Colours();
}

bool WritePatternSources(const std::string& folder, std::string& error) {
  const std::filesystem::path root(folder);
  std::ostringstream text;
  text << "# Made by artgen: the floor patterns.\n";
  text << "file GameData/floors.iff\n";
  for (const FloorPattern& pattern : FloorPatterns()) {
    std::vector<platform::Image> zooms;
    for (int32_t zoom = 1; zoom <= 3; ++zoom) zooms.push_back(DrawFloor(pattern, zoom));
    // The three zooms share one palette, so they are reduced together. This changes the pictures
    // in `zooms`, so it has to come before they are written below.
    const std::vector<uint32_t> colours = ReduceColours({&zooms[0], &zooms[1], &zooms[2]});
    const std::string stem = "Floors/floor" + std::to_string(pattern.number);
    if (!WriteSwatch(root / (stem + "_pal.png"), colours, error)) return false;
    // Floor 7 gets palette 107. Wallpapers use the same sum, but their description names another
    // resource file.
    const int32_t palette = 100 + pattern.number;
    text << "palette " << palette << " " << stem << "_pal.png\n";
    for (int32_t zoom = 1; zoom <= 3; ++zoom) {
      const std::string picture = stem + "_z" + std::to_string(zoom) + ".png";
      if (!WriteArtgenPng(root / picture, zooms[static_cast<size_t>(zoom - 1)], error)) return false;
      // Each zoom has its own block of 256 ids: floor 7 becomes sprites 7, 263 and 519. Two
      // pattern numbers 256 apart would meet on one id.
      text << "sprite2 " << pattern.number + 256 * (zoom - 1) << " 1000 palette=" << palette << " \"" << pattern.name
           << "\"\n  frame " << picture << "\nend\n";
    }
  }
  // The pool's cells and corners share one palette.
  std::vector<PoolPiece> pool;
  for (int32_t zoom = 1; zoom <= 3; ++zoom)
    for (PoolPiece& piece : PoolPieces(zoom)) pool.push_back(std::move(piece));
  // The pointers are taken in a second loop, once `pool` has stopped growing; a later push_back
  // could move the pieces and leave earlier pointers dangling.
  std::vector<platform::Image*> poolPictures;
  for (PoolPiece& piece : pool) poolPictures.push_back(&piece.image);
  constexpr int32_t kPoolPalette = 98;
  // The reduction happens inside this call, so the pieces written below already have their palette
  // colours.
  if (!WriteSwatch(root / "Floors/pool_pal.png", ReduceColours(poolPictures), error)) return false;
  text << "palette " << kPoolPalette << " Floors/pool_pal.png\n";
  for (const PoolPiece& piece : pool) {
    const std::string picture = "Floors/pool" + std::to_string(piece.id) + ".png";
    if (!WriteArtgenPng(root / picture, piece.image, error)) return false;
    text << "sprite2 " << piece.id << " 1000 palette=" << kPoolPalette << " \"" << piece.name << "\"\n  frame "
         << picture << "\nend\n";
  }
  if (!WriteDescription(root / "floor-patterns.sprite", text.str(), error)) return false;
  // Empties the stream for the second description; otherwise the floor text would be repeated in
  // the wallpaper file.
  text.str("");
  text << "# Made by artgen: the wallpaper patterns.\n";
  text << "file GameData/walls.iff\n";
  for (const WallPattern& pattern : WallPatterns()) {
    // Twelve pictures, zoom by zoom with four frames each, so a picture sits at (zoom - 1) * 4 +
    // frame: zoom 2, frame 3 is number 7.
    std::vector<platform::Image> frames;
    for (int32_t zoom = 1; zoom <= 3; ++zoom)
      for (int32_t frame = 0; frame < 4; ++frame) frames.push_back(DrawWallFrame(pattern, zoom, frame));
    std::vector<platform::Image*> all;
    for (platform::Image& f : frames) all.push_back(&f);
    const std::vector<uint32_t> colours = ReduceColours(all);
    const std::string stem = "Walls/wall" + std::to_string(pattern.number);
    if (!WriteSwatch(root / (stem + "_pal.png"), colours, error)) return false;
    const int32_t palette = 100 + pattern.number;
    text << "palette " << palette << " " << stem << "_pal.png\n";
    for (int32_t zoom = 1; zoom <= 3; ++zoom) {
      // Wallpaper 5 becomes sprites 1541, 1797 and 2053, one for each zoom, and each sprite lists
      // four frames.
      text << "sprite " << pattern.number + 1536 + 256 * (zoom - 1) << " 502 palette=" << palette << " \""
           << pattern.name << "\"\n";
      for (int32_t frame = 0; frame < 4; ++frame) {
        const std::string picture = stem + "_z" + std::to_string(zoom) + "_f" + std::to_string(frame) + ".png";
        if (!WriteArtgenPng(root / picture, frames[static_cast<size_t>((zoom - 1) * 4 + frame)], error)) return false;
        text << "  frame " << picture << "\n";
      }
      text << "end\n";
    }
  }
  if (!WriteDescription(root / "wall-patterns.sprite", text.str(), error)) return false;
  return WriteWallPieceSources(root, error);
}

bool WriteWallPieceSources(const std::filesystem::path& root, std::string& error) {
  std::ostringstream text;
  text << "# Made by artgen: the wall pieces (shapes coloured by a wallpaper, posts).\n";
  text << "file GameData/walls.iff\n";
  // No colours are reduced for the pieces: the palettes come straight from WallShapeGrey and
  // PostColours. Shapes need a single grey, since a wallpaper colours them.
  if (!WriteSwatch(root / "Walls/Pieces/shape_pal.png", {WallShapeGrey()}, error) ||
      !WriteSwatch(root / "Walls/Pieces/post_pal.png", PostColours(), error))
    return false;
  constexpr int32_t kShapePalette = 90, kPostPalette = 91;
  text << "palette " << kShapePalette << " Walls/Pieces/shape_pal.png\n";
  text << "palette " << kPostPalette << " Walls/Pieces/post_pal.png\n";
  // Each distinct picture once; sprites name them as often as they need.
  std::map<std::string, bool> written;
  // Gives the picture's file name, or an empty string on failure with `error` already set. A new
  // name starts as false in `written`; once a file is saved, later styles with the same shape skip
  // both the drawing and the writing.
  const auto shapeFile = [&](WallShape shape, int32_t zoom, int32_t frame) -> std::string {
    const std::string name = "Walls/Pieces/shape" + std::to_string(static_cast<int>(shape)) + "_z" +
                             std::to_string(zoom) + "_f" + std::to_string(frame) + ".png";
    if (!written[name] && !WriteArtgenPng(root / name, DrawWallShape(shape, zoom, frame), error)) return {};
    written[name] = true;
    return name;
  };
  for (int32_t zoom = 1; zoom <= 3; ++zoom)
    for (int32_t style : WallPieceStyles())
      for (bool lowered : {false, true}) {
        text << "sprite " << WallPieceGroup(style, lowered, zoom) << " 502 palette=" << kShapePalette << " \"style "
             << style << (lowered ? " lowered" : "") << ", zoom " << zoom << "\"\n";
        for (int32_t frame = 0; frame < 4; ++frame) {
          const std::string name = shapeFile(WallShapeOf(style, lowered), zoom, frame);
          if (name.empty()) return false;
          // The anchor depends on zoom and frame but not on the shape, so every style's pieces
          // line up at the same point.
          const WallFrameBox box = WallFrame(zoom, frame);
          text << "  frame " << name << " x=" << box.anchorX << " y=" << box.anchorY << "\n";
        }
        text << "end\n";
      }
  // Posts (4095 + zoom) and the lowered corners (5119 + zoom, with their
  // masks at 6143 + zoom): a frame per drawable direction mask.
  for (int32_t zoom = 1; zoom <= 3; ++zoom)
    for (int32_t group : {4095, 5119, 6143}) {
      // The groups 5119 and 6143 both take the lowered post, so corners and their masks name the
      // same files. At zoom 2 the three ids are 4097, 5121 and 6145.
      const bool lowered = group != 4095;
      text << "sprite " << group + zoom << " 502 palette=" << kPostPalette << " \""
           << (lowered ? "lowered corners" : "posts") << ", zoom " << zoom << "\"\n";
      for (uint8_t mask : PostFrameMasks()) {
        // Drawn for every mask even when the file exists, because each frame line needs this
        // mask's own anchor.
        const PostPicture post = DrawPost(mask, zoom, lowered);
        // The mask is not part of the name, so masks share one file per zoom and height, written
        // from the first mask that needs it. A picture one pixel wide gets a separate "_none"
        // name, so that it cannot stand in for a wider post.
        const std::string name = "Walls/Pieces/post_z" + std::to_string(zoom) + (lowered ? "_low" : "") +
                                 (post.image.width == 1 ? "_none" : "") + ".png";
        if (!written[name] && !WriteArtgenPng(root / name, post.image, error)) return false;
        written[name] = true;
        text << "  frame " << name << " x=" << post.anchorX << " y=" << post.anchorY << "\n";
      }
      text << "end\n";
    }
  if (!WriteDescription(root / "wall-pieces.sprite", text.str(), error)) return false;
  return WriteFanlightDoorPieces(root, error);
}

bool WriteFanlightDoorPieces(const std::filesystem::path& root, std::string& error) {
  std::ostringstream text;
  text << "# Made by artgen: the fanlight door's own wall pieces, in the door's file.\n";
  text << "file GameData/Objects/Door.iff\n";
  // The palette has the same number as the first sprite.
  constexpr int32_t kPalette = kFanlightDoorPieces;
  text << "palette " << kPalette << " Walls/Pieces/shape_pal.png\n";
  for (bool lowered : {false, true})
    for (int32_t zoom = 1; zoom <= 3; ++zoom) {
      const WallShape shape = lowered ? WallShape::kFanlightDoorLowered : WallShape::kFanlightDoor;
      // Standing pieces take offsets 0 to 2 and lowered ones 3 to 5: lowered at zoom 2 is 3 + 2 -
      // 1 = 4.
      text << "sprite " << kFanlightDoorPieces + (lowered ? 3 : 0) + zoom - 1 << " 502 palette=" << kPalette
           << " \"fanlight door" << (lowered ? " lowered" : "") << ", zoom " << zoom << "\"\n";
      for (int32_t frame = 0; frame < 4; ++frame) {
        const std::string name = "Walls/Pieces/fanlight" + std::string(lowered ? "_low" : "") + "_z" +
                                 std::to_string(zoom) + "_f" + std::to_string(frame) + ".png";
        if (!WriteArtgenPng(root / name, DrawWallShape(shape, zoom, frame), error)) return false;
        const WallFrameBox box = WallFrame(zoom, frame);
        text << "  frame " << name << " x=" << box.anchorX << " y=" << box.anchorY << "\n";
      }
      text << "end\n";
    }
  return WriteDescription(root / "door-wall-pieces.sprite", text.str(), error);
}

platform::Image FloorSheet() {
  const int32_t rowHeight = (8 << 3) + kArtgenGap;
  // The pictures are 32, 64 and 128 wide; with the left gap and one gap after each, the sheet is
  // 240 wide. The row height, 64 + 4, is set by zoom 3.
  const int32_t width = kArtgenGap + (16 << 1) + (16 << 2) + (16 << 3) + 3 * kArtgenGap;
  platform::Image sheet = Sheet(width, kArtgenGap + static_cast<int32_t>(FloorPatterns().size()) * rowHeight);
  int32_t y = kArtgenGap;
  for (const FloorPattern& pattern : FloorPatterns()) {
    int32_t x = kArtgenGap;
    for (int32_t zoom = 1; zoom <= 3; ++zoom) {
      Paste(sheet, DrawFloor(pattern, zoom), x, y);
      x += (16 << zoom) + kArtgenGap;
    }
    y += rowHeight;
  }
  return sheet;
}

platform::Image WallSheet() {
  // Zoom 1 only, so the sheet stays small; zooms 2 and 3 are drawn alike.
  int32_t width = kArtgenGap;
  for (int32_t zoom = 1; zoom <= 1; ++zoom)
    for (int32_t frame = 0; frame < 4; ++frame) width += WallFrameWidth(zoom, frame) + kArtgenGap;
  // Frame 3 sets the height of every row; a taller frame would reach into the row below.
  const int32_t rowHeight = WallFrameHeight(1, 3) + kArtgenGap;
  platform::Image sheet = Sheet(width, kArtgenGap + static_cast<int32_t>(WallPatterns().size()) * rowHeight);
  int32_t y = kArtgenGap;
  for (const WallPattern& pattern : WallPatterns()) {
    int32_t x = kArtgenGap;
    for (int32_t zoom = 1; zoom <= 1; ++zoom)
      for (int32_t frame = 0; frame < 4; ++frame) {
        Paste(sheet, DrawWallFrame(pattern, zoom, frame), x, y);
        x += WallFrameWidth(zoom, frame) + kArtgenGap;
      }
    y += rowHeight;
  }
  return sheet;
}

platform::Image WallPieceSheet(int32_t zoom) {
  // Every shape in its four frames, coloured by the brick wallpaper, on a
  // row each; then the standing and lowered post.
  const WallPattern* brick = &WallPatterns().front();
  for (const WallPattern& p : WallPatterns())
    if (p.number == 5) brick = &p;
  std::vector<platform::Image> paper;
  int32_t width = kArtgenGap, rowHeight = 0;
  for (int32_t frame = 0; frame < 4; ++frame) {
    paper.push_back(DrawWallFrame(*brick, zoom, frame));
    // `width` becomes the width of one shape's block: four frames with their gaps, and a gap in
    // front.
    width += WallFrameWidth(zoom, frame) + kArtgenGap;
    rowHeight = std::max(rowHeight, WallFrameHeight(zoom, frame));
  }
  // Four shapes to a row.
  const int32_t shapes = static_cast<int32_t>(WallShape::kCapTop) + 1, perRow = 4;
  // Rounds up, so a part-filled row counts: 10 shapes need 13 / 4 = 3 rows. The sheet below gets
  // one row more for the posts.
  const int32_t rows = (shapes + perRow - 1) / perRow;
  platform::Image sheet = Sheet(kArtgenGap + perRow * width, kArtgenGap + (rows + 1) * (rowHeight + kArtgenGap));
  for (int32_t s = 0; s < shapes; ++s) {
    // Shape 6 goes to column 2 of row 1, counted from 0.
    int32_t x = kArtgenGap + (s % perRow) * width;
    const int32_t y = kArtgenGap + (s / perRow) * (rowHeight + kArtgenGap);
    for (int32_t frame = 0; frame < 4; ++frame) {
      const platform::Image shape = DrawWallShape(static_cast<WallShape>(s), zoom, frame);
      // Starts clear and takes the wallpaper's colour only where the shape is opaque, so holes
      // show the sheet's ground. Shape and paper are read at the same px, py, so both must have
      // the same frame layout.
      platform::Image coloured = MakePicture(shape.width, shape.height);
      for (int32_t py = 0; py < shape.height; ++py)
        for (int32_t px = 0; px < shape.width; ++px)
          if (shape.At(px, py)[3] != 0) PutPixel(coloured, px, py, PixelAt(paper[static_cast<size_t>(frame)], px, py));
      Paste(sheet, coloured, x, y);
      x += shape.width + kArtgenGap;
    }
  }
  const int32_t y = kArtgenGap + rows * (rowHeight + kArtgenGap);
  Paste(sheet, DrawPost(1, zoom, false).image, kArtgenGap, y);
  // Starts at x = 20, which leaves 16 columns for the standing post at x = 4.
  Paste(sheet, DrawPost(1, zoom, true).image, 3 * kArtgenGap + 8, y);
  return sheet;
}

}  // namespace artgen
