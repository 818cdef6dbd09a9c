#include "ui/graphics/FallbackFont.h"

#include <algorithm>
#include <cstdio>

#include "ui/graphics/LatinLetters.h"

namespace font_drawing {

platform::FfnFile FallbackFontImages(int32_t size, bool bold) {
    platform::FfnFile font;
    // Palette entry i: coverage i and brightness i, the text colour itself.
    for (uint32_t i = 0; i < 256; ++i) font.palette.push_back((i << 24) | (i << 16));
    // The letters' nine rows fill about the line a font of this size takes.
    const int32_t scale = std::clamp(size / 8, 1, 6);
    const int32_t thicker = bold ? scale : 0;
    for (int code = 33; code <= 126; ++code) {
        const LatinLetter* letter = LatinLetters::Of(code);
        if (letter == nullptr) continue;
        platform::FfnImage image;
        char name[16];
        std::snprintf(name, sizeof name, "%x '%c' 0", code, code);
        image.name = name;
        image.width = letter->width * scale + thicker;
        image.height = LatinLetters::kRows * scale;
        image.originX = -scale;  // a column of space before each letter
        image.originY = 0;
        image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0);
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x) {
                const int32_t column = x / scale;
                const bool inked = (column < letter->width && LatinLetters::Inked(*letter, column, y / scale)) ||
                                   (thicker > 0 && x >= scale && (x - scale) / scale < letter->width &&
                                    LatinLetters::Inked(*letter, (x - scale) / scale, y / scale));
                if (inked) image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + x] = 255;
            }
        font.images.push_back(std::move(image));
    }
    return font;
}

}  // namespace font_drawing
