/*
 * Decodes depthless sprite frames into one byte per pixel and marks what lies outside the picture
 * in each row. DecodeTrimmedSpriteMask checks the header's size, fills the image with the
 * transparent index, lets DecodeSpriteMask write the runs over it, and then trims the row ends to
 * 255. The fill has to come first, since the decoder writes only where the stream has a run or a
 * skip.
 */
#include "houseview/SpriteMask.h"

#include <algorithm>
#include <cstring>

#include "houseview/Sprite2Walk.h"

namespace tova {

namespace {

// Bounds each side, and so keeps a trimmed image to 16 MiB at most.
constexpr int32_t kSpriteMaskLargest = 4096;

// How many bytes equal to `value` the row starts with (or ends with), eight
// at a time: a frame's header may ask for rows thousands of bytes wide.
size_t SpriteMaskLeadingRun(const uint8_t* bytes, size_t count, uint8_t value) {
  // The multiplication repeats the value in all eight bytes: 0x0A gives 0x0A0A0A0A0A0A0A0A.
  const uint64_t pattern = 0x0101010101010101ull * value;
  size_t n = 0;
  for (uint64_t word = 0; n + 8 <= count; n += 8) {
    std::memcpy(&word, bytes + n, 8);
    // The word that differs may still begin with matching bytes; the byte loop counts those.
    if (word != pattern) break;
  }
  while (n < count && bytes[n] == value) ++n;
  return n;
}

size_t SpriteMaskTrailingRun(const uint8_t* bytes, size_t count, uint8_t value) {
  const uint64_t pattern = 0x0101010101010101ull * value;
  size_t n = 0;
  for (uint64_t word = 0; n + 8 <= count; n += 8) {
    // Takes the last eight bytes not yet counted: with count 20 and n 8, those from offset 4.
    std::memcpy(&word, bytes + count - n - 8, 8);
    if (word != pattern) break;
  }
  while (n < count && bytes[count - n - 1] == value) ++n;
  return n;
}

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
    // Cuts the run at the right edge: column 60 and count 10 in a width of 64 write four bytes.
    const int32_t end = std::min(column + count, width);
    if (end <= column) return;
    uint8_t* out = pixels + static_cast<int64_t>(row) * width + column;
    if (bytes != nullptr)
      std::memcpy(out, bytes, static_cast<size_t>(end - column));
    else
      std::memset(out, transparent, static_cast<size_t>(end - column));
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
  const size_t rowBytes = static_cast<size_t>(width);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * rowBytes;
    const size_t leading = SpriteMaskLeadingRun(row, rowBytes, transparent);
    std::memset(row, 255, leading);
    // Looks only past the leading run, so a wholly transparent row is not counted twice. With T
    // transparent, T T 5 T 6 T becomes 255 255 5 T 6 255: the inner T stays.
    const size_t trailing = SpriteMaskTrailingRun(row + leading, rowBytes - leading, transparent);
    std::memset(row + rowBytes - trailing, 255, trailing);
  }
  return image;
}

}  // namespace tova
