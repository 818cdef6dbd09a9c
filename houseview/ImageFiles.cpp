/*
 * Turns 16-bit picture buffers into bitmaps in memory or image files on disk, and image files back
 * into buffers. Every export first cuts the requested rectangle to the buffer, then holds a lock
 * while it reads pixels, and gives an empty result or false if either step fails. The 24-bit
 * bitmap reads pixels by the global layout setting, while the paletted bitmap and the codec path
 * ask the buffer itself to split its colours. The codec path works on packed 32-bit pixels, top
 * row first, whereas both bitmap forms store their rows bottom-up. An optional stamp callback,
 * kept in a global, can draw on the buffer before it is saved as an image.
 */
#include "houseview/ImageFiles.h"

#include <algorithm>
#include <array>

#include "gamedata/GlobalContext.h"
#include "platform/AtomicFile.h"
#include "platform/koral/KoralAbi.h"
#include "simulation/ObjectDrawing.h"
#include "ui/graphics/KoralImageFile.h"
#include "ui/graphics/cGZBuffer.h"

namespace tova {

namespace {

// The same flags must go to Lock and to its matching Unlock, in the lock class as well as in the
// loader.
constexpr uint32_t kImageFilesLockFlags = 64;
PictureStampApply gImageFilesStamp = nullptr;

// Holds a buffer locked for pixel access while it lives.
class ImageFilesLock {
 public:
  explicit ImageFilesLock(cGZBuffer* buffer) : mBuffer(buffer) {
    // A lock counts only if the pixel pointer is there too, so Pixel may be called after Locked()
    // has returned true.
    mLocked = buffer != nullptr && buffer->Lock(kImageFilesLockFlags) && buffer->GetBits() != nullptr;
    if (!mLocked && buffer != nullptr && buffer->IsLocked()) buffer->Unlock(kImageFilesLockFlags);
  }
  ~ImageFilesLock() {
    if (mLocked) mBuffer->Unlock(kImageFilesLockFlags);
  }
  // A copy would unlock the same buffer a second time when destroyed.
  ImageFilesLock(const ImageFilesLock&) = delete;
  ImageFilesLock& operator=(const ImageFilesLock&) = delete;
  bool Locked() const { return mLocked; }
  // The pitch is in bytes and is halved to count 16-bit pixels. Coordinates are not checked here;
  // callers stay inside the rectangle from ImageFilesArea.
  uint16_t Pixel(int32_t x, int32_t y) const {
    return mBuffer->GetBits()[static_cast<size_t>(y) * static_cast<size_t>(mBuffer->GetPitch() / 2) +
                              static_cast<size_t>(x)];
  }

