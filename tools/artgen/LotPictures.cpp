#include "tools/artgen/LotPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "tools/artgen/ArtPicture.h"
#include "tools/artgen/ArtgenOutput.h"

namespace artgen {

namespace {

constexpr int32_t kLotSamples = 4;           // per pixel side, for smooth edges
constexpr float kLotSize = 10;               // the plot's side in tiles
constexpr float kLotStep = 4.5f;             // pixels per tile across the picture
constexpr float kLotTop = 21.0f;             // the plot's far corner, down the picture
constexpr float kLotSkirt = 0.5f;            // the soil under the plot's near edges, in tiles
constexpr float kLotOverhang = 0.35f;        // of the roof past the walls
constexpr float kLotCutHeight = 0.45f;       // of the near walls in the roofless look
constexpr uint32_t kLotLawn = 0x5AA244, kLotSoil = 0x7A5A3A, kLotPath = 0xCDBFA2, kLotLeaves = 0x2F7A2C;
constexpr uint32_t kLotTrunk = 0x6A4A2C, kLotGlass = 0x9CC8E8, kLotDoor = 0x6E4628, kLotWallpaper = 0xE8E0CC;
constexpr uint32_t kLotBrick = 0x9A4634, kLotBed = 0x5A7AB4, kLotTable = 0x9A6A3C;
constexpr uint32_t kLotSignRed = 0xC8342C, kLotSignStake = 0xE8D8A8;

struct LotPoint {
  float x, y, z;
};

// A canvas `kLotSamples` times finer than the picture: each sample a colour
// or empty. Shapes are painted far to near.
struct LotCanvas {
  int32_t width = kLotPictureWidth * kLotSamples, height = kLotPictureHeight * kLotSamples;
  std::vector<uint32_t> colour = std::vector<uint32_t>(static_cast<size_t>(width * height));
  std::vector<bool> drawn = std::vector<bool>(static_cast<size_t>(width * height));

  static std::pair<float, float> Project(const LotPoint& p) {
    return {(kLotPictureWidth / 2.0f + (p.x - p.y) * kLotStep) * kLotSamples,
            (kLotTop + (p.x + p.y) * kLotStep / 2 - p.z * kLotStep) * kLotSamples};
  }

