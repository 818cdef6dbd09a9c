#include "tools/artgen/LotPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <tuple>

#include "tools/artgen/ArtPicture.h"
#include "tools/artgen/ArtgenOutput.h"
#include "platform/FileDoor.h"

namespace artgen {

namespace {

constexpr int32_t kLotSamples = 4;           // per pixel side, for smooth edges
constexpr float kLotSize = 10;               // the plot's side in tiles
constexpr float kLotStep = 4.5f;             // pixels per tile across the picture
constexpr float kLotTop = 21.0f;             // the plot's far corner, down the picture
constexpr float kLotSkirt = 0.5f;            // the soil under the plot's near edges, in tiles
constexpr float kLotOverhang = 0.35f;        // of the roof past the walls
constexpr float kLotCutHeight = 0.45f;       // of the near walls in the roofless look
constexpr uint32_t kLotLawn = 0x5AA244, kLotSoil = 0x7A5A3A;
constexpr uint32_t kLotTrunk = 0x6A4A2C, kLotGlass = 0x9CC8E8, kLotDoor = 0x6E4628;
constexpr uint32_t kLotBrick = 0x9A4634;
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

// The plot in the picture's tiles: the whole lot fits the ten-tile diamond.
struct LotFrame {
  float scale;  // picture tiles per lot tile
  float X(float tile) const { return tile * scale; }
};

// A storey's walls, in picture tiles.
constexpr float kLotStorey = 1.25f;
constexpr float kLotWallThickness = 0.12f;
constexpr float kLotObjectSize = 0.32f, kLotObjectHeight = 0.3f;
constexpr uint32_t kLotPool = 0x3C8CD2, kLotObject = 0xB4783C;

void LotGround(LotCanvas& canvas) {
  const float s = kLotSize;
  canvas.Fill({{s, 0, 0}, {s, s, 0}, {s, s, -kLotSkirt}, {s, 0, -kLotSkirt}}, Shade(kLotSoil, 0.8f));
  canvas.Fill({{0, s, 0}, {s, s, 0}, {s, s, -kLotSkirt}, {0, s, -kLotSkirt}}, kLotSoil);
  canvas.Fill({{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}},
              [](float x, float y) { return Shade(kLotLawn, 0.88f + 0.24f * TileNoise(x / 2, y / 2, 64, 3)); });
}

// A flat rectangle of tiles X0..X1, Y0..Y1 (both inclusive) on the ground.
void LotTiles(LotCanvas& canvas, const LotFrame& f, const LotPlan::Run& r, float z, uint32_t colour, bool checked) {
  const float x0 = f.X(r.x0), y0 = f.X(r.y0), x1 = f.X(r.x1 + 1), y1 = f.X(r.y1 + 1), step = f.scale;
  canvas.Fill({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, [=](float px, float py) {
    if (!checked) return colour;
    return Shade(colour, static_cast<int32_t>((px + py * 2) / (step * 3)) % 2 == 0 ? 0.9f : 1.0f);
  });
}

// A box standing on the ground, drawn far to near with the others.
struct LotPiece {
  float x0, y0, x1, y1, z0, z1;
  uint32_t colour;
};

void LotDrawPieces(LotCanvas& canvas, std::vector<LotPiece> pieces) {
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const LotPiece& a, const LotPiece& b) { return a.x1 + a.y1 < b.x1 + b.y1; });
  for (const LotPiece& p : pieces) LotBox(canvas, p.x0, p.y0, p.x1, p.y1, p.z0, p.z1, p.colour);
}

// A wall run as thin boxes: straight runs as one, diagonal ones a step a tile.
void LotWallPieces(const LotFrame& f, const LotPlan::Run& w, float height, uint32_t colour, std::vector<LotPiece>& out) {
  const float t = kLotWallThickness / 2;
  const float dx = w.x1 - w.x0, dy = w.y1 - w.y0;
  const int32_t steps = static_cast<int32_t>(std::max(std::fabs(dx), std::fabs(dy)));
  if (dx == 0 || dy == 0) {
    out.push_back({f.X(std::min(w.x0, w.x1)) - t, f.X(std::min(w.y0, w.y1)) - t, f.X(std::max(w.x0, w.x1)) + t,
                   f.X(std::max(w.y0, w.y1)) + t, 0, height, colour});
    return;
  }
  for (int32_t i = 0; i < steps; ++i) {
    const float cx = w.x0 + dx * (static_cast<float>(i) + 0.5f) / static_cast<float>(steps);
    const float cy = w.y0 + dy * (static_cast<float>(i) + 0.5f) / static_cast<float>(steps);
    out.push_back({f.X(cx - 0.5f), f.X(cy - 0.5f), f.X(cx + 0.5f), f.X(cy + 0.5f), 0, height, colour});
  }
}

void LotObjectPieces(const LotFrame& f, const LotPlan& plan, std::vector<LotPiece>& out) {
  const float half = kLotObjectSize / 2;
  for (const auto& [x, y] : plan.objects)
    out.push_back({f.X(x + 0.5f) - half, f.X(y + 0.5f) - half, f.X(x + 0.5f) + half, f.X(y + 0.5f) + half, 0,
                   kLotObjectHeight, kLotObject});
}

// The ground floor seen from above: floors, pool, objects and the walls cut
// low, so the rooms show.
void LotRooms(LotCanvas& canvas, const LotFrame& f, const LotLook& look, const LotPlan& plan) {
  for (const LotPlan::Run& r : plan.floors)
    if (r.level == 1) LotTiles(canvas, f, r, 0.01f, look.floor, true);
  for (const LotPlan::Run& r : plan.pools) LotTiles(canvas, f, r, 0.01f, kLotPool, false);
  std::vector<LotPiece> pieces;
  for (const LotPlan::Run& w : plan.walls)
    if (w.level == 1) LotWallPieces(f, w, kLotCutHeight, look.wall, pieces);
  LotObjectPieces(f, plan, pieces);
  LotDrawPieces(canvas, pieces);
}

// The house under its roof, over the bounds of its ground-floor walls; what
// stands outside it (pool, objects) shows round it.
void LotRoofed(LotCanvas& canvas, const LotFrame& f, const LotLook& look, const LotPlan& plan) {
  float hx0 = 1e9f, hy0 = 1e9f, hx1 = -1e9f, hy1 = -1e9f;
  for (const LotPlan::Run& w : plan.walls)
    if (w.level == 1)
      hx0 = std::min({hx0, w.x0, w.x1}), hy0 = std::min({hy0, w.y0, w.y1}), hx1 = std::max({hx1, w.x0, w.x1}),
      hy1 = std::max({hy1, w.y0, w.y1});
  const float x0 = f.X(hx0), y0 = f.X(hy0), x1 = f.X(hx1), y1 = f.X(hy1);
  for (const LotPlan::Run& r : plan.pools) LotTiles(canvas, f, r, 0.01f, kLotPool, false);
  std::vector<LotPiece> outside;
  const float half = kLotObjectSize / 2;
  for (const auto& [x, y] : plan.objects) {
    if (x >= hx0 && x < hx1 && y >= hy0 && y < hy1) continue;
    outside.push_back({f.X(x + 0.5f) - half, f.X(y + 0.5f) - half, f.X(x + 0.5f) + half, f.X(y + 0.5f) + half, 0,
                       kLotObjectHeight, kLotObject});
  }
  std::vector<LotPiece> behind, before;
  for (const LotPiece& p : outside) (p.x1 + p.y1 <= x1 + y1 ? behind : before).push_back(p);
  LotDrawPieces(canvas, behind);
  const float h = kLotStorey * static_cast<float>(plan.storeys), o = kLotOverhang;
  const float rise = std::min(x1 - x0, y1 - y0) * 0.45f, top = h + rise;
  const float ym = (y0 + y1) / 2;
  LotBox(canvas, x0, y0, x1, y1, 0, h, look.wall);
  // Windows along the two faces the view sees, one row a storey; the door
  // in the middle of the front.
  const LotPoint nearLeft{x0, y1, 0}, nearRight{x1, y1, 0}, farRight{x1, y0, 0};
  for (const auto& [a, b, shade, door] :
       {std::tuple{nearLeft, nearRight, 1.0f, true}, std::tuple{nearRight, farRight, 0.8f, false}}) {
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    const int32_t windows = std::max(1, static_cast<int32_t>(length / 1.2f));
    for (int32_t s = 0; s < plan.storeys; ++s)
      for (int32_t w = 0; w < windows; ++w) {
        const float centre = length * (static_cast<float>(w) + 0.5f) / static_cast<float>(windows);
        if (door && s == 0 && std::fabs(centre - length / 2) < 0.5f) continue;
        const float bottom = static_cast<float>(s) * kLotStorey + kLotStorey * 0.35f;
        canvas.Fill(LotFacePatch(a, b, centre - 0.22f, centre + 0.22f, bottom, bottom + kLotStorey * 0.4f), Shade(kLotGlass, shade));
      }
    if (door) canvas.Fill(LotFacePatch(a, b, length / 2 - 0.25f, length / 2 + 0.25f, 0, kLotStorey * 0.75f), Shade(kLotDoor, shade));
  }
  const float ex0 = x0 - o, ex1 = x1 + o, ey0 = y0 - o, ey1 = y1 + o;
  // A hipped roof's ridge stops short of the ends; a gable's runs to them
  // over the end walls.
  const float inset = look.hipped ? (y1 - y0) / 2 : 0;
  const float rx0 = ex0 + inset, rx1 = ex1 - inset;
  const auto shingles = [](uint32_t base) {
    return [base](float, float y) { return Shade(base, std::fmod(y, 1.0f) < 0.25f ? 0.82f : 1.0f); };
  };
  canvas.Fill({{ex0, ey0, h}, {ex1, ey0, h}, {rx1, ym, top}, {rx0, ym, top}}, shingles(Shade(look.roof, 1.15f)));
  if (look.chimney) LotBox(canvas, x1 - 0.8f, y0 + 0.3f, x1 - 0.4f, y0 + 0.7f, h, top + 0.4f, kLotBrick);
  if (look.hipped) {
    canvas.Fill({{ex1, ey0, h}, {ex1, ey1, h}, {rx1, ym, top}}, shingles(Shade(look.roof, 0.78f)));
  } else {
    canvas.Fill({{x1, y0, h}, {x1, y1, h}, {x1, ym, top}}, Shade(look.wall, 0.75f));
    canvas.Fill({{ex1, ey0, h}, {ex1, ym, top}, {ex1, ym, top - 0.1f}, {ex1, ey0, h - 0.1f}}, Shade(look.roof, 0.6f));
  }
  canvas.Fill({{ex0, ey1, h}, {ex1, ey1, h}, {rx1, ym, top}, {rx0, ym, top}}, shingles(look.roof));
  LotDrawPieces(canvas, before);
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
  // name, source, wall, roof, floor, hipped, chimney
  static const std::vector<LotLook> looks = {
      {"house01", "House01.lot", 0xE6DCBE, 0xAA3C32, 0xB08A5A, false, true},
      {"house02", "House02.lot", 0xC4D2AE, 0x3C5A96, 0xC8A070, true, true},
      {"house03", "House03.lot", 0xD2A878, 0x5A783C, 0x8C6A44, false, true},
      {"house04", "House04.lot", 0xA8BCD8, 0x6A4A3A, 0x5A3A22, true, true},
      {"house05", "House05.lot", 0xDCE6D2, 0x8A4E3A, 0xB89870, false, false},
      {"house07", "House07.lot", 0xE6DCBE, 0x8A4E3A, 0xB08A5A, false, false},
      {"house08", "House08.lot", 0xD8C8A8, 0x4A5A6A, 0xB89870, true, false},
  };
  return looks;
}

std::string LotSourceFolder() { return TOVA_LOT_SOURCES; }

bool ParseLotPlan(const std::string& text, LotPlan& plan, std::string& error) {
  plan = {};
  std::istringstream lines(text);
  std::string line;
  for (int32_t number = 1; std::getline(lines, line); ++number) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    std::vector<float> v;
    for (float f; words >> f;) v.push_back(f);
    const auto need = [&](size_t n) {
      if (v.size() >= n) return true;
      error = "line " + std::to_string(number) + ": '" + word + "' needs " + std::to_string(n) + " numbers";
      return false;
    };
    const auto level = [&](size_t at) { return v.size() > at ? static_cast<int32_t>(v[at]) : 1; };
    if (word == "size") {
      if (!need(1)) return false;
      plan.size = static_cast<int32_t>(v[0]);
    } else if (word == "wall" || word == "diagonal") {
      if (!need(4)) return false;
      plan.walls.push_back({v[0], v[1], v[2], v[3], level(6)});
    } else if (word == "box") {
      if (!need(4)) return false;
      const int32_t l = level(6);
      for (const LotPlan::Run& side : {LotPlan::Run{v[0], v[1], v[2], v[1], l}, LotPlan::Run{v[2], v[1], v[2], v[3], l},
                                       LotPlan::Run{v[0], v[3], v[2], v[3], l}, LotPlan::Run{v[0], v[1], v[0], v[3], l}})
        plan.walls.push_back(side);
    } else if (word == "floor") {
      if (!need(4)) return false;
      plan.floors.push_back({v[0], v[1], v[2], v[3], level(5)});
    } else if (word == "pool" || word == "water") {
      if (!need(4)) return false;
      plan.pools.push_back({v[0], v[1], v[2], v[3], 1});
    } else if (word == "object") {
      // Objects kept off the lot (no tile) are not seen; GUIDs are hex.
      std::istringstream again(line);
      std::string guid;
      float x = 0, y = 0;
      again >> word >> guid;
      if (again >> x >> y) plan.objects.emplace_back(x, y);
    }
  }
  if (plan.size < 4 || plan.size > 64) {
    error = "no 'size' from 4 to 64";
    return false;
  }
  for (const LotPlan::Run& w : plan.walls) plan.storeys = std::max(plan.storeys, w.level);
  return true;
}

