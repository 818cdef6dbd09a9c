/*
 * Turns a colour picture and an alpha picture into display pixels and alpha bytes, and blends them
 * over 16-bit images. Load fetches both resources for LoadFrom, which reads them through
 * ReadBufferColours and stores the converted arrays by way of Set. One process-wide stamp sits on
 * top: InstallPictureStamp registers a callback that loads it when needed, locks the buffer and
 * calls Apply. The stored pixels are in the layout of one kind, so Load and Apply must be given
 * the same kind.
 */
#include "houseview/PictureStamp.h"

#include <algorithm>

#include "houseview/BlendTables.h"
#include "houseview/ImageFiles.h"
#include "houseview/PixelFormats.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cRZPalette.h"

namespace tova {

bool ReadBufferColours(cGZBuffer& image, std::vector<uint32_t>& out) {
  const int32_t w = image.Width(), h = image.Height();
  if (w <= 0 || h <= 0 || !image.Lock(cGZBuffer::kLockPixelAccess)) return false;
  const auto* bits = reinterpret_cast<const uint8_t*>(image.GetBits());
  const int32_t pitch = image.GetPitch(), depth = image.GetPixelFormat().bits;
  // The pitch is in bytes here and must hold a whole row. Any other depth skips the loop: out then
  // holds w * h zeros, the result is false, and the lock is still given back.
  bool ok = bits != nullptr && (depth == 8 || depth == 16) && pitch >= w * (depth / 8);
  out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (int32_t y = 0; ok && y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = bits + static_cast<intptr_t>(y) * pitch + x * (depth / 8);
      uint32_t rgb = 0;
      if (depth == 8) {
        uint32_t entry = *p;
        cRZPalette* palette = image.GetPalette();
        // An entry of a 16-bit palette is a 565 pixel and has to be split into channels; other
        // entries are taken as 0x00RRGGBB.
        if (palette != nullptr && palette->GetEntry(*p, entry) && palette->GetBits() == 16) {
          uint8_t r, g, b;
          cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, entry, r, g, b);
          entry = uint32_t{r} << 16 | uint32_t{g} << 8 | b;
        } else if (palette == nullptr) {
          entry = *p * 0x010101u;  // no palette: a grey level
        }
        rgb = entry & 0xFFFFFF;
      } else {
        uint8_t r, g, b;
        image.SplitColor(static_cast<uint32_t>(p[0] | p[1] << 8), r, g, b);
        rgb = uint32_t{r} << 16 | uint32_t{g} << 8 | b;
      }
      out[static_cast<size_t>(y * w + x)] = rgb;
    }
  image.Unlock(cGZBuffer::kLockPixelAccess);
  return ok;
}

bool PictureStamp::Load(int32_t kind) {
  Release();
  cGZBuffer* colour = nullptr;
  cGZBuffer* alpha = nullptr;
  bool ok = LoadImageByResID(kColourImage, colour, 0) && colour != nullptr &&
            LoadImageByResID(kAlphaImage, alpha, 0) && alpha != nullptr;
  if (ok) ok = LoadFrom(*colour, *alpha, kind);
  // Given back on failure too, even when only the colour picture was found; LoadFrom keeps copies,
  // not the pictures.
  if (colour != nullptr) colour->Release();
  if (alpha != nullptr) alpha->Release();
  return ok;
}

bool PictureStamp::LoadFrom(cGZBuffer& colour, cGZBuffer& alpha, int32_t kind) {
  Release();
  std::vector<uint32_t> colours, levels;
  if (colour.Width() != alpha.Width() || colour.Height() != alpha.Height() || !ReadBufferColours(colour, colours) ||
      !ReadBufferColours(alpha, levels))
    return false;
  std::vector<uint16_t> pixels(colours.size());
  std::vector<uint8_t> bytes(levels.size());
  for (size_t i = 0; i < colours.size(); ++i) pixels[i] = ConvertRGBToDisplay(colours[i], kind);
  // The alpha picture's grey level (its red channel) is the alpha.
  for (size_t i = 0; i < levels.size(); ++i) bytes[i] = static_cast<uint8_t>(levels[i] >> 16);
  return Set(std::move(pixels), std::move(bytes), colour.Width(), colour.Height());
}

bool PictureStamp::Set(std::vector<uint16_t> colours, std::vector<uint8_t> alpha, int32_t width, int32_t height) {
  // Emptied before the checks, so a refused call leaves no stamp rather than the former one.
  Release();
  if (width <= 0 || height <= 0 || colours.size() != static_cast<size_t>(width) * static_cast<size_t>(height) ||
      alpha.size() != colours.size())
    return false;
  mColours = std::move(colours);
  mAlpha = std::move(alpha);
  mWidth = width;
  mHeight = height;
  return true;
}

void PictureStamp::Release() {
  mColours.clear();
  mAlpha.clear();
  mWidth = mHeight = 0;
}

void PictureStamp::Apply(uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, int32_t kind) const {
  if (!IsLoaded() || pixels == nullptr || pitch < width) return;
  BuildBlendTable();
  // For a picture 800 wide and a stamp 100 wide, left is 697 and the last stamped column 796,
  // which leaves columns 797 to 799 free. A stamp larger than the picture gets a negative origin
  // and loses its left or top part.
  const int32_t left = width - kInset - mWidth, top = height - kInset - mHeight;
  for (int32_t y = 0; y < mHeight; ++y) {
    const int32_t ty = top + y;
    if (ty < 0 || ty >= height) continue;
    for (int32_t x = 0; x < mWidth; ++x) {
      const int32_t tx = left + x;
      const uint8_t a = mAlpha[static_cast<size_t>(y * mWidth + x)];
      // 8 is the lowest alpha with a level above 0: 7 >> 3 is 0, 8 >> 3 is 1 and 255 >> 3 is 31.
      if (tx < 0 || tx >= width || a < 8) continue;
      uint16_t& target = pixels[static_cast<intptr_t>(ty) * pitch + tx];
      const uint16_t stamp = mColours[static_cast<size_t>(y * mWidth + x)];
      target = kind == 1 ? BlendPixel555(target, stamp, a >> 3) : BlendPixel565(target, stamp, a >> 3);
    }
  }
}

namespace {

// The installed stamp: one for the program, read when first pressed (and
// again while its images cannot be found).
struct PictureStampInstalled {
  PictureStamp stamp;
  int32_t kind = 2;
};

PictureStampInstalled& InstalledPictureStamp() {
  static PictureStampInstalled installed;
  return installed;
}

void ApplyInstalledPictureStamp(cGZBuffer& buffer) {
  PictureStampInstalled& installed = InstalledPictureStamp();
  if (!installed.stamp.IsLoaded()) installed.stamp.Load(installed.kind);
  if (!installed.stamp.IsLoaded() || !buffer.Lock(64)) return;
  // GetPitch counts bytes and Apply wants 16-bit pixels, hence the halving.
  installed.stamp.Apply(buffer.GetBits(), buffer.Width(), buffer.Height(), buffer.GetPitch() / 2, installed.kind);
  buffer.Unlock(64);
}

}  // namespace

void InstallPictureStamp(int32_t kind) {
  PictureStampInstalled& installed = InstalledPictureStamp();
  // Loaded pixels are in the former kind's layout, so they are dropped and the next press converts
  // the images again. The same kind keeps them.
  if (installed.kind != kind) installed.stamp.Release();
  installed.kind = kind;
  SetPictureStampApply(&ApplyInstalledPictureStamp);
}

void UninstallPictureStamp() {
  SetPictureStampApply(nullptr);
  InstalledPictureStamp().stamp.Release();
}

}  // namespace tova
