#include "tools/artgen/ArtgenOutput.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/artbake/MedianCut.h"
#include "tools/artgen/ArtPicture.h"
#include "tools/artgen/FloorPatterns.h"
#include "tools/artgen/WallPatterns.h"

namespace artgen {

namespace {

constexpr int32_t kArtgenGap = 4;
constexpr uint32_t kArtgenSheetGround = 0x404040;

bool WriteArtgenPng(const std::filesystem::path& path, const platform::Image& image, std::string& error) {
  std::filesystem::create_directories(path.parent_path());
  return platform::WritePngFile(path.string(), image, &error);
}

bool WriteSwatch(const std::filesystem::path& path, const std::vector<uint32_t>& colours, std::string& error) {
  platform::Image swatch = MakePicture(static_cast<int32_t>(colours.size()), 1);
  for (size_t i = 0; i < colours.size(); ++i) PutPixel(swatch, static_cast<int32_t>(i), 0, colours[i]);
  return WriteArtgenPng(path, swatch, error);
}

// Copies `image` onto `sheet` at x, y, transparent pixels left alone.
void Paste(platform::Image& sheet, const platform::Image& image, int32_t x0, int32_t y0) {
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x)
      if (image.channels != 4 || image.At(x, y)[3] != 0) PutPixel(sheet, x0 + x, y0 + y, PixelAt(image, x, y));
}

platform::Image Sheet(int32_t width, int32_t height) {
  platform::Image sheet = MakePicture(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) PutPixel(sheet, x, y, kArtgenSheetGround);
  return sheet;
}

// Through a temporary file, so that a stopped run leaves no half description.
bool WriteDescription(const std::filesystem::path& path, const std::string& text, std::string& error) {
  std::filesystem::path temporary = path;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << text;
    if (!out) {
      error = "cannot write " + temporary.string();
      return false;
    }
  }
  std::error_code failed;
  std::filesystem::rename(temporary, path, failed);
  if (failed) error = "cannot write " + path.string() + ": " + failed.message();
  return !failed;
}

}  // namespace

std::vector<uint32_t> ReduceColours(std::vector<platform::Image*> pictures) {
  artbake::MedianCut cut;
  for (const platform::Image* p : pictures)
    for (int32_t y = 0; y < p->height; ++y)
      for (int32_t x = 0; x < p->width; ++x)
        if (p->At(x, y)[3] != 0) cut.Add(PixelAt(*p, x, y));
  cut.Build(255);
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
    const std::vector<uint32_t> colours = ReduceColours({&zooms[0], &zooms[1], &zooms[2]});
    const std::string stem = "Floors/floor" + std::to_string(pattern.number);
    if (!WriteSwatch(root / (stem + "_pal.png"), colours, error)) return false;
    const int32_t palette = 100 + pattern.number;
    text << "palette " << palette << " " << stem << "_pal.png\n";
    for (int32_t zoom = 1; zoom <= 3; ++zoom) {
      const std::string picture = stem + "_z" + std::to_string(zoom) + ".png";
      if (!WriteArtgenPng(root / picture, zooms[static_cast<size_t>(zoom - 1)], error)) return false;
      text << "sprite2 " << pattern.number + 256 * (zoom - 1) << " 1000 palette=" << palette << " \"" << pattern.name
           << "\"\n  frame " << picture << "\nend\n";
    }
  }
  if (!WriteDescription(root / "floor-patterns.sprite", text.str(), error)) return false;
  text.str("");
  text << "# Made by artgen: the wallpaper patterns.\n";
  text << "file GameData/walls.iff\n";
  for (const WallPattern& pattern : WallPatterns()) {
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
  return WriteDescription(root / "wall-patterns.sprite", text.str(), error);
}

platform::Image FloorSheet() {
  const int32_t rowHeight = (8 << 3) + kArtgenGap;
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

}  // namespace artgen