platform::Image DrawLotPicture(const LotLook& look, const LotPlan& plan, bool withRoof) {
  LotCanvas canvas;
  LotGround(canvas);
  const LotFrame frame{kLotSize / static_cast<float>(std::max(plan.size, 1))};
  if (withRoof && plan.HasHouse()) LotRoofed(canvas, frame, look, plan);
  else LotRooms(canvas, frame, look, plan);
  return LotResolve(canvas);
}

namespace {

bool ReadLotPlan(const std::string& folder, const LotLook& look, LotPlan& plan, std::string& error) {
  std::string text;
  if (!platform::ReadWholeFile((std::filesystem::path(folder) / look.source).string(), text)) {
    error = "cannot read " + (std::filesystem::path(folder) / look.source).string();
    return false;
  }
  if (ParseLotPlan(text, plan, error)) return true;
  error = look.source + ": " + error;
  return false;
}

}  // namespace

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

platform::Image DrawKeptPlotPicture() {
  LotCanvas canvas;
  LotGround(canvas);
  // A picket fence along the plot's two far sides, a post at every unit.
  constexpr float kRail = 0.08f, kLow = 0.25f, kHigh = 0.55f, kPostTop = 0.7f;
  LotBox(canvas, 1.0f, 1.0f - kRail, 9.0f, 1.0f, kLow, kHigh, kLotSignStake);
  LotBox(canvas, 1.0f - kRail, 1.0f, 1.0f, 9.0f, kLow, kHigh, kLotSignStake);
  for (int32_t i = 1; i <= 9; ++i) {
    const float at = static_cast<float>(i);
    LotBox(canvas, at - 0.1f, 0.9f, at + 0.1f, 1.1f, 0, kPostTop, kLotSignStake);
    if (i > 1) LotBox(canvas, 0.9f, at - 0.1f, 1.1f, at + 0.1f, 0, kPostTop, kLotSignStake);
  }
  return LotResolve(canvas);
}

