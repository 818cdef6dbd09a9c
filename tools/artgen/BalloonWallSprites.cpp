// The balloon icons and the plain walls file's pictures (declared in
// SpritePictures.h).
#include <algorithm>
#include <cmath>
#include <utility>
#include <string>

#include "tools/artgen/ArtPicture.h"
#include "tools/artgen/SpritePalettes.h"
#include "tools/artgen/SpritePictures.h"

namespace artgen {

namespace {

// Balloon pictures come in one frame per zoom, farthest first: an icon
// 16, 24 and 32 pixels across, a shape 28, 40 and 56 wide.
constexpr int32_t kIconSizes[3] = {16, 24, 32};
constexpr int32_t kShapeWidths[3] = {28, 40, 56};

constexpr uint32_t kInk = Rgb(0, 0, 0);
constexpr uint32_t kPaper = Rgb(255, 255, 255);

// A picture drawn from a colour at each point of the square (-1..1 both
// ways, y up); kNone leaves the point clear.
constexpr uint32_t kNone = 0xFFFFFFFFu;
template <typename Paint>
platform::Image Drawn(int32_t size, Paint paint) {
  platform::Image image = MakePicture(size, size);
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const double u = (x + 0.5) * 2.0 / size - 1.0, v = 1.0 - (y + 0.5) * 2.0 / size;
      const uint32_t colour = paint(u, v);
      if (colour != kNone) PutPixel(image, x, y, colour);
    }
  return image;
}

bool InCircle(double u, double v, double cu, double cv, double r) { return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= r * r; }

// The distance from a point to a segment.
double ToSegment(double u, double v, double au, double av, double bu, double bv) {
  const double du = bu - au, dv = bv - av, t = std::clamp(((u - au) * du + (v - av) * dv) / (du * du + dv * dv), 0.0, 1.0);
  return std::hypot(u - au - t * du, v - av - t * dv);
}

struct BalloonIcon {
  int32_t id;
  const char* name;
  uint32_t (*paint)(double u, double v);
};

uint32_t PaintHeart(double u, double v) {
  const double x = u * 1.15, y = v * 1.15 + 0.25;
  return std::pow(x * x + y * y - 1, 3) - x * x * y * y * y <= 0 ? Rgb(255, 51, 51) : kNone;
}
uint32_t PaintExclamation(double u, double v) {
  if (InCircle(u, v, 0, -0.75, 0.18)) return Rgb(204, 0, 0);
  return ToSegment(u, v, 0, 0.8, 0, -0.3) <= 0.17 ? Rgb(204, 0, 0) : kNone;
}
uint32_t PaintCross(double u, double v) {
  return std::abs(u - v) <= 0.22 && std::abs(u) <= 0.85 ? Rgb(204, 0, 0)
         : std::abs(u + v) <= 0.22 && std::abs(u) <= 0.85 ? Rgb(204, 0, 0)
                                                           : kNone;
}
uint32_t PaintFood(double u, double v) {  // an apple with its leaf
  if (ToSegment(u, v, 0.05, 0.55, 0.4, 0.85) <= 0.12) return Rgb(51, 153, 0);
  return InCircle(u, v, -0.3, -0.05, 0.62) || InCircle(u, v, 0.3, -0.05, 0.62) ? Rgb(204, 0, 0) : kNone;
}
uint32_t PaintSleep(double u, double v) {  // two Zs
  auto z = [&](double cu, double cv, double s) {
    return ToSegment(u, v, cu - s, cv + s, cu + s, cv + s) <= 0.1 || ToSegment(u, v, cu + s, cv + s, cu - s, cv - s) <= 0.1 ||
           ToSegment(u, v, cu - s, cv - s, cu + s, cv - s) <= 0.1;
  };
  return z(-0.35, -0.35, 0.45) || z(0.5, 0.5, 0.3) ? Rgb(0, 51, 153) : kNone;
}
uint32_t PaintWash(double u, double v) {  // a drop
  if (InCircle(u, v, 0, -0.3, 0.55)) return Rgb(51, 153, 255);
  return v > -0.3 && std::abs(u) <= 0.55 * (0.9 - v) / 1.2 ? Rgb(51, 153, 255) : kNone;
}
uint32_t PaintBathroom(double u, double v) {  // a toilet seen from the side
  if (u >= 0.2 && u <= 0.7 && v >= -0.1 && v <= 0.8) return Rgb(204, 204, 204);
  if (v <= 0 && v >= -0.45 && u >= -0.8 && u <= 0.7) return Rgb(153, 153, 153);
  return u >= -0.3 && u <= 0.3 && v < -0.45 && v >= -0.9 ? Rgb(153, 153, 153) : kNone;
}
uint32_t PaintCompany(double u, double v) {  // two people side by side
  const bool left = InCircle(u, v, -0.4, 0.35, 0.28) || (InCircle(u, v, -0.4, -0.6, 0.45) && v < -0.3);
  const bool right = InCircle(u, v, 0.4, 0.35, 0.28) || (InCircle(u, v, 0.4, -0.6, 0.45) && v < -0.3);
  return left ? Rgb(51, 102, 204) : right ? Rgb(204, 102, 51) : kNone;
}
uint32_t PaintFun(double u, double v) {  // a star
  const double angle = std::atan2(v, u) + 3.14159265 / 2, r = std::hypot(u, v);
  const double k = std::fmod(angle + 20 * 3.14159265, 2 * 3.14159265 / 5) / (2 * 3.14159265 / 5);
  const double edge = 0.42 + 0.5 * std::abs(k - 0.5) * 2;
  return r <= edge ? Rgb(255, 204, 0) : kNone;
}
uint32_t PaintSports(double u, double v) {  // a ball with its seams
  if (!InCircle(u, v, 0, 0, 0.85)) return kNone;
  if (std::abs(u) <= 0.07 || std::abs(v) <= 0.07 || std::abs(std::hypot(u - 0.9, v) - 0.6) <= 0.07) return kInk;
  return Rgb(255, 102, 0);
}
uint32_t PaintMusic(double u, double v) {  // a pair of notes
  if (InCircle(u, v, -0.45, -0.55, 0.25) || InCircle(u, v, 0.45, -0.4, 0.25)) return kInk;
  if (ToSegment(u, v, -0.25, -0.55, -0.25, 0.65) <= 0.07 || ToSegment(u, v, 0.65, -0.4, 0.65, 0.8) <= 0.07) return kInk;
  return ToSegment(u, v, -0.25, 0.6, 0.65, 0.75) <= 0.13 ? kInk : kNone;
}
uint32_t PaintCooking(double u, double v) {  // a pot with steam
  if (u >= -0.65 && u <= 0.65 && v >= -0.8 && v <= 0.0) return Rgb(102, 102, 102);
  if (std::abs(v + 0.1) <= 0.08 && std::abs(u) <= 0.9) return Rgb(51, 51, 51);
  const double wave = 0.1 * std::sin(v * 9);
  return v > 0.15 && (std::abs(u + 0.3 - wave) <= 0.07 || std::abs(u - 0.3 - wave) <= 0.07) ? Rgb(153, 153, 153) : kNone;
}
uint32_t PaintGossip(double u, double v) {  // three dots
  return InCircle(u, v, -0.6, 0, 0.2) || InCircle(u, v, 0, 0, 0.2) || InCircle(u, v, 0.6, 0, 0.2) ? Rgb(153, 0, 153) : kNone;
}
uint32_t PaintBooks(double u, double v) {  // an open book
  if (v < -0.6 || v > 0.55 || std::abs(u) > 0.9) return kNone;
  if (std::abs(u) <= 0.05) return Rgb(102, 0, 0);
  const double page = v - 0.12 * std::abs(u);
  if (page > 0.4) return kNone;
  return std::abs(u) > 0.78 || page < -0.5 ? Rgb(153, 0, 0)
         : (static_cast<int32_t>((page + 1) * 7) % 2 == 0 && std::abs(u) > 0.2 && std::abs(u) < 0.65) ? Rgb(102, 102, 102)
                                                                                                      : kPaper;
}

// Icons by id: the standard group (100), the needs (400) and the talk (500).
constexpr BalloonIcon kBalloonIcons[] = {
    {100, "heart", PaintHeart},     {101, "exclamation", PaintExclamation}, {102, "cross", PaintCross},
    {400, "food", PaintFood},       {401, "sleep", PaintSleep},             {402, "wash", PaintWash},
    {403, "bathroom", PaintBathroom}, {404, "company", PaintCompany},       {405, "fun", PaintFun},
    {500, "sports", PaintSports},   {501, "music", PaintMusic},             {502, "cooking", PaintCooking},
    {503, "gossip", PaintGossip},   {504, "books", PaintBooks},
};

// A balloon's shape at a width: its body the square at the top, its tail
// below, ending at the bottom a third of the way across.
platform::Image BalloonShapePicture(int32_t type, int32_t w) {
  const int32_t h = w * 3 / 2;
  platform::Image image = MakePicture(w, h);
  const double r = w / 2.0, line = std::max(1.0, w / 28.0);
  const double tipX = w / 3.0, tipY = h - 1.0;
  auto inside = [&](double x, double y) {
    const double dx = x - r, dy = y - r;
    if (type == 0) {  // a cloud of puffs, then small circles trailing to the tip
      const double a = std::atan2(dy, dx), bump = 0.08 * std::abs(std::sin(a * 4));
      if (std::hypot(dx / (r - 1), dy / (0.8 * r)) <= 0.9 + bump) return true;
      for (int32_t i = 0; i < 2; ++i) {
        const double t = 0.45 + 0.35 * i, cx = r + (tipX - r) * t, cy = 1.7 * r + (tipY - 1.7 * r) * t;
        if (std::hypot(x - cx, y - cy) <= r * (0.2 - 0.07 * i)) return true;
      }
      return false;
    }
    if (type == 1) {  // a jagged burst with one spike down to the tip
      const double a = std::atan2(dy, dx), spikes = std::abs(std::fmod(a * 12 / 6.2831853 + 100.0, 1.0) - 0.5) * 2;
      if (std::hypot(dx, dy) <= r * (0.7 + 0.3 * spikes) - 1) return true;
      const double t = (y - 1.6 * r) / (tipY - 1.6 * r);
      return t >= 0 && t <= 1 && std::abs(x - (r + (tipX - r) * t)) <= r * 0.25 * (1 - t);
    }
    // speech: a rounded bubble with a tail to the tip
    if (std::hypot(dx / (r - 1), dy / (0.82 * r)) <= 1) return true;
    const double t = (y - 1.5 * r) / (tipY - 1.5 * r);
    return t >= 0 && t <= 1 && x >= tipX - (1 - t) * r * 0.05 && x <= tipX + (1 - t) * r * 0.45;
  };
  const uint32_t fill = type == 1 ? Rgb(255, 255, 204) : kPaper, edge = type == 1 ? Rgb(204, 0, 0) : kInk;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      if (!inside(px, py)) continue;
      bool border = false;
      for (const auto& [ox, oy] : {std::pair{line, 0.0}, {-line, 0.0}, {0.0, line}, {0.0, -line}})
        border = border || !inside(px + ox, py + oy);
      PutPixel(image, x, y, border ? edge : fill);
    }
  return image;
}

