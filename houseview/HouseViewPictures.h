// Pictures the house view makes beside its frame: a plain 565 picture, what
// an off-screen render is asked for and where it put the lot, and the five
// values the house file keeps beside the thumbnails.
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

namespace tova {

struct HouseViewPicture {
  int32_t width = 0, height = 0;
  std::vector<uint16_t> pixels;  // 565, row after row
  int32_t key = -1;              // the transparent pixel, or -1
  uint16_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct HouseOffscreenRequest {
  // Scroll of both INT_MAX: the lot's visible tiles are centred.
  static constexpr int32_t kCentred = INT_MAX;
  // The largest side of the picture drawn before the resampling.
  static constexpr int32_t kMaxSide = 4096;
  int32_t width = 0, height = 0;
  int32_t rotation = 0, zoom = 1;
  int32_t scrollX = kCentred, scrollY = kCentred;
  float scale = 1;
  int32_t level = 1;     // 0: level 2 with roofs
  bool roofs = false;
  uint16_t key = 0xF81F;
  bool wallsDown = false;
  // The walls cut away in front of this point of the picture, as the
  // cutaway cuts them in front of the pointer.
  bool cutaway = false;
  int32_t cutX = 0, cutY = 0;
  // Instead of the scroll: this lot point (unturned, sixteenths of a tile) at the
  // picture's middle on the level, the point `lift` pixels above it there.
  bool centreOnPoint = false;
  int32_t pointX = 0, pointY = 0, lift = 0;
  // The lot's people are drawn too, whatever the picture's size.
  bool people = false;
  // Beyond the lot the ground goes on as the view draws it (the key fills
  // only what nothing draws).
  bool surroundings = false;
};

// The centre tile's screen point and the near edge's lift, both >> 2.
struct HouseOffscreenPlacement {
  int32_t x = 0, y = 0, lift = 0;
};

// 'THMB': the lot centre's point less the first picture's trim offsets,
// the near-edge lift, and the second picture's trim offsets less the
// first's.
struct HouseThumbnailValues {
  int32_t values[5] = {0, 0, 0, 0, 0};
};

// The part of a picture whose pixels are not its key; empty (0 x 0) when
// every pixel is the key. `left` and `top` give where it was.
HouseViewPicture TrimPicture(const HouseViewPicture& picture, int32_t& left, int32_t& top);

}  // namespace tova