 private:
  cGZBuffer* mBuffer;
  bool mLocked = false;
};

// The rectangle asked for (the whole buffer when none), cut to the buffer;
// false when nothing of it is left.
bool ImageFilesArea(cGZBuffer* buffer, const cRZRect* rect, cRZRect& area) {
  if (buffer == nullptr || buffer->Width() <= 0 || buffer->Height() <= 0) return false;
  const cRZRect whole = buffer->GetBounds();
  if (rect == nullptr) {
    area = whole;
    return true;
  }
  return area.Intersect(*rect, whole);
}

// Writes the low byte first, whatever the machine's byte order: 1078 (0x436) becomes 36 04 00 00.
// The four bytes must already exist in the vector.
void ImageFilesPut32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The 54-byte header the in-memory bitmaps share: file size and the rest 0,
// as the game wrote them.
std::vector<uint8_t> ImageFilesHeader(int32_t width, int32_t height, uint16_t bits, size_t totalBytes,
                                      uint32_t pixelOffset) {
  // The zero fill also supplies the row padding, the unused palette entries and the header fields
  // not set below.
  std::vector<uint8_t> bytes(totalBytes, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  ImageFilesPut32(bytes, 10, pixelOffset);
  ImageFilesPut32(bytes, 14, 40);
  ImageFilesPut32(bytes, 18, static_cast<uint32_t>(width));
  // A positive height declares the rows bottom-up, which is how both callers write them.
  ImageFilesPut32(bytes, 22, static_cast<uint32_t>(height));
  // The plane count and the bit depth are 16-bit fields; their high bytes stay 0, which suits
  // depths of 8 and 24.
  bytes[26] = 1;
  bytes[28] = static_cast<uint8_t>(bits);
  return bytes;
}

int32_t ImageFilesPixelKind() { return gGlobalContext != nullptr ? gGlobalContext->pixelLayout : kPixelLayout565; }

// A 16-bit pixel widened to 0x00RRGGBB as the bitmap writer reads it.
uint32_t ImageFilesColour(uint16_t pixel, int32_t kind, bool treatAs555) {
  // A buffer already in 555 is widened as it is, and treatAs555 makes no difference.
  if (kind == kPixelLayout555) return WidenPixel555(pixel);
  // Red and green move down one bit and green loses its lowest, while blue stays: full green
  // 0x07E0 becomes 0x03E0, and white 0xFFFF becomes 0x7FFF.
  if (treatAs555) return WidenPixel555(static_cast<uint16_t>(((pixel >> 1) & 0x7FE0) | (pixel & 0x1F)));
  return WidenPixel565(pixel);
}

}  // namespace

// Bitmap rows are padded to a multiple of four bytes: width 5 needs 15 and takes 16, width 4 takes
// exactly 12.
size_t BitmapRowBytes24(int32_t width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}; }

std::vector<uint8_t> BufferToBitmap(cGZBuffer* buffer, bool treatAs555, const cRZRect* rect) {
  cRZRect area;
  if (!ImageFilesArea(buffer, rect, area)) return {};
  ImageFilesLock lock(buffer);
  if (!lock.Locked()) return {};
  const int32_t width = area.right - area.left, height = area.bottom - area.top;
  const size_t rowBytes = BitmapRowBytes24(width);
  std::vector<uint8_t> bytes =
      ImageFilesHeader(width, height, 24, kBitmapHeaderSize + rowBytes * static_cast<size_t>(height), 54);
  const int32_t kind = ImageFilesPixelKind();
  for (int32_t y = 0; y < height; ++y) {
    // Rows go bottom-up.
    uint8_t* row = bytes.data() + kBitmapHeaderSize + rowBytes * static_cast<size_t>(height - 1 - y);
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t rgb = ImageFilesColour(lock.Pixel(area.left + x, area.top + y), kind, treatAs555);
      // Bytes are stored blue, green, red: 0x112233 goes out as 33 22 11.
      row[3 * x] = static_cast<uint8_t>(rgb);
      row[3 * x + 1] = static_cast<uint8_t>(rgb >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(rgb >> 16);
    }
  }
  return bytes;
}

bool SaveBufferAsBitmapFile(const std::string& path, cGZBuffer* buffer) {
  const std::vector<uint8_t> bytes = BufferToBitmap(buffer, false, nullptr);
  // An empty bitmap means the buffer could not be read; returning here leaves any existing file as
  // it was.
  if (bytes.empty()) return false;
  return platform::SaveFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void SetPictureStampApply(PictureStampApply apply) { gImageFilesStamp = apply; }

bool SaveBufferAsImage(const std::string& path, cGZBuffer* buffer, const cRZRect* rect, int32_t quality,
                       bool stampOverlay, int32_t flags) {
  cRZRect area;
  if (!ImageFilesArea(buffer, rect, area)) return false;
  const int32_t width = area.right - area.left, height = area.bottom - area.top;
  // The size is checked before the pixel copy is allocated.
  if (!KoralSizeAcceptable(width, height)) return false;
  std::vector<uint32_t> pixels;
  {
    // The inner block ends the lock before the encoding and writing, which need only the copied
    // pixels.
    ImageFilesLock lock(buffer);
    if (!lock.Locked()) return false;
    // The stamp works on the caller's buffer, not on a copy, and must run before the loop for its
    // marks to reach the file.
    if (stampOverlay && gImageFilesStamp != nullptr) gImageFilesStamp(*buffer);
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        uint8_t red = 0, green = 0, blue = 0;
        buffer->SplitColor(lock.Pixel(area.left + x, area.top + y), red, green, blue);
        // The top byte is set to 0xFF, so every pixel is written fully opaque.
        pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
            0xFF000000u | (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
      }
  }
  return WriteImageFile(path, pixels.data(), width, height, quality, flags);
}

bool WriteImageFile(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height,
                    int32_t quality, int32_t flags, std::string* error) {
  return WriteCodecImage(path, width, height, pixels, error, quality, flags);
}

std::vector<uint32_t> ReadImageFile(const std::string& path, int32_t& width, int32_t& height, int32_t& extra,
                                    std::string* error) {
  // The outputs are zeroed first, so they read 0 after any failure.
  width = height = extra = 0;
  KoralImage image;
  if (!ReadCodecImage(path, image, error)) return {};
  const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  // Callers index the pixels by width and height, so a count that disagrees with them is refused.
  if (!KoralSizeAcceptable(image.width, image.height) || image.pixels.size() != count) {
    if (error) *error = path + ": picture size does not match its pixels";
    return {};
  }
  width = image.width;
  height = image.height;
  extra = image.bits;
  // The pixels are a member of a local, which a plain return would copy; the move avoids that.
  return std::move(image.pixels);
}

// Returns null when the file cannot be read or the buffer cannot be set up. The alpha of the
// file's pixels is dropped.
cGZBuffer* LoadImageFileToBuffer(const std::string& path) {
  int32_t width = 0, height = 0, extra = 0;
  const std::vector<uint32_t> pixels = ReadImageFile(path, width, height, extra);
  if (pixels.empty()) return nullptr;
  auto* buffer = new cGZBuffer;
  if (!buffer->Init(width, height, cGZBuffer::kFormat565, 16, nullptr, 0, cGZBuffer::kKindPlain) ||
      !buffer->Lock(kImageFilesLockFlags) || buffer->GetBits() == nullptr) {
    delete buffer;
    return nullptr;
  }
  uint16_t* bits = buffer->GetBits();
  // Rows in the buffer may be longer than the picture, so they are stepped by pitch, while the
  // source is packed by width.
  const size_t pitch = static_cast<size_t>(buffer->GetPitch() / 2);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      bits[static_cast<size_t>(y) * pitch + static_cast<size_t>(x)] = static_cast<uint16_t>(
          buffer->MakeColor(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)));
    }
  buffer->Unlock(kImageFilesLockFlags);
  // The reference is taken only once the buffer is filled; the failure path above deletes it
  // directly instead.
  buffer->AddRef();
  return buffer;
}