// A wall along one upper edge of a tile's diamond at a zoom: side 0 runs
// down to the right along the upper-right edge, side 1 up to the right
// along the upper-left edge. Its shape's grey levels are depth classes (the
// foot class 0, the face class 5); its wallpaper has stripes above a red
// dado rail.
struct PlainWall {
  int32_t w, storey, side;
  int32_t Height() const { return storey + w / 2; }
  int32_t Foot(int32_t x) const { return (side == 0 ? x / 2 : w / 2 - 1 - x / 2) + storey; }
  bool Inside(int32_t x, int32_t y) const { return Foot(x) - storey <= y && y <= Foot(x); }
};

platform::Image PlainWallShape(const PlainWall& wall) {
  platform::Image image = MakePicture(wall.w, wall.Height());
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < wall.w; ++x) {
      if (!wall.Inside(x, y)) continue;
      const uint32_t level = y >= wall.Foot(x) - 1 ? 230 : 100;
      PutPixel(image, x, y, Rgb(level, level, level));
    }
  return image;
}

platform::Image PlainWallPaper(const PlainWall& wall) {
  platform::Image image = MakePicture(wall.w, wall.Height());
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < wall.w; ++x) {
      if (!wall.Inside(x, y)) continue;
      const int32_t band = (y - (wall.Foot(x) - wall.storey)) * 16 / wall.storey;
      const int32_t shade = band < 10 ? ((x * 8 / wall.w) % 2 ? 24 : 20) : 14;
      const size_t index = band == 10 ? 18 : static_cast<size_t>((band < 10 ? 1 : 0) * 32 + shade);
      PutPixel(image, x, y, Pal256()[index]);
    }
  return image;
}

}  // namespace

