#include "houseview/SpriteMask.h"

#include <algorithm>

#include "houseview/Sprite2Walk.h"

namespace tova {

namespace {

constexpr int32_t kSpriteMaskLargest = 4096;

}  // namespace

bool GetSpriteMaskSize(const uint8_t* frame, int32_t frameSize, int32_t& width, int32_t& height) {
  if (frame == nullptr || frameSize < kSprite2FrameHeader) return false;
  width = Sprite2StreamWord(frame);
  height = Sprite2StreamWord(frame + 2);
  return width > 0 && height > 0 && width <= kSpriteMaskLargest && height <= kSpriteMaskLargest;
}

void DecodeSpriteMask(const uint8_t* frame, int32_t frameSize, uint8_t* pixels, int32_t width, int32_t height) {
  if (frame == nullptr || pixels == nullptr || frameSize < kSprite2FrameHeader || width <= 0 || height <= 0) return;
  const uint8_t transparent = frame[10];
  // Writes what lands inside the image.
  const auto put = [&](int32_t row, int32_t column, int32_t count, const uint8_t* bytes) {
    if (row < 0 || row >= height || column >= width) return;
    uint8_t* out = pixels + static_cast<int64_t>(row) * width;
    for (int32_t x = column; x < std::min(column + count, width); ++x)
      out[x] = bytes != nullptr ? bytes[x - column] : transparent;
  };
  ForEachSprite2FrameRun<kSprite2Indices>(
      frame, frameSize, [&](const Sprite2Run& r) { put(r.row, r.column, r.count, r.payload); },
      [&](int32_t row, int32_t column, int32_t count) { put(row, column, count, nullptr); });
}

MaskImage DecodeTrimmedSpriteMask(const uint8_t* frame, int32_t frameSize) {
  MaskImage image;
  int32_t width = 0, height = 0;
  if (!GetSpriteMaskSize(frame, frameSize, width, height)) return image;
  const uint8_t transparent = frame[10];
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), transparent);
  DecodeSpriteMask(frame, frameSize, image.pixels.data(), width, height);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * width;
    int32_t first = 0;
    for (; first < width && row[first] == transparent; ++first) row[first] = 255;
    for (int32_t x = width - 1; x >= first && row[x] == transparent; --x) row[x] = 255;
  }
  return image;
}

}  // namespace tova
