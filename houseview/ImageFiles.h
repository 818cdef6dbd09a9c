// Pictures of the house leave the program as image files and some come back:
// 16-bit buffers convert to a 24-bit bitmap built in memory, to any format
// the codec plug-in writes (chosen by the file name's extension, through
// ui/graphics/KoralImageFile.h), and to an 8-bit bitmap in the game's
// palette for the lot thumbnails. Nothing here throws: a missing buffer, a
// failed lock, an unknown extension or a plug-in failure gives false or none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/cRZRect.h"

class cGZBuffer;

namespace tova {

// Bitmap header size and the padded bytes of one 24-bit row.
constexpr size_t kBitmapHeaderSize = 54;
size_t BitmapRowBytes24(int32_t width);

// The 24-bit bitmap of `rect` (the whole buffer when null), cut to the
// buffer. Pixels convert as 555 when the display's pixel kind is 1, as 555
// with the lowest green bit dropped when treatAs555 is set, as 565
// otherwise. Empty when the buffer is missing, cannot be locked or the
// rectangle leaves nothing.
std::vector<uint8_t> BufferToBitmap(cGZBuffer* buffer, bool treatAs555, const cRZRect* rect = nullptr);
// The bitmap of the whole buffer written as the file (atomically).
bool SaveBufferAsBitmapFile(const std::string& path, cGZBuffer* buffer);

// The picture stamp pressed into a buffer before it is saved with the stamp
// overlay asked for; none installed until the renderer installs its own.
using PictureStampApply = void (*)(cGZBuffer& buffer);
void SetPictureStampApply(PictureStampApply apply);

// The rectangle (whole buffer when null, cut to it) of the buffer written
// through the plug-in by the name's extension, opaque.
bool SaveBufferAsImage(const std::string& path, cGZBuffer* buffer, const cRZRect* rect, int32_t quality,
                       bool stampOverlay, int32_t flags);
// 32-bit pixels (0xAARRGGBB, rows top first) written through the plug-in,
// with quality and flags in the description record.
bool WriteImageFile(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height,
                    int32_t quality, int32_t flags, std::string* error = nullptr);
// The file's pixels (0xAARRGGBB, rows top first) and its bits per pixel as
// `extra`; empty on any failure.
std::vector<uint32_t> ReadImageFile(const std::string& path, int32_t& width, int32_t& height, int32_t& extra,
                                    std::string* error = nullptr);
// A new 16-bit (565) buffer of the file's picture with one reference for the
// caller, or null.
cGZBuffer* LoadImageFileToBuffer(const std::string& path);

// The 8-bit form: the index of the palette colour (0x00RRGGBB) nearest to a
// colour by the sum of squared channel differences, ties to the lower index.
uint8_t NearestPaletteIndex(const uint32_t* palette, int32_t count, uint32_t rgb);
// An 8-bit bitmap (54-byte header, 256 colour quads, rows bottom-up padded to
// 4 bytes) of `rect` of the buffer (whole when null) in the given palette of
// up to 256 colours, each pixel mapped to its nearest colour. Empty when the
// buffer cannot be read or the palette is empty.
std::vector<uint8_t> BufferToPalettedBitmap(cGZBuffer* buffer, const uint32_t* palette, int32_t count,
                                            const cRZRect* rect = nullptr);

}  // namespace tova
