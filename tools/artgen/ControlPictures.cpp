#include "tools/artgen/ControlPictures.h"

#include <cmath>

#include "tools/artgen/KeyedCanvas.h"

namespace artgen {

namespace {

struct ControlFace {
  uint32_t colour;
  bool sunken;
};

// Four cells in a row: idle, pressed, under the pointer, disabled.
KeyedCanvas ControlButtonStrip(int32_t width, int32_t height, const ControlFace (&faces)[4], int32_t corner) {
  KeyedCanvas pic(4 * width, height);
  for (int32_t column = 0; column < 4; ++column) {
    const ControlFace& f = faces[column];
    pic.Bevel(column * width, 0, width, height, f.colour, Brighten(f.colour, 60), Brighten(f.colour, -50), f.sunken,
              corner);
  }
  return pic;
}

KeyedCanvas ControlCheckBox() {
  constexpr int32_t s = 16;
  KeyedCanvas pic(6 * s, s);
  // Off, on, off with hover, on with hover, disabled off, disabled on.
  struct Cell {
    bool on;
    uint32_t inside, border;
  };
  constexpr Cell cells[6] = {{false, 0xEBEBEB, 0x28283C}, {true, 0xEBEBEB, 0x28283C}, {false, 0xFFFFD2, 0xC88C14},
                             {true, 0xFFFFD2, 0xC88C14},  {false, 0xAAAAAA, 0x646464}, {true, 0xAAAAAA, 0x646464}};
  for (int32_t column = 0; column < 6; ++column) {
    const int32_t x0 = column * s;
    pic.Fill(x0 + 1, 1, x0 + s - 1, s - 1, cells[column].border);
    pic.Fill(x0 + 3, 3, x0 + s - 3, s - 3, cells[column].inside);
    if (!cells[column].on) continue;
    const uint32_t mark = column < 4 ? 0x146E28 : 0x5A5A5A;
    for (int32_t i = 0; i < 4; ++i) pic.Fill(x0 + 4 + i, 7 + i, x0 + 6 + i, 9 + i, mark);    // the short stroke
    for (int32_t i = 0; i < 6; ++i) pic.Fill(x0 + 7 + i, 9 - i, x0 + 9 + i, 11 - i, mark);  // the long one
  }
  return pic;
}

// Start cap, track, end cap, thumb; cells along the track are 12 long and
// 20 across.
KeyedCanvas ControlSlider(bool vertical) {
  constexpr int32_t along = 12, across = 20, mid = across / 2;
  constexpr uint32_t groove = 0x96A5BE, knob = 0xC8AA3C;
  KeyedCanvas pic(vertical ? across : 4 * along, vertical ? 4 * along : across);
  for (int32_t n = 0; n < 4; ++n) {
    KeyedCanvas cell(along, across);
    if (n == 0) cell.Fill(4, mid - 2, along, mid + 2, groove);
    if (n == 1) cell.Fill(0, mid - 2, along, mid + 2, groove);
    if (n == 2) cell.Fill(0, mid - 2, along - 4, mid + 2, groove);
    if (n == 3) cell.Bevel(1, 1, along - 2, across - 2, knob, Brighten(knob, 50), Brighten(knob, -80), false, 2);
    for (int32_t y = 0; y < across; ++y)
      for (int32_t x = 0; x < along; ++x) {
        if (vertical)
          pic.Put(y, n * along + x, cell.At(x, y));
        else
          pic.Put(n * along + x, y, cell.At(x, y));
      }
  }
  return pic;
}

enum class ControlArrow { kLeft, kRight, kUp, kDown };

// A filled triangle pointing along `direction` inside a cell.
void ControlArrowIn(KeyedCanvas& pic, int32_t x0, int32_t size, ControlArrow direction, uint32_t colour, int32_t offset) {
  const int32_t c = size / 2;
  for (int32_t i = 0; i < 5; ++i)
    for (int32_t j = -i; j <= i; ++j) switch (direction) {
        case ControlArrow::kLeft: pic.Put(x0 + c - 2 + i + offset, c + j + offset, colour); break;
        case ControlArrow::kRight: pic.Put(x0 + c + 2 - i + offset, c + j + offset, colour); break;
        case ControlArrow::kUp: pic.Put(x0 + c + j + offset, c - 2 + i + offset, colour); break;
        case ControlArrow::kDown: pic.Put(x0 + c + j + offset, c + 2 - i + offset, colour); break;
      }
}

// Six cells for each direction: arrow, pressed arrow, thumb, track, arrow,
// pressed arrow.
KeyedCanvas ControlScrollBar() {
  constexpr int32_t s = 16;
  constexpr uint32_t face = 0x96A0B4, track = 0x3C4250, ink = 0x141828;
  KeyedCanvas pic(12 * s, s);
  struct Run {
    int32_t base;
    ControlArrow first, second;
  };
  for (const Run& run : {Run{0, ControlArrow::kLeft, ControlArrow::kRight}, Run{6, ControlArrow::kUp, ControlArrow::kDown}})
    for (int32_t n = 0; n < 6; ++n) {
      const int32_t x0 = (run.base + n) * s;
      const bool pressed = n == 1 || n == 5;
      if (n == 3) {
        pic.Fill(x0, 0, x0 + s, s, track);
        continue;
      }
      pic.Bevel(x0, 0, s, s, pressed ? Brighten(face, -25) : face, Brighten(face, 60), Brighten(face, -70), pressed, 1);
      if (n <= 1) ControlArrowIn(pic, x0, s, run.first, ink, pressed ? 1 : 0);
      if (n >= 4) ControlArrowIn(pic, x0, s, run.second, ink, pressed ? 1 : 0);
    }
  return pic;
}

// Three by three cells of 16: corners, edges and a centre that is tiled.
KeyedCanvas ControlMessageBoxFrame() {
  constexpr int32_t s = 16;
  KeyedCanvas pic(3 * s, 3 * s);
  pic.Fill(0, 0, 3 * s, 3 * s, 0xBCBCBC);
  pic.Fill(0, 0, 3 * s, 2, 0xE4E4E4);
  pic.Fill(0, 0, 2, 3 * s, 0xE4E4E4);
  pic.Fill(0, 3 * s - 2, 3 * s, 3 * s, 0x787878);
  pic.Fill(3 * s - 2, 0, 3 * s, 3 * s, 0x787878);
  for (int32_t y = s; y < 2 * s; y += 4)  // a faint weave in the centre
    for (int32_t x = s + (y / 4) % 2 * 2; x < 2 * s; x += 4) pic.Put(x, y, 0xB4B4B8);
  for (const auto& [x, y] : {std::pair{0, 0}, {3 * s - 1, 0}, {0, 3 * s - 1}, {3 * s - 1, 3 * s - 1}})
    pic.Put(x, y, kKeyColour);
  return pic;
}

// A round face for the middle of the pie menu.
KeyedCanvas ControlPieCentre() {
  constexpr int32_t d = 48;
  KeyedCanvas pic(d, d);
  const double r = d / 2.0 - 1;
  for (int32_t y = 0; y < d; ++y)
    for (int32_t x = 0; x < d; ++x) {
      const double dx = x - d / 2.0 + 0.5, dy = y - d / 2.0 + 0.5;
      const double dist = std::sqrt(dx * dx + dy * dy);
      if (dist > r) continue;
      const int32_t light = static_cast<int32_t>(-30 * (dx + dy) / r);
      pic.Put(x, y, dist < r - 2 ? Brighten(0xD2A064, light) : 0x5A3C1E);
    }
  for (const int32_t ex : {17, 30}) pic.Fill(ex, 18, ex + 3, 22, 0x281E14);  // eyes
  pic.Fill(17, 31, 32, 33, 0x783228);                                       // mouth
  return pic;
}

// A 10 x 10 tile of dark blue checks in the top-left corner, which the
// dialog repeats over its area, and a plain frame colour around it.
KeyedCanvas ControlDialogBackground() {
  constexpr int32_t size = 32;
  KeyedCanvas pic(size, size);
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x)
      pic.Put(x, y, x < 10 && y < 10 ? ((x / 5 + y / 5) % 2 ? 0x304870 : 0x405C88) : 0x1E283C);
  return pic;
}

// The colour `t` of the way from a to b, each channel cut to a whole number.
uint32_t ControlMix(uint32_t a, uint32_t b, double t) {
  uint32_t out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= static_cast<uint32_t>(ca + (cb - ca) * t) << shift;
  }
  return out;
}