bool WriteLotPictures(const std::string& folder, std::string& error, const std::string& sources) {
  std::filesystem::create_directories(folder);
  for (const LotLook& look : LotLooks()) {
    LotPlan plan;
    if (!ReadLotPlan(sources, look, plan, error) ||
        !platform::WritePngFile(folder + "/" + look.name + "_thumb.png", DrawLotPicture(look, plan, false), &error) ||
        (plan.HasHouse() && !platform::WritePngFile(folder + "/" + look.name + "_roof.png", DrawLotPicture(look, plan, true), &error)))
      return false;
  }
  return platform::WritePngFile(folder + "/forsale_thumb.png", DrawForSalePicture(), &error) &&
         platform::WritePngFile(folder + "/keptplot_thumb.png", DrawKeptPlotPicture(), &error);
}

platform::Image LotSheet() {
  constexpr int32_t kScale = 3, kGap = 8;
  constexpr uint32_t kGrass = 0x6E9E4E;  // the neighbourhood's plots
  std::vector<platform::Image> pictures;
  for (const LotLook& look : LotLooks()) {
    LotPlan plan;
    std::string error;
    if (!ReadLotPlan(LotSourceFolder(), look, plan, error)) continue;
    pictures.push_back(DrawLotPicture(look, plan, false));
    if (plan.HasHouse()) pictures.push_back(DrawLotPicture(look, plan, true));
  }
  pictures.push_back(DrawForSalePicture());
  const int32_t count = static_cast<int32_t>(pictures.size());
  platform::Image sheet = MakePicture(kGap + count * (kLotPictureWidth * kScale + kGap), kLotPictureHeight * kScale + 2 * kGap);
  for (int32_t y = 0; y < sheet.height; ++y)
    for (int32_t x = 0; x < sheet.width; ++x) PutPixel(sheet, x, y, 0x303030);
  int32_t left = kGap;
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
