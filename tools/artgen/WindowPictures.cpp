/*
 * Draws the window, action and album pictures in code and returns them as a list of paths and
 * images. Each helper paints a fresh KeyedCanvas, and WindowPictures converts it with ToImage and
 * pairs it with a name under UIGraphics/Windows/. The helpers share no state, but the order of
 * calls inside one matters, because later fills and puts paint over earlier ones. Fill takes left,
 * top, right and bottom with the last two exclusive, whereas Bevel takes a width and a height.
 */
#include "tools/artgen/WindowPictures.h"

#include <cmath>
#include <string>

#include "tools/artgen/KeyedCanvas.h"

namespace artgen {

namespace {

// All detail that varies along an edge stays within the 16-pixel corner cells: columns 16 to 31
// are identical to each other, and so are rows 16 to 31. Keep it so if the edge cells are to
// repeat without a seam.
KeyedCanvas WindowFrame() {
  KeyedCanvas pic(48, 48);
  constexpr uint32_t outline = 0x0E1628, light = 0x96B4E1, dark = 0x1C2C4E;
  pic.Fill(0, 0, 48, 48, 0x3A5C8C);
  pic.Fill(0, 0, 48, 1, outline), pic.Fill(0, 47, 48, 48, outline);
  pic.Fill(0, 0, 1, 48, outline), pic.Fill(47, 0, 48, 48, outline);
  pic.Fill(1, 1, 47, 3, light), pic.Fill(1, 1, 3, 47, light);
  // Painted after the light bands, so dark wins where they meet at the bottom left and top right.
  pic.Fill(1, 45, 47, 47, dark), pic.Fill(45, 1, 47, 47, dark);
  // An inner groove one cell in from each edge's outside.
  pic.Fill(7, 7, 41, 8, dark), pic.Fill(7, 7, 8, 41, dark);
  // Light and dark swap sides against the outer edge, which makes the groove look sunken. Cell 40
  // mirrors cell 7, as 47 - 7.
  pic.Fill(7, 40, 41, 41, light), pic.Fill(40, 7, 41, 41, light);
  // Keys out three pixels at each corner, such as (0,0), (1,0) and (0,1), to round it. This must
  // follow the outline, which covers the same pixels.
  for (const int32_t c : {0, 1, 46, 47})
    for (const int32_t d : {0, 47}) pic.Put(c, d, kKeyColour), pic.Put(d, c, kKeyColour);
  return pic;
}

KeyedCanvas WindowActionBacking() {
  KeyedCanvas pic(45, 45);
  pic.Bevel(0, 0, 45, 45, 0x466EA0, 0xAAC8EB, 0x1E325A, false, 4);
  // The inset of 4 matches the last argument of Bevel; change both together.
  pic.Fill(4, 4, 41, 41, 0xE1E8F0);
  return pic;
}

KeyedCanvas WindowActionRim() {
  KeyedCanvas pic(45, 45);
  constexpr uint32_t gold = 0xEBC85A, deep = 0x966E1E;
  pic.Fill(1, 1, 44, 3, gold), pic.Fill(1, 42, 44, 44, deep);
  pic.Fill(1, 1, 3, 44, gold), pic.Fill(42, 1, 44, 44, deep);
  return pic;
}

KeyedCanvas WindowCancelled() {
  KeyedCanvas pic(45, 45);
  // The strokes cross at i = 22, where 44 - i is also 22. Each is five pixels wide, and x stays
  // within 4 to 40.
  for (int32_t i = 6; i < 39; ++i)
    for (int32_t w = -2; w <= 2; ++w) pic.Put(i + w, i, 0xD21E1E), pic.Put(44 - i + w, i, 0xD21E1E);
  return pic;
}

// Off, on, off hovered, on hovered, disabled off, disabled on.
KeyedCanvas WindowRadioStrip() {
  constexpr int32_t s = 24;
  KeyedCanvas pic(6 * s, s);
  for (int32_t n = 0; n < 6; ++n) {
    const bool on = n % 2 == 1, hover = n == 2 || n == 3, disabled = n >= 4;
    const uint32_t ring = disabled ? 0x787878 : hover ? 0xFFF0AA : 0xE6E6EB;
    for (int32_t y = 0; y < s; ++y)
      for (int32_t x = 0; x < s; ++x) {
        // The size is even, so the centre lies between pixels 11 and 12 and dx runs from -11.5 to
        // 11.5.
        const double dx = x - s / 2.0 + 0.5, dy = y - s / 2.0 + 0.5, d = std::sqrt(dx * dx + dy * dy);
        if (d <= 11) pic.Put(n * s + x, y, 0x141828);
        // Lightens towards the top left and darkens towards the bottom right: pixel (5,5) has dx =
        // dy = -6.5 and gets +32, pixel (18,18) gets -32.
        if (d <= 10) pic.Put(n * s + x, y, Brighten(ring, static_cast<int32_t>(-25 * (dx + dy) / 10)));
        if (on && d <= 5) pic.Put(n * s + x, y, disabled ? 0x5A5A5A : 0x1E963C);
      }
  }
  return pic;
}

// A plate, 45 x 45 on the backing's pale face.
KeyedCanvas WindowActionEat() {
  KeyedCanvas plate(45, 45);
  for (int32_t y = 0; y < 45; ++y)
    for (int32_t x = 0; x < 45; ++x) {
      const double d = std::sqrt(static_cast<double>((x - 22) * (x - 22) + (y - 24) * (y - 24)));
      if (d < 15) plate.Put(x, y, d < 10 ? 0xFAFAFA : 0xC8C8D7);
      if (d < 6) plate.Put(x, y, 0xDC7828);
    }
  // The plate reaches column 36, so this bar in columns 35 and 36 has to come after it.
  plate.Fill(35, 8, 37, 40, 0x787882);
  return plate;
}

// A bed with three growing sleep marks above it.
KeyedCanvas WindowActionSleep() {
  KeyedCanvas bed(45, 45);
  bed.Fill(6, 20, 40, 32, 0x3C5AC8);
  bed.Fill(6, 16, 16, 22, 0xFAFAFA);
  bed.Fill(4, 12, 7, 36, 0x78461E), bed.Fill(39, 20, 42, 36, 0x78461E);
  constexpr std::pair<int32_t, int32_t> marks[3] = {{24, 4}, {30, 9}, {35, 13}};
  for (int32_t i = 0; i < 3; ++i) {
    const auto [x, y] = marks[i];
    const int32_t size = 3 + i;
    bed.Fill(x, y, x + size, y + 1, 0x1E1E3C), bed.Fill(x, y + size, x + size, y + size + 1, 0x1E1E3C);
    // The slanted stroke of a Z, from the right end of the top bar down to the left, ending one
    // row above the bottom bar.
    for (int32_t k = 0; k < size; ++k) bed.Put(x + size - 1 - k, y + k, 0x1E1E3C);
  }
  return bed;
}

// A book in a 180 x 135 grid of 4 x 3 cells; the middle row is shown.
KeyedCanvas WindowActionRead() {
  KeyedCanvas book(180, 135);
  for (int32_t column = 0; column < 4; ++column)
    for (int32_t row = 0; row < 3; ++row) {
      const int32_t x0 = column * 45, y0 = row * 45;
      book.Fill(x0 + 8, y0 + 10, x0 + 37, y0 + 36, row == 1 ? 0x28783C : 0x969696);
      book.Fill(x0 + 22, y0 + 10, x0 + 23, y0 + 36, 0x143C1E);
      book.Fill(x0 + 11, y0 + 14, x0 + 20, y0 + 15, 0xE6E6D2);
      book.Fill(x0 + 25, y0 + 14, x0 + 34, y0 + 15, 0xE6E6D2);
    }
  return book;
}

// The album: a leather cover with two facing pages and a spine.
KeyedCanvas AlbumBackdrop() {
  constexpr int32_t width = 520, height = 400;
  constexpr uint32_t cover = 0x603A28, edge = 0x341E14, paper = 0xF6F0DE, line = 0xD6CCB2;
  KeyedCanvas pic(width, height);
  pic.Bevel(0, 0, width, height, cover, Brighten(cover, 40), edge, false, 6);
  pic.Fill(14, 14, width / 2 - 4, height - 54, paper);
  pic.Fill(width / 2 + 4, 14, width - 14, height - 54, paper);
  pic.Fill(width / 2 - 4, 10, width / 2 + 4, height - 50, edge);
  // Ruled lines on the right page only, at rows 40, 58 and so on to 328; the page ends at row 346.
  for (int32_t y = 40; y < height - 60; y += 18) pic.Fill(width / 2 + 20, y, width - 30, y + 1, line);
  // The photo corners of the left page.
  for (const auto& [x, y] : {std::pair{30, 40}, {width / 2 - 24, 40}, {30, height - 80}, {width / 2 - 24, height - 80}})
    pic.Fill(x - 6, y - 6, x + 6, y + 6, 0x282828);
  return pic;
}

// The album buttons' glyphs in the cell's own units (0..1 both ways).
using AlbumGlyph = bool (*)(double x, double y);
// A triangle pointing left: its tip is at x = 0.3, and it widens to 0.32 above and below the
// middle at x = 0.7.
bool AlbumPrevious(double x, double y) { return 0.3 < x && x < 0.7 && std::fabs(y - 0.5) < (x - 0.3) * 0.8; }
bool AlbumNext(double x, double y) { return AlbumPrevious(1 - x, y); }
// Adding 0.08 to x moves the triangle left, to 0.22 to 0.62, so the upright bar covers its tip.
bool AlbumFirst(double x, double y) { return AlbumPrevious(x + 0.08, y) || (0.22 < x && x < 0.3 && 0.2 < y && y < 0.8); }
bool AlbumLast(double x, double y) { return AlbumFirst(1 - x, y); }

// Paints four button faces side by side, with only frame 1 bevelled as pressed. A null glyph
// leaves the faces blank. Glyphs are sampled at pixel centres: at width 28, AlbumPrevious first
// inks column 9 (x = 0.339), two pixels high.
KeyedCanvas AlbumStrip(AlbumGlyph glyph, int32_t width) {
  constexpr int32_t cell = 28;
  constexpr uint32_t faces[4] = {0xC4AA78, 0x967C50, 0xE8D096, 0xAAA498};
  constexpr uint32_t inks[4] = {0x3C2414, 0x28180C, 0x5A2814, 0x78746E};
  KeyedCanvas pic(width * 4, cell);
  for (int32_t frame = 0; frame < 4; ++frame) {
    const int32_t left = frame * width;
    pic.Bevel(left, 0, width, cell, faces[frame], Brighten(faces[frame], 40), Brighten(faces[frame], -60), frame == 1, 3);
    if (glyph == nullptr) continue;
    for (int32_t py = 0; py < cell; ++py)
      for (int32_t px = 0; px < width; ++px)
        if (glyph((px + 0.5) / width, (py + 0.5) / cell)) pic.Put(left + px, py, inks[frame]);
  }
  return pic;
}

}  // namespace

std::vector<ContentPicture> WindowPictures() {
  const std::string folder = "UIGraphics/Windows/";
  return {
      {folder + "Frame.png", WindowFrame().ToImage()},
      {folder + "ActionBacking.png", WindowActionBacking().ToImage()},
      {folder + "ActionRim.png", WindowActionRim().ToImage()},
      {folder + "Cancelled.png", WindowCancelled().ToImage()},
      {folder + "TriRadio.png", WindowRadioStrip().ToImage()},
      {folder + "ActionEat.png", WindowActionEat().ToImage()},
      {folder + "ActionSleep.png", WindowActionSleep().ToImage()},
      {folder + "ActionRead.png", WindowActionRead().ToImage()},
      {folder + "AlbumBackdrop.png", AlbumBackdrop().ToImage()},
      // Close and delete carry captions instead of pictures.
      {folder + "AlbumClose.png", AlbumStrip(nullptr, 72).ToImage()},
      {folder + "AlbumDelete.png", AlbumStrip(nullptr, 72).ToImage()},
      {folder + "AlbumPrevious.png", AlbumStrip(AlbumPrevious, 28).ToImage()},
      {folder + "AlbumNext.png", AlbumStrip(AlbumNext, 28).ToImage()},
      {folder + "AlbumFirst.png", AlbumStrip(AlbumFirst, 28).ToImage()},
      {folder + "AlbumLast.png", AlbumStrip(AlbumLast, 28).ToImage()},
  };
}

}  // namespace artgen
