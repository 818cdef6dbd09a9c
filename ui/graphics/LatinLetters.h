// The printable ASCII characters of the double-byte and Thai glyph sets, drawn
// by hand on a grid of nine rows: capitals on rows 0-6, small letters on rows
// 2-6, descenders and the underscore on rows 7-8. Outline faces narrowed to a
// five-pixel cell lose the strokes that tell M from N and W from V; these keep
// them, and every set draws the same letters. The same drawings make the
// font the game falls back on when a font file is missing or damaged.
#pragma once

#include <cstdint>
#include <string>

namespace font_drawing {

struct LatinLetter {
    int32_t width = 0;        // columns of the drawing, 1 to 5
    const char* rows[9] = {};  // '#' inked, anything else blank; null is a blank row
};

class LatinLetters {
public:
    static constexpr int32_t kRows = 9;
    static constexpr int32_t kCapitalRows = 7;  // rows above the base line

    // The drawing of code 33-126; null for any other code.
    static const LatinLetter* Of(int code);
    // Whether column x of row y is inked.
    static bool Inked(const LatinLetter& letter, int32_t x, int32_t y);
};

}  // namespace font_drawing
