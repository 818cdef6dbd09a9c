// Bytes as an image file of each extension the codec knows, read through the
// image-file reader and into a 16-bit buffer, which must then turn into a
// bitmap of exactly its size; a refused file leaves nothing behind.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzScratch.h"
#include "houseview/ImageFiles.h"
#include "ui/graphics/cGZBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* name : {"input.bmp", "input.png", "input.jpg"}) {
    const std::string path = fuzz::WriteInput(name, data, size);
    int32_t width = 0, height = 0, extra = 0;
    const std::vector<uint32_t> pixels = tova::ReadImageFile(path, width, height, extra);
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) std::abort();
    cGZBuffer* buffer = tova::LoadImageFileToBuffer(path);
    if ((buffer != nullptr) != !pixels.empty()) std::abort();
    if (buffer == nullptr) continue;
    const std::vector<uint8_t> bmp = tova::BufferToBitmap(buffer, false);
    if (bmp.size() != tova::kBitmapHeaderSize + tova::BitmapRowBytes24(width) * static_cast<size_t>(height))
      std::abort();
    buffer->Release();
  }
  return 0;
}
