// The shadow around the head that the pie menu shows: the scene behind the
// head loses its colour, so the head and the menu around it stand out.
#include <algorithm>

#include "houseview/HouseViewer.h"
#include "ui/graphics/cGZBuffer.h"

namespace tova {

// The stored rectangle is emptied first, so a frame without a shown popup leaves no stale area
// behind.
void HouseViewer::DrawPopupShadow() {
  mPopupShadow = {};
  const PersonPopup& popup = GetPersonPopup();
  if (!popup.shown) return;
  mPopupShadow = DrawPopupShadow(mScreen, mScreenDepth, mWidth, ScreenRect{0, 0, mWidth, mHeight}, popup,
                                 GetPopupRadius());
}

// Returns the clipped square it worked on, or an empty rectangle when nothing could be touched.
// Both buffers are indexed with the same row width.
ScreenRect HouseViewer::DrawPopupShadow(std::vector<uint16_t>& colour, const std::vector<uint16_t>& depth,
                                        int32_t width, const ScreenRect& clip, const PersonPopup& popup,
                                        int32_t radius) {
  if (!popup.shown || radius <= 0 || width <= 0) return {};
  // Rows are counted from the shorter buffer, so an index inside the area is valid in both.
  const int32_t rows = static_cast<int32_t>(std::min(colour.size(), depth.size()) / static_cast<size_t>(width));
  const ScreenRect area{std::max({popup.x - radius, clip.left, 0}), std::max({popup.y - radius, clip.top, 0}),
                        std::min({popup.x + radius, clip.right, width}),
                        std::min({popup.y + radius, clip.bottom, rows})};
  if (area.left >= area.right || area.top >= area.bottom) return {};
  const int64_t outer2 = static_cast<int64_t>(radius) * radius;
  // With radius 30 the full grey reaches 20 pixels and the fade fills the last 10. For radius 1 or
  // 2 inner equals radius, and the fade with its division is never reached.
  const int32_t inner = radius - radius / 3;
  const int64_t inner2 = static_cast<int64_t>(inner) * inner;
  for (int32_t y = area.top; y < area.bottom; ++y) {
    const int64_t dy = y - popup.y;
    for (int32_t x = area.left; x < area.right; ++x) {
      const int64_t dx = x - popup.x;
      const int64_t d2 = dx * dx + dy * dy;
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      if (d2 >= outer2 || depth[i] <= popup.depth) continue;
      uint8_t rgb[3];
      cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, colour[i], rgb[0], rgb[1], rgb[2]);
      // Half the average plus 8: three channels of 200 give 108, and three of 255 give 135, so it
      // fits a byte.
      const int32_t grey = (rgb[0] + rgb[1] + rgb[2]) / 6 + 8;
      uint8_t out[3];
      if (d2 < inner2) {
        out[0] = out[1] = out[2] = static_cast<uint8_t>(grey);
      } else {
        // The share of original colour grows with the squared distance. At radius 30, d2 = 650
        // gives g = 128, and a channel of 200 over grey 108 becomes 153.
        const auto g = static_cast<int32_t>(std::clamp<int64_t>((d2 - inner2) * 256 / (outer2 - inner2), 0, 255));
        for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((grey * (255 - g) + g * rgb[c]) >> 8);
      }
      colour[i] = static_cast<uint16_t>(cGZBuffer::MakeColorFor(cGZBuffer::kFormat565, out[0], out[1], out[2]));
    }
  }
  return area;
}

}  // namespace tova
