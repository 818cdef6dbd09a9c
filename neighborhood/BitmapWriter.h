// Pictures the game makes itself (portraits) stored as 24-bit Windows
// bitmaps: in a resource file as 'BMP_' resources, which LoadBitmapResource
// reads back.
#pragma once

#include <cstdint>
#include <string>

class cGZBuffer;
class iResFile;

// The buffer's 16-bit pixels as a bottom-up 24-bit bitmap; empty when the
// buffer cannot be read.
std::string EncodeBitmap24(cGZBuffer& buffer);
// The 0x00RRGGBB colour of a 16-bit pixel of the format (5: 5-5-5, else 5-6-5).
uint32_t BitmapColourOf16(int32_t formatCode, uint16_t pixel);
// Replaces 'BMP_' id of the file with the buffer: 0 or the file's status.
int StoreBitmapResource(iResFile& file, int32_t id, const std::string& label, cGZBuffer& buffer);