// Compares squared distances in red, green and blue and ignores the top byte. With black and white
// as the palette, 0x808080 is 49152 from black and 48387 from white, so index 1 wins. Equal
// distances keep the lower index, and a count of 0 gives index 0.
uint8_t NearestPaletteIndex(const uint32_t* palette, int32_t count, uint32_t rgb) {
  int32_t best = 0;
  int64_t bestDistance = INT64_MAX;
  const int32_t red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
  for (int32_t i = 0; i < std::min(count, 256); ++i) {
    const int32_t dr = static_cast<int32_t>((palette[i] >> 16) & 0xFF) - red;
    const int32_t dg = static_cast<int32_t>((palette[i] >> 8) & 0xFF) - green;
    const int32_t db = static_cast<int32_t>(palette[i] & 0xFF) - blue;
    const int64_t distance = int64_t{dr} * dr + int64_t{dg} * dg + int64_t{db} * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

std::vector<uint8_t> BufferToPalettedBitmap(cGZBuffer* buffer, const uint32_t* palette, int32_t count,
                                            const cRZRect* rect) {
  if (palette == nullptr || count <= 0) return {};
  count = std::min(count, 256);
  cRZRect area;
  if (!ImageFilesArea(buffer, rect, area)) return {};
  ImageFilesLock lock(buffer);
  if (!lock.Locked()) return {};
  const int32_t width = area.right - area.left, height = area.bottom - area.top;
  const size_t rowBytes = (static_cast<size_t>(width) + 3) & ~size_t{3};
  // The colour table always takes 256 entries of four bytes, however few are given, so the pixel
  // offset is fixed and the rest stay black.
  const size_t pixelOffset = kBitmapHeaderSize + 256 * 4;
  std::vector<uint8_t> bytes = ImageFilesHeader(width, height, 8, pixelOffset + rowBytes * static_cast<size_t>(height),
                                                static_cast<uint32_t>(pixelOffset));
  ImageFilesPut32(bytes, 46, 256);  // colours used
  for (int32_t i = 0; i < count; ++i) {
    // Entries are stored blue, green, red; the fourth byte keeps its 0.
    bytes[kBitmapHeaderSize + 4 * i] = static_cast<uint8_t>(palette[i]);
    bytes[kBitmapHeaderSize + 4 * i + 1] = static_cast<uint8_t>(palette[i] >> 8);
    bytes[kBitmapHeaderSize + 4 * i + 2] = static_cast<uint8_t>(palette[i] >> 16);
  }
  // A picture repeats few colours: each 16-bit value is looked up once.
  std::vector<int16_t> known(65536, -1);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = bytes.data() + pixelOffset + rowBytes * static_cast<size_t>(height - 1 - y);
    for (int32_t x = 0; x < width; ++x) {
      const uint16_t pixel = lock.Pixel(area.left + x, area.top + y);
      if (known[pixel] < 0) {
        uint8_t red = 0, green = 0, blue = 0;
        buffer->SplitColor(pixel, red, green, blue);
        known[pixel] = NearestPaletteIndex(palette, count, (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue);
      }
      row[x] = static_cast<uint8_t>(known[pixel]);
    }
  }
  return bytes;
}

}  // namespace tova
