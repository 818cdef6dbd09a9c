/*
 * Encodes a 16-bit buffer as an uncompressed 24-bit bitmap in memory and stores it as a resource.
 * Each pixel is widened to 8 bits a channel and the rows go out bottom first. An empty string from
 * the encoder means failure, and StoreBitmapResource then returns before it touches the resource
 * already under that id.
 */
#include "neighborhood/BitmapWriter.h"

#include <cstring>

#include "resfile/MemHandle.h"
#include "resfile/iResFile.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

void BitmapWriterPut16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void BitmapWriterPut32(std::string& s, uint32_t v) {
    BitmapWriterPut16(s, v & 0xFFFF);
    BitmapWriterPut16(s, v >> 16);
}

// Repeats the top bits in the freed low bits so that full scale stays full: 31 becomes 248 | 7 =
// 255, where a plain shift would stop at 248.
uint32_t BitmapWriterWiden(uint32_t value, int bits) {
    return bits == 5 ? (value << 3) | (value >> 2) : (value << 2) | (value >> 4);
}

}  // namespace

uint32_t BitmapColourOf16(int32_t formatCode, uint16_t pixel) {
    const bool is555 = formatCode == 5;
    const uint32_t r = is555 ? (pixel >> 10) & 0x1F : (pixel >> 11) & 0x1F;
    const uint32_t g = is555 ? (pixel >> 5) & 0x1F : (pixel >> 5) & 0x3F;
    const uint32_t b = pixel & 0x1F;
    return BitmapWriterWiden(r, 5) << 16 | BitmapWriterWiden(g, is555 ? 5 : 6) << 8 | BitmapWriterWiden(b, 5);
}

std::string EncodeBitmap24(cGZBuffer& buffer) {
    const int32_t w = buffer.Width(), h = buffer.Height();
    if (w <= 0 || h <= 0 || !buffer.Lock(64)) return {};
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes 16.
    const uint32_t rowBytes = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(h);
    std::string s;
    s.reserve(54 + imageBytes);
    s += "BM";
    BitmapWriterPut32(s, 54 + imageBytes);
    BitmapWriterPut32(s, 0);
    BitmapWriterPut32(s, 54);
    BitmapWriterPut32(s, 40);
    BitmapWriterPut32(s, static_cast<uint32_t>(w));
    BitmapWriterPut32(s, static_cast<uint32_t>(h));
    BitmapWriterPut16(s, 1);
    BitmapWriterPut16(s, 24);
    BitmapWriterPut32(s, 0);
    BitmapWriterPut32(s, imageBytes);
    for (int i = 0; i < 4; ++i) BitmapWriterPut32(s, 0);
    const int32_t format = buffer.GetPixelFormat().code;
    const uint16_t* bits = buffer.GetBits();
    const size_t pitch = static_cast<size_t>(buffer.GetPitch()) / 2;
    // The positive height in the header declares bottom-up rows, so the last buffer row is written
    // first.
    for (int32_t y = h - 1; y >= 0; --y) {
        const size_t start = s.size();
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t rgb = BitmapColourOf16(format, bits[static_cast<size_t>(y) * pitch + static_cast<size_t>(x)]);
            s += static_cast<char>(rgb & 0xFF);
            s += static_cast<char>((rgb >> 8) & 0xFF);
            s += static_cast<char>((rgb >> 16) & 0xFF);
        }
        s.append(rowBytes - (s.size() - start), '\0');
    }
    buffer.Unlock(64);
    return s;
}

int StoreBitmapResource(iResFile& file, int32_t id, const std::string& label, cGZBuffer& buffer) {
    const std::string bytes = EncodeBitmap24(buffer);
    if (bytes.empty()) return -1;
    const ResType type = TypeCode("BMP_");
    if (MemHandle old = file.GetResource(type, static_cast<ResId>(id), nullptr)) {
        file.DeleteResource(old);
    }
    MemHandle h = NewMemHandle(static_cast<int32_t>(bytes.size()));
    if (!h) return -1;
    std::memcpy(GetMemHandleData(h), bytes.data(), bytes.size());
    int status = file.AddResource(h, type, static_cast<ResId>(id), label, true);
    // A handle the file did not accept is still this function's to dispose of; once added, it is
    // released through the file instead.
    if (status != 0) {
        DisposeMemHandle(h);
        return status;
    }
    status = file.WriteResource(h);
    file.ReleaseResource(h);
    return status;
}
