// The small picture with alpha stamped into the lower-right corner of saved
// screenshots and follow-camera pictures: a colour image (resource 4400)
// and its alpha image (4401), read once through the pictures by resource
// id. Without either image nothing is stamped.
#pragma once

#include <cstdint>
#include <vector>

class cGZBuffer;

namespace tova {

// The 0x00RRGGBB colour of every pixel of an 8-bit (through its palette) or
// 16-bit picture, row after row; false when its pixels cannot be read.
bool ReadBufferColours(cGZBuffer& image, std::vector<uint32_t>& out);

class PictureStamp {
 public:
  static constexpr int32_t kColourImage = 4400;
  static constexpr int32_t kAlphaImage = 4401;
  static constexpr int32_t kInset = 3;  // pixels from the right and bottom edges

  // Reads both images (converted for a pixel kind); false when either is
  // missing or their sizes differ.
  bool Load(int32_t kind);
  // From two pictures already loaded (8-bit with a palette, or 16-bit).
  bool LoadFrom(cGZBuffer& colour, cGZBuffer& alpha, int32_t kind);
  // From plain arrays: display pixels and alpha bytes, row after row.
  bool Set(std::vector<uint16_t> colours, std::vector<uint8_t> alpha, int32_t width, int32_t height);
  void Release();
  bool IsLoaded() const { return mWidth > 0; }
  int32_t Width() const { return mWidth; }
  int32_t Height() const { return mHeight; }

  // Blends the stamp into a 16-bit picture (pitch in pixels) of the kind:
  // alpha below 8 leaves the pixel, else the blend at level alpha / 8.
  void Apply(uint16_t* pixels, int32_t width, int32_t height, int32_t pitch, int32_t kind) const;

 private:
  std::vector<uint16_t> mColours;
  std::vector<uint8_t> mAlpha;
  int32_t mWidth = 0, mHeight = 0;
};

// Makes the game's stamp (read on first use, for the pixel kind) the one
// the image writer presses into saved pictures.
void InstallPictureStamp(int32_t kind);
// No stamp from now on; the images are read again at the next install.
void UninstallPictureStamp();

}  // namespace tova
