/*
 * Converts between PNG data and Image, and between Image and Surface. The file functions are thin
 * wraps of the memory ones: reading loads the whole file and decodes it, writing encodes in memory
 * and hands the finished bytes to SaveFileAtomically. Both directions use libpng's simplified API,
 * whose png_image holds the state of one call and is freed on each way out. Failures come back as
 * an empty result or false, with the reason in the caller's optional error text.
 */
#include "platform/PngFile.h"
#include "platform/FileDoor.h"
#include "platform/File.h"

#include "platform/AtomicFile.h"

#include <png.h>

#include <cstring>
#include <iterator>

namespace platform {

namespace {

// Larger pictures are refused before anything is allocated for them.
constexpr uint32_t kMaxPngSide = 16384;

// Callers may pass a null error when they don't want the reason; the text is then dropped.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

// Decodes in two steps: the begin call reads only the header into png, the finish call produces
// the pixels. The size check and the choice of output format have to sit between them.
std::optional<Image> ReadPngMemory(std::string_view bytes, std::string* error) {
    png_image png;
    // libpng requires the structure zeroed and the version set before the first call; otherwise it
    // refuses the structure.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        SetError(error, std::string("not a readable PNG: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    // At the limit an RGBA picture takes 16384 * 16384 * 4 bytes, which is 1 GiB. The limit also
    // keeps both sides well inside int32_t for the casts below.
    if (png.width == 0 || png.height == 0 || png.width > kMaxPngSide || png.height > kMaxPngSide) {
        SetError(error, "PNG size " + std::to_string(png.width) + "x" + std::to_string(png.height) + " out of range");
        png_image_free(&png);
        return std::nullopt;
    }
    Image image;
    // Until here png.format describes the file. Overwriting it asks libpng to convert to that
    // format, so alpha must be read first.
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.channels = alpha ? 4 : 3;
    png.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    image.width = static_cast<int32_t>(png.width);
    image.height = static_cast<int32_t>(png.height);
    // PNG_IMAGE_SIZE works from the width, height and format in png, so it must follow the format
    // change: 10x4 in RGB gives 10 * 4 * 3 = 120 bytes. The row stride of 0 passed below means
    // rows without padding, as Image keeps them.
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        SetError(error, std::string("damaged PNG: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    png_image_free(&png);
    return image;
}

std::optional<Image> ReadPngFile(const std::string& path, std::string* error) {
    std::string bytes, refusal;
    if (!platform::ReadWholeFile(path, bytes, &refusal)) {
        // The refusal text is used when ReadWholeFile gives one; otherwise a general message names
        // the path.
        SetError(error, refusal.empty() ? "cannot open " + path : refusal);
        return std::nullopt;
    }
    std::string why;
    auto image = ReadPngMemory(bytes, &why);
    if (!image) SetError(error, path + ": " + why);
    return image;
}

std::optional<std::string> WritePngMemory(const Image& image, std::string* error) {
    // libpng gets a bare pointer and would read width * height * channels bytes from it, so a
    // pixel vector of another length must be turned away here.
    if (image.width <= 0 || image.height <= 0 || (image.channels != 3 && image.channels != 4) ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * image.channels) {
        SetError(error, "image has no pixels or the wrong number of them");
        return std::nullopt;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = image.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // A libpng macro, which is why png and size are passed without an address: it runs the encoder
    // with no buffer just to learn the length.
    if (!png_image_write_get_memory_size(png, size, 0, image.pixels.data(), 0, nullptr)) {
        SetError(error, std::string("PNG encoding failed: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    std::string out(size, '\0');
    // On entry size is the room in out, on return the bytes written, so the string is cut to it
    // afterwards.
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) {
        SetError(error, std::string("PNG encoding failed: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    png_image_free(&png);
    out.resize(size);
    return out;
}

// Encoding comes first, so an image that cannot be encoded leaves an existing file at the path
// untouched.
bool WritePngFile(const std::string& path, const Image& image, std::string* error, Whose whose) {
    auto bytes = WritePngMemory(image, error);
    if (!bytes) return false;
    return SaveFileAtomically(path, *bytes, error, whose);
}

Image ImageFromSurface(const Surface& surface) {
    Image image;
    image.width = surface.Width();
    image.height = surface.Height();
    image.channels = 3;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 3);
    // Runs straight through the buffer, 3 bytes a pixel, which works because rows have no padding.
    uint8_t* out = image.pixels.data();
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x, out += 3) {
            switch (surface.Layout()) {
                case PixelLayout::Rgb565:
                case PixelLayout::Rgb555:
                    UnpackRgb(surface.Layout(), surface.Pixel16(x, y), out[0], out[1], out[2]);
                    break;
                case PixelLayout::Index8:
                    out[0] = out[1] = out[2] = surface.Pixel8(x, y);
                    break;
                case PixelLayout::Depth16:
                    // Keeps the high byte only: depth 0xAB40 becomes grey 0xAB.
                    out[0] = out[1] = out[2] = static_cast<uint8_t>(surface.Pixel16(x, y) >> 8);
                    break;
            }
        }
    }
    return image;
}

// Gives null for a layout that is not a colour one, a pixel count that does not match the size, or
// a size Surface::Create refuses.
std::unique_ptr<Surface> SurfaceFromImage(const Image& image, PixelLayout layout) {
    if (!IsColorLayout(layout) || (image.channels != 3 && image.channels != 4) ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * image.channels)
        return nullptr;
    auto surface = Surface::Create(image.width, image.height, layout);
    if (!surface) return nullptr;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            surface->SetPixel(x, y, PackRgb(layout, p[0], p[1], p[2]));
        }
    return surface;
}

}  // namespace platform