  // A convex polygon, its corners in either turning order; `shade(sx, sy)`
  // gives the colour of a sample (in picture pixels).
  template <typename Shade>
  void Fill(const std::vector<LotPoint>& corners, Shade shade) {
    std::vector<std::pair<float, float>> at;
    for (const LotPoint& c : corners) at.push_back(Project(c));
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const auto& [x, y] : at) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    for (int32_t y = std::max(0, static_cast<int32_t>(top)); y < std::min(height, static_cast<int32_t>(bottom) + 1); ++y)
      for (int32_t x = std::max(0, static_cast<int32_t>(left)); x < std::min(width, static_cast<int32_t>(right) + 1); ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        int32_t positive = 0, negative = 0;
        for (size_t i = 0; i < at.size(); ++i) {
          const auto& [ax, ay] = at[i];
          const auto& [bx, by] = at[(i + 1) % at.size()];
          const float cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
          positive += cross > 0, negative += cross < 0;
        }
        if (positive > 0 && negative > 0) continue;
        colour[static_cast<size_t>(y * width + x)] = shade(px / kLotSamples, py / kLotSamples);
        drawn[static_cast<size_t>(y * width + x)] = true;
      }
  }
  void Fill(const std::vector<LotPoint>& corners, uint32_t plain) {
    Fill(corners, [plain](float, float) { return plain; });
  }
};

// A rectangle on a vertical wall face from (ax, ay) to (bx, by): `u` along
// the face, `v` up it, both in tiles.
std::vector<LotPoint> LotFacePatch(LotPoint a, LotPoint b, float u0, float u1, float v0, float v1) {
  const float length = std::hypot(b.x - a.x, b.y - a.y);
  const float dx = (b.x - a.x) / length, dy = (b.y - a.y) / length;
  return {{a.x + dx * u0, a.y + dy * u0, a.z + v0}, {a.x + dx * u1, a.y + dy * u1, a.z + v0},
          {a.x + dx * u1, a.y + dy * u1, a.z + v1}, {a.x + dx * u0, a.y + dy * u0, a.z + v1}};
}

// A box's two faces the view sees (towards +x and +y) and its top.
void LotBox(LotCanvas& canvas, float x0, float y0, float x1, float y1, float z0, float z1, uint32_t colour) {
  canvas.Fill({{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}, Shade(colour, 0.95f));
  canvas.Fill({{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}, Shade(colour, 0.75f));
  canvas.Fill({{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, Shade(colour, 1.12f));
}

// Windows along a wall face, and the door in the middle of the front one.
void LotOpenings(LotCanvas& canvas, const LotLook& look, LotPoint a, LotPoint b, float shade, bool door) {
  const float length = std::hypot(b.x - a.x, b.y - a.y);
  const int32_t storeys = look.height > 3.5f ? 2 : 1;
  const float storey = look.height / static_cast<float>(storeys);
  const int32_t windows = std::max(1, static_cast<int32_t>(length / 1.6f));
  for (int32_t s = 0; s < storeys; ++s)
    for (int32_t w = 0; w < windows; ++w) {
      const float centre = length * (static_cast<float>(w) + 0.5f) / static_cast<float>(windows);
      if (door && s == 0 && std::fabs(centre - length / 2) < 0.8f) continue;
      const float bottom = static_cast<float>(s) * storey + storey * 0.35f;
      canvas.Fill(LotFacePatch(a, b, centre - 0.35f, centre + 0.35f, bottom, bottom + storey * 0.4f), Shade(kLotGlass, shade));
    }
  if (door) canvas.Fill(LotFacePatch(a, b, length / 2 - 0.35f, length / 2 + 0.35f, 0, std::min(1.6f, storey * 0.75f)), Shade(kLotDoor, shade));
}

void LotTree(LotCanvas& canvas, float x, float y) {
  canvas.Fill(LotFacePatch({x - 0.1f, y + 0.1f, 0}, {x + 0.1f, y - 0.1f, 0}, 0, 0.28f, 0, 1.6f), kLotTrunk);
  const auto [cx, cy] = LotCanvas::Project({x, y, 2.4f});
  const float radius = 1.3f * kLotStep * kLotSamples;
  // A round crown lit from the upper left, its leaves a little noise.
  for (int32_t py = 0; py < canvas.height; ++py)
    for (int32_t px = 0; px < canvas.width; ++px) {
      const float dx = (static_cast<float>(px) + 0.5f - cx) / radius, dy = (static_cast<float>(py) + 0.5f - cy) / radius;
      if (dx * dx + dy * dy >= 1) continue;
      const size_t i = static_cast<size_t>(py * canvas.width + px);
      const float lit = 1.15f - 0.45f * (dx + dy);
      canvas.colour[i] = Shade(kLotLeaves, lit * (0.85f + 0.3f * TileNoise(static_cast<float>(px) / 6, static_cast<float>(py) / 6, 64, 11)));
      canvas.drawn[i] = true;
    }
}

void LotGround(LotCanvas& canvas, const LotLook& look) {
  const float s = kLotSize;
  canvas.Fill({{s, 0, 0}, {s, s, 0}, {s, s, -kLotSkirt}, {s, 0, -kLotSkirt}}, Shade(kLotSoil, 0.8f));
  canvas.Fill({{0, s, 0}, {s, s, 0}, {s, s, -kLotSkirt}, {0, s, -kLotSkirt}}, kLotSoil);
  canvas.Fill({{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}},
              [](float x, float y) { return Shade(kLotLawn, 0.88f + 0.24f * TileNoise(x / 2, y / 2, 64, 3)); });
  // The path from the front door to the plot's near edge.
  const float middle = (look.x0 + look.x1) / 2;
  canvas.Fill({{middle - 0.5f, look.y1, 0}, {middle + 0.5f, look.y1, 0}, {middle + 0.5f, s, 0}, {middle - 0.5f, s, 0}}, kLotPath);
}

// The rooms seen from above: floor, the far walls' inner faces, a bed and a
// table, a partition and the near walls cut low.
void LotRooms(LotCanvas& canvas, const LotLook& look) {
  const float t = 0.2f, h = look.height, xm = (look.x0 + look.x1) / 2;
  canvas.Fill({{look.x0, look.y0, 0}, {look.x1, look.y0, 0}, {look.x1, look.y1, 0}, {look.x0, look.y1, 0}},
              [&look](float x, float y) { return Shade(look.floor, std::fmod(x + y * 2, 3.0f) < 0.5f ? 0.85f : 1.0f); });
  canvas.Fill({{look.x0 + t, look.y0 + t, 0}, {look.x1, look.y0 + t, 0}, {look.x1, look.y0 + t, h}, {look.x0 + t, look.y0 + t, h}}, kLotWallpaper);
  canvas.Fill({{look.x0 + t, look.y0 + t, 0}, {look.x0 + t, look.y1, 0}, {look.x0 + t, look.y1, h}, {look.x0 + t, look.y0 + t, h}},
              Shade(kLotWallpaper, 0.85f));
  LotBox(canvas, look.x0, look.y0, look.x1, look.y0 + t, h, h, look.wall);
  LotBox(canvas, look.x0, look.y0, look.x0 + t, look.y1, h, h, look.wall);
  LotBox(canvas, look.x0 + 0.6f, look.y0 + 0.6f, look.x0 + 2.0f, look.y0 + 2.4f, 0, 0.5f, kLotBed);
  LotBox(canvas, xm + 0.6f, look.y0 + 1.0f, xm + 1.6f, look.y0 + 2.0f, 0, 0.7f, kLotTable);
  LotBox(canvas, xm - t / 2, look.y0, xm + t / 2, look.y1, 0, kLotCutHeight, kLotWallpaper);
  LotBox(canvas, look.x1 - t, look.y0, look.x1, look.y1, 0, kLotCutHeight, look.wall);
  LotBox(canvas, look.x0, look.y1 - t, look.x1, look.y1, 0, kLotCutHeight, look.wall);
}

void LotRoofed(LotCanvas& canvas, const LotLook& look) {
  const float h = look.height, o = kLotOverhang, top = h + look.rise;
  const float ym = (look.y0 + look.y1) / 2;
  const LotPoint nearLeft{look.x0, look.y1, 0}, nearRight{look.x1, look.y1, 0}, farRight{look.x1, look.y0, 0};
  LotBox(canvas, look.x0, look.y0, look.x1, look.y1, 0, h, look.wall);
  LotOpenings(canvas, look, nearLeft, nearRight, 1.0f, true);
  LotOpenings(canvas, look, nearRight, farRight, 0.8f, false);
  const float ex0 = look.x0 - o, ex1 = look.x1 + o, ey0 = look.y0 - o, ey1 = look.y1 + o;
  // A hipped roof's ridge stops short of the ends; a gable's runs to them
  // over the end walls.
  const float inset = look.hipped ? (look.y1 - look.y0) / 2 : 0;
  const float rx0 = ex0 + inset, rx1 = ex1 - inset;
  const auto shingles = [](uint32_t base) {
    return [base](float, float y) { return Shade(base, std::fmod(y, 1.5f) < 0.35f ? 0.82f : 1.0f); };
  };
  canvas.Fill({{ex0, ey0, h}, {ex1, ey0, h}, {rx1, ym, top}, {rx0, ym, top}}, shingles(Shade(look.roof, 1.15f)));
  if (look.chimney) LotBox(canvas, look.x1 - 1.2f, look.y0 + 0.4f, look.x1 - 0.6f, look.y0 + 1.0f, h, top + 0.6f, kLotBrick);
  if (look.hipped) {
    canvas.Fill({{ex1, ey0, h}, {ex1, ey1, h}, {rx1, ym, top}}, shingles(Shade(look.roof, 0.78f)));
  } else {
    canvas.Fill({{look.x1, look.y0, h}, {look.x1, look.y1, h}, {look.x1, ym, top}}, Shade(look.wall, 0.75f));
    canvas.Fill({{ex1, ey0, h}, {ex1, ym, top}, {ex1, ym, top - 0.15f}, {ex1, ey0, h - 0.15f}}, Shade(look.roof, 0.6f));
  }
  canvas.Fill({{ex0, ey1, h}, {ex1, ey1, h}, {rx1, ym, top}, {rx0, ym, top}}, shingles(look.roof));
}

// A vacant plot's sign: a red board with a white band on two posts, facing
// the street, and surveyor's stakes at the plot's corners.
void LotForSaleSign(LotCanvas& canvas) {
  for (const auto& [x, y] : {std::pair{1.0f, 1.0f}, {9.0f, 1.0f}, {1.0f, 9.0f}, {9.0f, 9.0f}})
    LotBox(canvas, x - 0.12f, y - 0.12f, x + 0.12f, y + 0.12f, 0, 0.7f, kLotSignStake);
  const float y = 7.2f, x0 = 3.2f, x1 = 6.8f;
  for (const float x : {x0 + 0.3f, x1 - 0.5f}) LotBox(canvas, x, y - 0.2f, x + 0.2f, y, 0, 3.2f, kLotTrunk);
  LotBox(canvas, x0, y, x1, y + 0.15f, 1.5f, 3.4f, kLotSignRed);
  canvas.Fill(LotFacePatch({x0, y + 0.15f, 0}, {x1, y + 0.15f, 0}, 0.25f, x1 - x0 - 0.25f, 2.05f, 2.85f), 0xF4F0E8u);
  // Letters too small to read stand as dark strokes on the band.
  for (int32_t letter = 0; letter < 7; ++letter) {
    if (letter == 3) continue;
    const float u = 0.5f + static_cast<float>(letter) * 0.4f;
    canvas.Fill(LotFacePatch({x0, y + 0.15f, 0}, {x1, y + 0.15f, 0}, u, u + 0.22f, 2.2f, 2.7f), Shade(kLotSignRed, 0.6f));
  }
}

// Each pixel the mean of its drawn samples; half drawn or less is empty.
platform::Image LotResolve(const LotCanvas& canvas) {
  platform::Image image = MakePicture(kLotPictureWidth, kLotPictureHeight);
  for (int32_t y = 0; y < kLotPictureHeight; ++y)
    for (int32_t x = 0; x < kLotPictureWidth; ++x) {
      std::array<float, 3> sum{};
      int32_t count = 0;
      for (int32_t sy = 0; sy < kLotSamples; ++sy)
        for (int32_t sx = 0; sx < kLotSamples; ++sx) {
          const size_t i = static_cast<size_t>((y * kLotSamples + sy) * canvas.width + x * kLotSamples + sx);
          if (!canvas.drawn[i]) continue;
          ++count;
          for (int32_t k = 0; k < 3; ++k) sum[static_cast<size_t>(k)] += static_cast<float>((canvas.colour[i] >> (16 - 8 * k)) & 0xFF);
        }
      if (2 * count <= kLotSamples * kLotSamples) continue;
      uint32_t rgb = 0;
      for (int32_t k = 0; k < 3; ++k) rgb |= static_cast<uint32_t>(sum[static_cast<size_t>(k)] / static_cast<float>(count) + 0.5f) << (16 - 8 * k);
      PutPixel(image, x, y, rgb);
    }
  // The neighbourhood keeps them as 8-bit pictures.
  ReduceColours({&image});
  return image;
}

}  // namespace

const std::vector<LotLook>& LotLooks() {
  // name, wall, roof, floor, house corners, wall height, roof rise, hipped, chimney, trees
  static const std::vector<LotLook> looks = {
      {"house01", 0xE6DCBE, 0xAA3C32, 0xB08A5A, 3.0f, 2.5f, 7.0f, 6.5f, 2.2f, 1.6f, false, true, {{8.5f, 1.5f}}},
      {"house02", 0xF2F2F0, 0x3C5A96, 0xC8C0B0, 1.8f, 3.0f, 8.2f, 6.6f, 2.2f, 1.4f, true, false, {{1.2f, 1.2f}, {8.8f, 8.4f}}},
      {"house03", 0xD2A878, 0x5A783C, 0x8C6A44, 3.5f, 2.0f, 6.5f, 6.5f, 4.2f, 2.0f, false, true, {{1.5f, 8.2f}}},
      {"house05", 0xDCE6D2, 0x8A4E3A, 0xB89870, 1.5f, 2.6f, 8.5f, 6.4f, 2.2f, 1.5f, false, false, {{8.8f, 8.6f}}},
  };
  return looks;
}

platform::Image DrawLotPicture(const LotLook& look, bool withRoof) {
  LotCanvas canvas;
  LotGround(canvas, look);
  const float houseDepth = look.x1 + look.y1;
  for (const auto& [x, y] : look.trees)
    if (x + y < houseDepth) LotTree(canvas, x, y);
  if (withRoof) LotRoofed(canvas, look);
  else LotRooms(canvas, look);
  for (const auto& [x, y] : look.trees)
    if (x + y >= houseDepth) LotTree(canvas, x, y);
  return LotResolve(canvas);
}

platform::Image DrawForSalePicture() {
  LotCanvas canvas;
  const float s = kLotSize;
  canvas.Fill({{s, 0, 0}, {s, s, 0}, {s, s, -kLotSkirt}, {s, 0, -kLotSkirt}}, Shade(kLotSoil, 0.8f));
  canvas.Fill({{0, s, 0}, {s, s, 0}, {s, s, -kLotSkirt}, {0, s, -kLotSkirt}}, kLotSoil);
  // Unmown: a paler, patchier lawn than a kept garden's.
  canvas.Fill({{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}}, [](float x, float y) {
    return Shade(Mix(kLotLawn, 0xA8B060, 0.3f), 0.84f + 0.32f * TileNoise(x / 3, y / 3, 64, 5));
  });
  LotForSaleSign(canvas);
  return LotResolve(canvas);
}

bool WriteLotPictures(const std::string& folder, std::string& error) {
  std::filesystem::create_directories(folder);
  for (const LotLook& look : LotLooks())
    if (!platform::WritePngFile(folder + "/" + look.name + "_thumb.png", DrawLotPicture(look, false), &error) ||
        !platform::WritePngFile(folder + "/" + look.name + "_roof.png", DrawLotPicture(look, true), &error))
      return false;
  return platform::WritePngFile(folder + "/forsale_thumb.png", DrawForSalePicture(), &error);
}

platform::Image LotSheet() {
  constexpr int32_t kScale = 3, kGap = 8;
  constexpr uint32_t kGrass = 0x6E9E4E;  // the neighbourhood's plots
  const int32_t count = static_cast<int32_t>(LotLooks().size());
  platform::Image sheet =
      MakePicture(kGap + (count * 2 + 1) * (kLotPictureWidth * kScale + kGap), kLotPictureHeight * kScale + 2 * kGap);
  for (int32_t y = 0; y < sheet.height; ++y)
    for (int32_t x = 0; x < sheet.width; ++x) PutPixel(sheet, x, y, 0x303030);
  int32_t left = kGap;
  std::vector<platform::Image> pictures;
  for (const LotLook& look : LotLooks())
    for (const bool roof : {false, true}) pictures.push_back(DrawLotPicture(look, roof));
  pictures.push_back(DrawForSalePicture());
  for (const platform::Image& picture : pictures) {
    for (int32_t y = 0; y < kLotPictureHeight * kScale; ++y)
      for (int32_t x = 0; x < kLotPictureWidth * kScale; ++x) {
        const bool drawn = picture.At(x / kScale, y / kScale)[3] != 0;
        PutPixel(sheet, left + x, kGap + y, drawn ? PixelAt(picture, x / kScale, y / kScale) : kGrass);
      }
    left += kLotPictureWidth * kScale + kGap;
  }
  return sheet;
}

}  // namespace artgen
