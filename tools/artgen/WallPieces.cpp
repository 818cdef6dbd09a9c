#include "tools/artgen/WallPieces.h"

#include <cmath>

#include "tools/artgen/ArtPicture.h"
#include "tools/artgen/WallPatterns.h"

namespace artgen {

namespace {

constexpr uint32_t kWallPieceGrey = 0x808080;

// The stretch of a run that a doorway, window or arch leaves open; the
// diagonal's box is twice as wide, so its opening is half as wide a part.
void OpeningSpan(WallShape s, int32_t frame, float& from, float& to) {
  const bool wide = s == WallShape::kDoubleDoor || s == WallShape::kDoubleDoorLowered;
  float half = wide ? 0.42f : s == WallShape::kWindow ? 0.3f : s == WallShape::kArch ? 0.3f : 0.28f;
  if (frame == 2) half *= 0.5f;
  from = 0.5f - half;
  to = 0.5f + half;
}

// Whether the piece has a pixel `rise` pixels above its foot, `along` its
// run (0..1), at a zoom; `column` counts pixels along the box.
bool WallPieceHas(WallShape s, int32_t zoom, int32_t frame, float along, int32_t rise) {
  const int32_t storey = WallStoreyPixels(zoom), lowered = WallLoweredPixels(zoom);
  const float h = static_cast<float>(storey);
  const int32_t edge = 1 << (zoom - 1);  // rails and bars: 1, 2, 4 pixels
  if (rise < 0) return false;
  // Seen edge on, a diagonal-32 piece is a slab: the whole run when standing,
  // its own tile when lowered or low.
  const int32_t slabReach = (8 << zoom) * (frame == 3 ? 1 : 0);
  switch (s) {
    case WallShape::kPlain:
      return rise <= storey + 2 * slabReach;
    case WallShape::kLowered:
      return rise <= lowered + slabReach;
    case WallShape::kCapTop:
      return rise <= lowered + slabReach && rise > lowered + slabReach - edge;
    default:
      break;
  }
  if (frame == 3) {
    // No opening shows edge on; fences are as high as they stand.
    const float fence = s == WallShape::kPicketFence ? 0.34f : s == WallShape::kRailFence ? 0.3f
                        : s == WallShape::kLowWall   ? 0.24f : s == WallShape::kIronFence ? 0.4f : 0.0f;
    if (fence > 0) return rise <= static_cast<int32_t>(fence * h) + slabReach;
    const bool low = s == WallShape::kDoorLowered || s == WallShape::kDoubleDoorLowered ||
                     s == WallShape::kFanlightDoorLowered;
    return rise <= (low ? lowered + slabReach : storey + 2 * slabReach);
  }
  float from = 0, to = 0;
  OpeningSpan(s, frame, from, to);
  const bool inOpening = along >= from && along < to;
  switch (s) {
    case WallShape::kDoor:
    case WallShape::kDoubleDoor:
      // The threshold row stays, so the piece still stands on its ground.
      return rise <= storey && !(inOpening && rise >= 1 && rise <= static_cast<int32_t>(0.72f * h));
    case WallShape::kDoorLowered:
    case WallShape::kDoubleDoorLowered:
      return rise <= lowered && !(inOpening && rise >= 1);
    case WallShape::kFanlightDoor: {
      if (rise > storey) return false;
      const int32_t head = static_cast<int32_t>(0.72f * h), sill = static_cast<int32_t>(0.77f * h);
      if (!inOpening || rise < 1) return true;
      if (rise <= head) return false;  // the doorway
      if (rise < sill) return true;    // the transom over it
      // The half-round glass over the transom, split by one upright bar.
      const float x = (along - 0.5f) / (0.5f * (to - from));
      const float crown = x * x < 1 ? static_cast<float>(sill) + 0.17f * h * std::sqrt(1 - x * x) : 0;
      const float barWidth = static_cast<float>(edge) / static_cast<float>(16 << (zoom - 1)) * (frame == 2 ? 0.5f : 1.0f);
      return static_cast<float>(rise) > crown || std::fabs(along - 0.5f) < barWidth * 0.5f;
    }
    case WallShape::kFanlightDoorLowered: {
      // Jambs a quarter of the opening wide each side of the gap stand
      // three times the cut's height, above the cut door's own frame.
      if (!inOpening) {
        const float jamb = 0.25f * (to - from);
        const bool beside = along >= from - jamb && along < to + jamb;
        return rise <= (beside ? 3 * lowered : lowered);
      }
      return rise < 1;
    }
    case WallShape::kWindow: {
      if (rise > storey) return false;
      const int32_t sill = static_cast<int32_t>(0.36f * h), head = static_cast<int32_t>(0.74f * h);
      if (!inOpening || rise < sill || rise > head) return true;
      // Glazing bars across the middle of the opening.
      const float middle = 0.5f * (from + to);
      const float barWidth = static_cast<float>(edge) / static_cast<float>(16 << (zoom - 1)) * (frame == 2 ? 0.5f : 1.0f);
      return std::fabs(along - middle) < barWidth * 0.5f || std::abs(rise - (sill + head) / 2) < (edge + 1) / 2;
    }
    case WallShape::kArch: {
      if (rise > storey) return false;
      const float x = (along - 0.5f) / (0.5f * (to - from));
      const float crown = x * x < 1 ? 0.6f * h + 0.18f * h * std::sqrt(1 - x * x) : 0;
      return !(inOpening && rise >= 1 && static_cast<float>(rise) <= crown);
    }
    case WallShape::kPicketFence: {
      const int32_t top = static_cast<int32_t>(0.34f * h);
      const float boards = frame == 2 ? 10.0f : 5.0f;
      const float f = along * boards - std::floor(along * boards);
      const bool rail = std::abs(rise - top / 4) < edge || std::abs(rise - 3 * top / 4) < edge;
      // Pointed boards: a little lower at their edges.
      const int32_t boardTop = top - static_cast<int32_t>(std::fabs(f - 0.3f) / 0.3f * static_cast<float>(2 * edge));
      return rise == 0 || (f < 0.6f && rise <= boardTop) || (rail && rise <= top);
    }
    case WallShape::kRailFence: {
      const int32_t top = static_cast<int32_t>(0.3f * h);
      const float f = along * (frame == 2 ? 2.0f : 1.0f);
      const bool post = f - std::floor(f) < 0.12f;
      const bool rail = std::abs(rise - top / 3) < edge || std::abs(rise - 5 * top / 6) < edge + 1;
      return rise == 0 || (post && rise <= top) || (rail && rise <= top);
    }
    case WallShape::kLowWall:
      return rise <= static_cast<int32_t>(0.24f * h);
    case WallShape::kIronFence: {
      const int32_t top = static_cast<int32_t>(0.4f * h);
      const float bars = frame == 2 ? 16.0f : 8.0f;
      const float f = along * bars - std::floor(along * bars);
      return rise <= edge || (rise <= top && (f < 0.3f || rise > top - 2 * edge));
    }
    default:
      return false;
  }
}

// Drawable post masks: a diagonal never beside one of its neighbouring sides.
bool PostMaskDrawable(uint8_t m) {
  return !((m & 16) && (m & 3)) && !((m & 32) && (m & 6)) && !((m & 64) && (m & 12)) && !((m & 128) && (m & 9));
}

bool PostMaskStraight(uint8_t m) { return m == 5 || m == 10 || m == 80 || m == 160; }

}  // namespace

WallShape WallShapeOf(int32_t style, bool lowered) {
  switch (style) {
    case 2: return WallShape::kPicketFence;
    case 12: return WallShape::kRailFence;
    case 13: return WallShape::kLowWall;
    case 14: return WallShape::kIronFence;
    case 3: return lowered ? WallShape::kDoorLowered : WallShape::kDoor;
    case 15: return lowered ? WallShape::kDoubleDoorLowered : WallShape::kDoubleDoor;
    case 5: return lowered ? WallShape::kLowered : WallShape::kWindow;
    case 6: return lowered ? WallShape::kDoorLowered : WallShape::kArch;
    // Groups 14 and 16 (styles 7 and 8 standing) are the first-pass cap
    // forms of a cut wall, 18 and 20 its cut top drawn over them.
    case 7:
    case 8: return WallShape::kLowered;
    case 9:
    case 10: return lowered ? WallShape::kLowered : WallShape::kCapTop;
    default: return lowered ? WallShape::kLowered : WallShape::kPlain;
  }
}

const std::vector<int32_t>& WallPieceStyles() {
  static const std::vector<int32_t> styles = [] {
    std::vector<int32_t> s;
    for (int32_t style = 1; style <= 22; ++style) s.push_back(style);
    s.push_back(255);
    return s;
  }();
  return styles;
}

int32_t WallPieceGroup(int32_t style, bool lowered, int32_t zoom) {
  return 512 * (zoom - 1) + 2 * style + (lowered ? 1 : 0);
}

platform::Image DrawWallShape(WallShape shape, int32_t zoom, int32_t frame) {
  const WallFrameBox box = WallFrame(zoom, frame);
  platform::Image image = MakePicture(box.width, box.height);
  for (int32_t x = 0; x < box.width; ++x) {
    const int32_t foot = WallFootRow(zoom, frame, x);
    const float along = WallAlong(zoom, frame, x);
    for (int32_t y = 0; y < box.height; ++y)
      if (WallPieceHas(shape, zoom, frame, along, foot - y)) PutPixel(image, x, y, kWallPieceGrey);
  }
  return image;
}

std::vector<uint8_t> PostFrameMasks() {
  std::vector<uint8_t> masks;
  for (int32_t m = 1; m < 256; ++m)
    if (PostMaskDrawable(static_cast<uint8_t>(m))) masks.push_back(static_cast<uint8_t>(m));
  return masks;
}

uint32_t WallShapeGrey() { return kWallPieceGrey; }

std::vector<uint32_t> PostColours() { return {0xF4F0E6, 0xE4DED0, 0xCFC9BB, 0xB2AC9F, 0x8A8680}; }

PostPicture DrawPost(uint8_t mask, int32_t zoom, bool lowered) {
  const int32_t sx = 8 << zoom, sy = 4 << zoom;
  PostPicture post;
  if (mask == 0 || PostMaskStraight(mask)) {
    // A straight run needs no post: one clear pixel.
    post.image = MakePicture(1, 1);
    return post;
  }
  // A square pillar standing on the point, lit from the left.
  const int32_t width = (2 << (zoom - 1)) + 1;
  const int32_t height = (lowered ? WallLoweredPixels(zoom) : WallStoreyPixels(zoom)) + 1;
  const int32_t line = zoom == 3 ? 2 : 1;
  const std::vector<uint32_t> colours = PostColours();
  post.image = MakePicture(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint32_t c = x < width / 2 ? colours[1] : x == width / 2 ? colours[2] : colours[3];
      if (y < line) c = lowered ? colours[4] : colours[0];
      PutPixel(post.image, x, y, c);
    }
  // The pixel the draw names is the left corner of the post's tile, one
  // pixel left, half a tile below the foot and a storey up.
  post.anchorX = width / 2 - sx - 1;
  post.anchorY = sy;
  return post;
}

}  // namespace artgen