// What the control panel adds for the Asian languages right of x 561: a
// tab of 50 rows that rises above the sub-panel row, and below it the plate
// behind the people panel's wider labels with a sunken field.
KeyedCanvas ControlAsianStrip() {
  constexpr int32_t width = 239, height = 150, tab = 50;
  constexpr uint32_t top = 0x3A5A8C, bottom = 0x1C2C4C;
  KeyedCanvas pic(width, height);
  // The tab: a slope from x 40 up to x 80, then straight to the right edge.
  for (int32_t y = 0; y < tab; ++y) {
    const int32_t start = 80 - (y * 40) / tab;
    for (int32_t x = start; x < width; ++x) {
      uint32_t colour = ControlMix(top, bottom, static_cast<double>(y) / tab * 0.5);
      if (x - start < 2 || y < 2) colour = ControlMix(colour, 0xFFFFFF, 0.4);
      pic.Put(x, y, colour);
    }
  }
  for (int32_t y = tab; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint32_t colour = ControlMix(top, bottom, static_cast<double>(y - tab) / (height - tab));
      if (x >= 8 && x < width - 8 && y >= tab + 8 && y < height - 8) colour = ControlMix(colour, 0x000000, 0.35);
      pic.Put(x, y, colour);
    }
  return pic;
}

}  // namespace

std::vector<ContentPicture> ControlPictures() {
  constexpr ControlFace push[4] = {{0x466EAA, false}, {0x325082, true}, {0x5F91D2, false}, {0x808080, false}};
  // Cells of 31: caps of 15 and a one-pixel middle that is tiled.
  constexpr ControlFace system[4] = {{0x3C8C5A, false}, {0x286941, true}, {0x55AF73, false}, {0x808080, false}};
  const std::string folder = "UIGraphics/Controls/";
  return {
      {folder + "PushButton.png", ControlButtonStrip(72, 24, push, 3).ToImage()},
      {folder + "SystemButton.png", ControlButtonStrip(31, 24, system, 5).ToImage()},
      {folder + "CheckBox.png", ControlCheckBox().ToImage()},
      {folder + "HorizontalSlider.png", ControlSlider(false).ToImage()},
      {folder + "VerticalSlider.png", ControlSlider(true).ToImage()},
      {folder + "ScrollBar.png", ControlScrollBar().ToImage()},
      {folder + "MessageBoxFrame.png", ControlMessageBoxFrame().ToImage()},
      {folder + "PieCentre.png", ControlPieCentre().ToImage()},
      {folder + "DialogBackground.png", ControlDialogBackground().ToImage()},
      {"UIGraphics/Panels/AsianStrip.png", ControlAsianStrip().ToImage()},
  };
}

}  // namespace artgen