std::vector<ContentPicture> BalloonAndWallSprites() {
  std::vector<ContentPicture> pictures;
  // Each balloon picture with its depth picture: nearest wherever it is
  // drawn, so that it stands in front of whatever it is drawn over.
  const auto add = [&pictures](const std::string& name, platform::Image image) {
    platform::Image depth = MakePicture(image.width, image.height);
    for (int32_t y = 0; y < image.height; ++y)
      for (int32_t x = 0; x < image.width; ++x)
        if (image.At(x, y)[3] != 0) PutPixel(depth, x, y, Rgb(0, 0, 0));
    pictures.push_back({"Sprites/Balloons/" + name + ".png", std::move(image)});
    pictures.push_back({"Sprites/Balloons/" + name + "_z.png", std::move(depth)});
  };
  for (const BalloonIcon& icon : kBalloonIcons)
    for (int32_t zoom = 0; zoom < 3; ++zoom) add(icon.name + std::to_string(zoom), Drawn(kIconSizes[zoom], icon.paint));
  constexpr const char* shapes[3] = {"thought", "scream", "speak"};
  for (int32_t type = 0; type < 3; ++type)
    for (int32_t zoom = 0; zoom < 3; ++zoom)
      add(shapes[type] + std::to_string(zoom), BalloonShapePicture(type, kShapeWidths[zoom]));
  for (int32_t zoom = 1; zoom <= 3; ++zoom)
    for (int32_t side = 0; side < 2; ++side) {
      const PlainWall wall{16 << (zoom - 1), 58 << (zoom - 1), side};
      const std::string name = std::to_string(zoom) + "_" + std::to_string(side) + ".png";
      pictures.push_back({"Sprites/wall" + name, PlainWallShape(wall)});
      pictures.push_back({"Sprites/paper" + name, PlainWallPaper(wall)});
    }
  return pictures;
}

}  // namespace artgen
