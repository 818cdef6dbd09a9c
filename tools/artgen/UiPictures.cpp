#include "tools/artgen/UiPictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "tools/artgen/ArtPicture.h"

namespace artgen {

namespace {

constexpr uint32_t kUiKey = 0xFF00FF;
constexpr uint32_t kUiPanelTop = 0x3A5A8C, kUiPanelBottom = 0x1C2C4C;  // the panels' blue
constexpr uint32_t kUiButton = 0x4C74B0, kUiGlyph = 0xF4F0D8;
constexpr int32_t kUiSamples = 4;  // per pixel side, for smooth shape edges
// The walls buttons' side: the lowest of them stands over the view control's
// clock, and a larger one would sit on the clock's letters.
constexpr int32_t kUiWallButton = 19;

// A shape as a test of a point in the cell's own units (0..1 both ways).
using UiShape = bool (*)(float x, float y);

// The share of a pixel's samples inside the shape.
float UiCoverage(UiShape shape, int32_t x, int32_t y, int32_t width, int32_t height) {
  int32_t in = 0;
  for (int32_t sy = 0; sy < kUiSamples; ++sy)
    for (int32_t sx = 0; sx < kUiSamples; ++sx) {
      const float fx = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kUiSamples) / static_cast<float>(width);
      const float fy = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kUiSamples) / static_cast<float>(height);
      in += shape(fx, fy);
    }
  return static_cast<float>(in) / (kUiSamples * kUiSamples);
}

platform::Image UiFilled(int32_t width, int32_t height, uint32_t colour) {
  platform::Image image = MakePicture(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) PutPixel(image, x, y, colour);
  return image;
}

// A vertical gradient with a two-pixel bevel: light above and left, dark
// below and right.
void UiBevelPlate(platform::Image& image, int32_t left, int32_t top, int32_t width, int32_t height, uint32_t upper,
                  uint32_t lower, bool sunken) {
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint32_t c = Mix(upper, lower, static_cast<float>(y) / static_cast<float>(std::max(1, height - 1)));
      const bool lightEdge = x < 2 || y < 2, darkEdge = x >= width - 2 || y >= height - 2;
      if (lightEdge && !darkEdge) c = Shade(c, sunken ? 0.6f : 1.45f);
      if (darkEdge) c = Shade(c, sunken ? 1.45f : 0.55f);
      PutPixel(image, left + x, top + y, c);
    }
}

// Glyphs, each in a unit square.
bool GlyphPerson(float x, float y) {
  const float hx = x - 0.5f, hy = y - 0.3f;
  if (hx * hx + hy * hy < 0.02f) return true;
  return y > 0.48f && y < 0.85f && std::fabs(x - 0.5f) < 0.32f - 0.25f * (0.85f - y);
}
bool GlyphChair(float x, float y) {
  return (x > 0.3f && x < 0.4f && y > 0.2f && y < 0.85f) || (y > 0.52f && y < 0.6f && x > 0.3f && x < 0.72f) ||
         (x > 0.64f && x < 0.72f && y > 0.52f && y < 0.85f);
}
bool GlyphHouse(float x, float y) {
  if (y > 0.2f && y < 0.5f && std::fabs(x - 0.5f) < (y - 0.2f) * 1.2f) return true;
  return y >= 0.5f && y < 0.82f && x > 0.28f && x < 0.72f && !(x > 0.44f && x < 0.56f && y > 0.62f);
}
bool GlyphGear(float x, float y) {
  const float dx = x - 0.5f, dy = y - 0.5f, r = std::sqrt(dx * dx + dy * dy);
  const float teeth = 0.27f + 0.06f * (std::cos(8 * std::atan2(dy, dx)) > 0 ? 1.0f : 0.0f);
  return r < teeth && r > 0.1f;
}
bool GlyphCamera(float x, float y) {
  const float dx = x - 0.5f, dy = y - 0.56f;
  if (dx * dx + dy * dy < 0.012f) return false;
  return (x > 0.2f && x < 0.8f && y > 0.38f && y < 0.76f) || (x > 0.38f && x < 0.6f && y > 0.3f && y < 0.4f);
}
bool GlyphLevelOne(float x, float y) { return x > 0.25f && x < 0.75f && y > 0.62f && y < 0.78f; }
bool GlyphLevelTwo(float x, float y) { return x > 0.25f && x < 0.75f && ((y > 0.62f && y < 0.78f) || (y > 0.3f && y < 0.46f)); }
bool GlyphRoof(float x, float y) { return y > 0.3f && y < 0.7f && std::fabs(x - 0.5f) < (y - 0.3f) * 1.1f + 0.02f && std::fabs(x - 0.5f) > (y - 0.3f) * 1.1f - 0.16f; }
bool GlyphArc(float x, float y, bool right) {
  const float dx = (right ? x : 1 - x) - 0.5f, dy = y - 0.55f, r = std::sqrt(dx * dx + dy * dy);
  if (r > 0.2f && r < 0.3f && dy < 0.05f) return true;
  // The arrow head at the arc's right end.
  const float ax = (right ? x : 1 - x) - 0.75f, ay = y - 0.62f;
  return ay > -0.12f && ay < 0.0f + 0.02f && std::fabs(ax) < (ay + 0.14f) * 0.9f;
}
bool GlyphRotateRight(float x, float y) { return GlyphArc(x, y, true); }
bool GlyphRotateLeft(float x, float y) { return GlyphArc(x, y, false); }
bool GlyphLens(float x, float y, bool plus) {
  const float dx = x - 0.42f, dy = y - 0.42f, r = std::sqrt(dx * dx + dy * dy);
  if (r > 0.2f && r < 0.28f) return true;
  if (x > 0.58f && y > 0.58f && std::fabs((x - 0.58f) - (y - 0.58f)) < 0.07f && x < 0.82f) return true;
  const bool bar = std::fabs(dy) < 0.035f && std::fabs(dx) < 0.12f;
  return bar || (plus && std::fabs(dx) < 0.035f && std::fabs(dy) < 0.12f);
}
bool GlyphZoomIn(float x, float y) { return GlyphLens(x, y, true); }
bool GlyphZoomOut(float x, float y) { return GlyphLens(x, y, false); }
bool GlyphWallsUp(float x, float y) { return x > 0.3f && x < 0.7f && y > 0.2f && y < 0.8f && std::fmod(y * 10, 2.0f) > 0.3f; }
bool GlyphCutaway(float x, float y) { return x > 0.3f && x < 0.7f && y > 0.8f - (x - 0.3f) * 1.2f && y < 0.8f; }
bool GlyphWallsDown(float x, float y) { return x > 0.25f && x < 0.75f && y > 0.65f && y < 0.8f; }
bool GlyphPause(float x, float y) { return y > 0.25f && y < 0.75f && ((x > 0.3f && x < 0.43f) || (x > 0.57f && x < 0.7f)); }
bool GlyphTriangle(float x, float y) { return x > 0.3f && x < 0.72f && std::fabs(y - 0.5f) < (0.72f - x) * 0.6f; }
bool GlyphHelp(float x, float y) {
  const float dx = x - 0.5f, dy = y - 0.38f, r = std::sqrt(dx * dx + dy * dy);
  if (r > 0.12f && r < 0.2f && (dy < 0.0f || dx > 0.0f)) return true;
  if (std::fabs(x - 0.5f) < 0.05f && y > 0.5f && y < 0.64f) return true;
  return std::fabs(x - 0.5f) < 0.05f && y > 0.72f && y < 0.8f;
}

// How one cell of a button strip looks.
struct UiCellLook {
  bool down = false;   // pressed (or on, for a toggle)
  bool hover = false;  // under the pointer
  bool dim = false;    // disabled: greyed and flat
  bool lit = false;    // a gold rim: the tool is in use
};

// One round or square button with a glyph, drawn into `image` at
// (left, top) in a cell of `size` pixels.
void UiButtonCell(platform::Image& image, int32_t left, int32_t top, int32_t size, bool round, UiShape glyph,
                  const UiCellLook& look) {
  const uint32_t base = look.dim ? Mix(kUiButton, 0x808080, 0.7f) : kUiButton;
  const uint32_t face = Shade(base, look.hover ? 1.25f : 1.0f);
  const uint32_t ink = look.dim ? 0xA8A8A8 : look.hover ? 0xFFFFFF : kUiGlyph;
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f;
      const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 0.5f;
      const float r = round ? std::sqrt(fx * fx + fy * fy) : std::max(std::fabs(fx), std::fabs(fy));
      if (r > 0.48f) continue;
      // Lit from the upper left: raised faces bright there, sunken ones dark.
      const float rim = r > 0.40f ? (look.down ? -1.0f : 1.0f) * (-(fx + fy)) * 1.2f : 0.0f;
      uint32_t c = Mix(Shade(face, 1.2f), Shade(face, 0.75f), (fy + 0.5f) * (look.down ? 0.4f : 1.0f));
      c = Shade(c, 1.0f + rim);
      if (look.lit && r > 0.40f) c = Mix(0xF8D048, 0xFFF4C0, std::fabs(r - 0.44f) / 0.04f);
      const float cover = UiCoverage(glyph, x + (look.down ? -1 : 0), y + (look.down ? -1 : 0), size, size);
      PutPixel(image, left + x, top + y, Mix(c, ink, cover));
    }
}

// A round or square button of four cells with a glyph.
platform::Image UiButtonStrip(int32_t size, bool round, UiShape glyph) {
  platform::Image strip = UiFilled(4 * size, size, kUiKey);
  for (int32_t cell = 0; cell < 4; ++cell)
    UiButtonCell(strip, cell * size, 0, size, round, glyph, {cell % 2 == 1, cell >= 2, false, false});
  return strip;
}

// The six cells of a toggle tool, in the order the button reads them: up,
// on, up under the pointer, on under the pointer, disabled, disabled on.
constexpr UiCellLook kUiSixCellLooks[6] = {{false, false, false, false}, {true, false, false, true},
                                           {false, true, false, false},  {true, true, false, true},
                                           {false, false, true, false},  {true, false, true, false}};

// A toggle tool of six cells in a row.
platform::Image UiSixCellStrip(int32_t size, UiShape glyph) {
  platform::Image strip = UiFilled(6 * size, size, kUiKey);
  for (int32_t cell = 0; cell < 6; ++cell) UiButtonCell(strip, cell * size, 0, size, true, glyph, kUiSixCellLooks[cell]);
  return strip;
}

// The family bin's tool: the six cells in two rows; the screen shows row 1
// normally and row 0, ringed in gold, while a family is being moved in, on
// and under the pointer alike.
platform::Image UiSixByTwoStrip(int32_t size, UiShape glyph) {
  platform::Image strip = UiFilled(6 * size, 2 * size, kUiKey);
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t column = 0; column < 6; ++column) {
      UiCellLook look = kUiSixCellLooks[column];
      look.lit = row == 0;
      UiButtonCell(strip, column * size, row * size, size, true, glyph, look);
    }
  return strip;
}

platform::Image UiPanelBackdrop() {
  platform::Image image = MakePicture(632, 100);
  UiBevelPlate(image, 0, 0, 632, 100, kUiPanelTop, kUiPanelBottom, false);
  return image;
}

platform::Image UiSubPanel() {
  platform::Image image = MakePicture(580, 100);
  UiBevelPlate(image, 0, 0, 580, 100, Shade(kUiPanelTop, 1.1f), kUiPanelBottom, false);
  UiBevelPlate(image, 8, 8, 564, 84, Shade(kUiPanelBottom, 0.9f), Shade(kUiPanelBottom, 0.7f), true);
  return image;
}

// The view control's plate: a rounded slab under its buttons.
platform::Image UiViewControl() {
  const int32_t width = 220, height = 180;
  platform::Image image = UiFilled(width, height, kUiKey);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      // A quarter disc around the lower left corner, trimmed at the edges.
      const float r = std::sqrt(fx * fx * 0.9f + (static_cast<float>(height) - fy) * (static_cast<float>(height) - fy));
      if (r > 205 || fx < 2) continue;
      uint32_t c = Mix(kUiPanelTop, kUiPanelBottom, fy / static_cast<float>(height));
      if (r > 199) c = Shade(c, 1.5f);
      PutPixel(image, x, y, c);
    }
  return image;
}

// A mode's highlight: a soft ring in the interface's gold, drawn centred on
// its mode button, a little larger than the button so that it shows round it.
platform::Image UiHighlightOf(int32_t size) {
  platform::Image image = UiFilled(size, size, kUiKey);
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f) / size - 0.5f, fy = (static_cast<float>(y) + 0.5f) / size - 0.5f;
      const float r = std::sqrt(fx * fx + fy * fy);
      if (r > 0.48f || r < 0.36f) continue;
      PutPixel(image, x, y, Mix(0xF8D048, 0xFFF4C0, 1 - std::fabs(r - 0.42f) / 0.06f));
    }
  return image;
}
// Live's button is 48 pixels, buy's and build's 44, options' and camera's 30.
platform::Image UiLiveHighlight() { return UiHighlightOf(64); }
platform::Image UiBigHighlight() { return UiHighlightOf(60); }
platform::Image UiSmallHighlight() { return UiHighlightOf(40); }

// The neighbourhood seen from above: lawns, two streets crossing, a pond
// and trees, with ten lots along the streets.
// The neighbourhood; `phase` 1..3 ripples the pond for the stream's
// animation frames (0: still water).
platform::Image UiNeighbourhoodAt(int32_t phase) {
  const int32_t width = 800, height = 600;
  const uint32_t kGrass = 0x5E8C3A, kRoad = 0x5A5A5E, kKerb = 0xB8B4A8, kWater = 0x3A6EA8, kLot = 0x7AA04C;
  const float kRoadY = 300, kRoadX = 420, kRoadHalf = 22, kPondX = 640, kPondY = 140, kPondR = 70;
  platform::Image image = MakePicture(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      uint32_t c = Shade(kGrass, 0.85f + 0.3f * TileNoise(fx / 24, fy / 24, 64, 81));
      // Lots: pale squares in two rows along the east-west street.
      const int32_t lot = static_cast<int32_t>(fx) / 150;
      const float lx = fx - static_cast<float>(lot) * 150;
      if (lot < 5 && lx > 15 && lx < 125 && ((fy > 170 && fy < 270) || (fy > 330 && fy < 430)) &&
          std::fabs(fx - kRoadX) > kRoadHalf + 12)
        c = Shade(kLot, 0.95f + 0.1f * TileNoise(fx / 8, fy / 8, 64, 83));
      const float pdx = fx - kPondX, pdy = (fy - kPondY) * 1.3f, pond = std::sqrt(pdx * pdx + pdy * pdy);
      const float ripple = phase == 0 ? 0.0f : 0.07f * std::sin(pond * 0.3f - static_cast<float>(phase) * 2.1f);
      if (pond < kPondR) c = Shade(kWater, 0.9f + 0.2f * (1 - pond / kPondR) + ripple);
      else if (pond < kPondR + 5) c = 0xC8B888;
      const float road = std::min(std::fabs(fy - kRoadY), std::fabs(fx - kRoadX));
      if (road < kRoadHalf) c = Shade(kRoad, 0.95f + 0.08f * TileNoise(fx / 4, fy / 4, 64, 85));
      else if (road < kRoadHalf + 4) c = kKerb;
      if (std::fabs(fy - kRoadY) < 1.5f && std::fmod(fx, 40.0f) < 20 && std::fabs(fx - kRoadX) > kRoadHalf) c = 0xE8E0A0;
      // Trees: dark round crowns scattered off the streets and lots.
      const int32_t cx = static_cast<int32_t>(fx) / 50, cy = static_cast<int32_t>(fy) / 50;
      const float tx = static_cast<float>(cx) * 50 + 10 + 30 * HashUnit(cx, cy, 87);
      const float ty = static_cast<float>(cy) * 50 + 10 + 30 * HashUnit(cx, cy, 89);
      const float tree = std::sqrt((fx - tx) * (fx - tx) + (fy - ty) * (fy - ty));
      const bool clear = road > kRoadHalf + 12 && pond > kPondR + 12 && (fy < 160 || fy > 440 || fx > 760);
      if (clear && HashUnit(cx, cy, 91) < 0.55f && tree < 11) c = Shade(0x2E5A24, 0.8f + 0.4f * (1 - tree / 11));
      PutPixel(image, x, y, c);
    }
  return image;
}

platform::Image UiNeighbourhood() { return UiNeighbourhoodAt(0); }
platform::Image UiStreamOne() { return UiNeighbourhoodAt(1); }
platform::Image UiStreamTwo() { return UiNeighbourhoodAt(2); }
platform::Image UiStreamThree() { return UiNeighbourhoodAt(3); }

// The lot popup's frame: drawn as a 3 x 3 grid of 16-pixel cells.
platform::Image UiPopupFrame() {
  platform::Image image = MakePicture(48, 48);
  UiBevelPlate(image, 0, 0, 48, 48, 0xF4EED8, 0xD8CCA8, false);
  for (int32_t i = 0; i < 48; ++i) {
    PutPixel(image, i, 0, 0x5A4A30), PutPixel(image, i, 47, 0x5A4A30);
    PutPixel(image, 0, i, 0x5A4A30), PutPixel(image, 47, i, 0x5A4A30);
  }
  return image;
}

bool GlyphBin(float x, float y) {
  return (y > 0.32f && y < 0.8f && std::fabs(x - 0.5f) < 0.22f - (y - 0.32f) * 0.1f) || (y > 0.24f && y < 0.3f && std::fabs(x - 0.5f) < 0.28f);
}
bool GlyphBulldoze(float x, float y) {
  return (x > 0.3f && x < 0.7f && y > 0.4f && y < 0.62f) || (x > 0.22f && x < 0.3f && y > 0.3f && y < 0.72f) ||
         (y > 0.66f && y < 0.76f && x > 0.3f && x < 0.78f);
}
bool GlyphQuit(float x, float y) {
  const float d1 = std::fabs((x - 0.5f) - (y - 0.5f)), d2 = std::fabs((x - 0.5f) + (y - 0.5f));
  return std::max(std::fabs(x - 0.5f), std::fabs(y - 0.5f)) < 0.25f && (d1 < 0.06f || d2 < 0.06f);
}
bool GlyphGlobe(float x, float y) {
  const float dx = x - 0.5f, dy = y - 0.5f, r = std::sqrt(dx * dx + dy * dy);
  return (r > 0.22f && r < 0.28f) || (r < 0.25f && (std::fabs(dy) < 0.03f || std::fabs(dx) < 0.03f));
}
bool GlyphStar(float x, float y) {
  const float dx = x - 0.5f, dy = y - 0.52f, r = std::sqrt(dx * dx + dy * dy);
  return r < 0.12f + 0.14f * std::max(0.0f, std::cos(5 * std::atan2(dy, dx) + 1.5707964f));
}

// The web export's progress picture: a page flying along an arrow into a
// globe, on the interface's transparent colour.
bool WebPage(float x, float y) { return x > 0.06f && x < 0.36f && y > 0.22f && y < 0.78f && !(x > 0.28f && y < 0.3f && x - 0.28f > y - 0.22f); }
bool WebPageLine(float x, float y) {
  return x > 0.11f && x < 0.31f && y > 0.36f && y < 0.7f && std::fmod((y - 0.36f) * 100.0f, 8.0f) < 2.6f;
}
bool WebArrow(float x, float y) {
  return (x > 0.4f && x < 0.52f && std::fabs(y - 0.5f) < 0.04f) || (x >= 0.52f && x < 0.6f && std::fabs(y - 0.5f) < (0.6f - x) * 1.3f);
}
bool WebGlobe(float x, float y) {
  const float dx = (x - 0.8f) * 1.25f, dy = y - 0.5f;
  return dx * dx + dy * dy < 0.2f * 0.2f;
}
bool WebGlobeLines(float x, float y) {
  const float dx = (x - 0.8f) * 1.25f, dy = y - 0.5f, r = std::sqrt(dx * dx + dy * dy);
  if (r > 0.2f) return false;
  const float meridian = std::fabs(dx) / std::sqrt(std::max(0.0004f, 0.04f - dy * dy));
  return std::fabs(dy) < 0.012f || std::fabs(std::fabs(dy) - 0.1f) < 0.012f || meridian < 0.08f ||
         std::fabs(meridian - 0.6f) < 0.08f || r > 0.185f;
}
platform::Image UiWebProgress() {
  const int32_t width = 120, height = 96;
  platform::Image image = UiFilled(width, height, kUiKey);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint32_t c = kUiKey;
      const float fy = (static_cast<float>(y) + 0.5f) / height;
      auto over = [&](UiShape shape, uint32_t colour) {
        const float cover = UiCoverage(shape, x, y, width, height);
        // Edge pixels over the key take the shape's colour, darkened: never a pink blend.
        if (cover > 0.0f) c = c == kUiKey ? (cover >= 0.5f ? colour : Shade(colour, 0.6f)) : Mix(c, colour, cover);
      };
      over(WebPage, Mix(0xFFFFFF, 0xD8D4C8, fy));
      over(WebPageLine, 0x6A7A9A);
      over(WebArrow, 0xF8D048);
      over(WebGlobe, Mix(0x6AA8E8, 0x2A5A9C, fy));
      over(WebGlobeLines, 0xE8F0FF);
      PutPixel(image, x, y, c);
    }
  return image;
}

// The scroll anchor: a ring round a dot, with an arrowhead pointing out on
// each of its four sides, light on a dark rim so it shows over any ground.
bool AnchorGlyph(float x, float y) {
  const float dx = x - 0.5f, dy = y - 0.5f;
  const float r = std::sqrt(dx * dx + dy * dy);
  if (r < 0.05f || (r > 0.11f && r < 0.17f)) return true;
  // Along each way out (u) and across it (v).
  for (const auto& [u, v] : {std::pair{-dy, dx}, {dy, dx}, {-dx, dy}, {dx, dy}})
    if (u > 0.24f && u < 0.44f && std::fabs(v) < (0.44f - u) * 0.9f) return true;
  return false;
}

bool AnchorRim(float x, float y) {
  constexpr float d = 0.045f;
  for (const auto& [ox, oy] : {std::pair{0.0f, 0.0f}, {d, 0.0f}, {-d, 0.0f}, {0.0f, d}, {0.0f, -d}, {d, d}, {d, -d},
                               {-d, d}, {-d, -d}})
    if (AnchorGlyph(x + ox, y + oy)) return true;
  return false;
}

platform::Image UiScrollAnchor() {
  const int32_t size = 33;
  platform::Image image = UiFilled(size, size, kUiKey);
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      const float rim = UiCoverage(AnchorRim, x, y, size, size), glyph = UiCoverage(AnchorGlyph, x, y, size, size);
      // The rim's edge over the key is drawn whole or not at all: never a pink blend.
      if (rim < 0.5f) continue;
      PutPixel(image, x, y, Mix(kUiPanelBottom, kUiGlyph, glyph));
    }
  return image;
}

// The new objects' picture: a parcel tied with a ribbon and a star over
// its corner, on a sky that fades down, the size a dialog frames.
bool ParcelBox(float x, float y) { return x > 0.16f && x < 0.74f && y > 0.4f && y < 0.86f; }
bool ParcelLid(float x, float y) { return x > 0.12f && x < 0.78f && y > 0.32f && y < 0.44f; }
bool ParcelRibbon(float x, float y) {
  return (ParcelBox(x, y) || ParcelLid(x, y)) && (std::fabs(x - 0.45f) < 0.05f || std::fabs(y - 0.62f) < 0.04f);
}
bool ParcelBow(float x, float y) {
  const float lx = (x - 0.37f) / 0.09f, rx = (x - 0.53f) / 0.09f, dy = (y - 0.25f) / 0.06f;
  return lx * lx + dy * dy < 1.0f || rx * rx + dy * dy < 1.0f;
}
bool ParcelStar(float x, float y) { return GlyphStar((x - 0.78f) * 2.2f + 0.5f, (y - 0.2f) * 2.2f + 0.52f); }

platform::Image UiNewObjects() {
  const int32_t side = 45;
  platform::Image image = MakePicture(side, side);
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x) {
      const float fy = (static_cast<float>(y) + 0.5f) / side;
      uint32_t c = Mix(0xBCD8F0, 0x7FA8D0, fy);
      auto over = [&](UiShape shape, uint32_t colour) { c = Mix(c, colour, UiCoverage(shape, x, y, side, side)); };
      over(ParcelBox, Mix(0xC8925A, 0x8C5A2C, fy));
      over(ParcelLid, 0xD8A46A);
      over(ParcelRibbon, 0xC8283C);
      over(ParcelBow, 0xE03A4C);
      over(ParcelStar, 0xF8D048);
      PutPixel(image, x, y, c);
    }
  return image;
}

platform::Image UiSpeedTwo();
platform::Image UiSpeedThree();

platform::Image UiLive() { return UiButtonStrip(48, true, GlyphPerson); }
platform::Image UiBuy() { return UiButtonStrip(44, true, GlyphChair); }
platform::Image UiBuild() { return UiButtonStrip(44, true, GlyphHouse); }
platform::Image UiOptions() { return UiButtonStrip(30, true, GlyphGear); }
platform::Image UiCamera() { return UiButtonStrip(30, true, GlyphCamera); }
platform::Image UiLevelOne() { return UiButtonStrip(16, false, GlyphLevelOne); }
platform::Image UiLevelTwo() { return UiButtonStrip(16, false, GlyphLevelTwo); }
platform::Image UiRoof() { return UiButtonStrip(20, false, GlyphRoof); }
platform::Image UiRotateRight() { return UiButtonStrip(22, true, GlyphRotateRight); }
platform::Image UiRotateLeft() { return UiButtonStrip(22, true, GlyphRotateLeft); }
platform::Image UiZoomIn() { return UiButtonStrip(22, true, GlyphZoomIn); }
platform::Image UiZoomOut() { return UiButtonStrip(22, true, GlyphZoomOut); }
platform::Image UiWallsUp() { return UiButtonStrip(kUiWallButton, false, GlyphWallsUp); }
platform::Image UiCutaway() { return UiButtonStrip(kUiWallButton, false, GlyphCutaway); }
platform::Image UiWallsDown() { return UiButtonStrip(kUiWallButton, false, GlyphWallsDown); }
platform::Image UiPause() { return UiButtonStrip(18, true, GlyphPause); }
platform::Image UiSpeed() { return UiButtonStrip(18, true, GlyphTriangle); }
bool GlyphTwoTriangles(float x, float y) { return GlyphTriangle(std::fmod(x * 2, 1.0f) * 0.9f + 0.1f, y); }
bool GlyphThreeTriangles(float x, float y) { return GlyphTriangle(std::fmod(x * 3, 1.0f) * 0.9f + 0.1f, y); }
platform::Image UiSpeedTwo() { return UiButtonStrip(18, true, GlyphTwoTriangles); }
platform::Image UiSpeedThree() { return UiButtonStrip(18, true, GlyphThreeTriangles); }
platform::Image UiFamilyBin() { return UiSixByTwoStrip(40, GlyphBin); }
platform::Image UiBulldoze() { return UiSixCellStrip(40, GlyphBulldoze); }
platform::Image UiQuit() { return UiSixCellStrip(40, GlyphQuit); }
platform::Image UiWebPages() { return UiButtonStrip(40, true, GlyphGlobe); }
platform::Image UiCredits() { return UiButtonStrip(40, true, GlyphStar); }
platform::Image UiHelp() { return UiButtonStrip(20, true, GlyphHelp); }

}  // namespace

const std::vector<UiPicture>& UiPictures() {
  static const std::vector<UiPicture> pictures = {
      {2003, "kCpBuildModeId", UiBuild},       {2004, "kCpCutawayId", UiCutaway},
      {2006, "kCpWallsUpId", UiWallsUp},       {2007, "kCpWallsDownId", UiWallsDown},
      {2008, "kCpBuyModeId", UiBuy},           {2009, "kCpOptionsModeId", UiOptions},
      {2010, "kCpLiveModeId", UiLive},         {2011, "kCpRotateRightId", UiRotateRight},
      {2012, "kCpRotateLeftId", UiRotateLeft}, {2013, "kCpZoomInId", UiZoomIn},
      {2014, "kCpZoomOutId", UiZoomOut},       {2023, "kCpLevelOneId", UiLevelOne},
      {2024, "kCpLevelTwoId", UiLevelTwo},     {2025, "kCpRoofId", UiRoof},
      {2026, "kCpPauseId", UiPause},           {2034, "kCpCameraModeId", UiCamera},
      {2035, "kCpCameraHighlightId", UiSmallHighlight}, {2036, "kCpBackdropId", UiPanelBackdrop},
      {2037, "kCpViewControlId", UiViewControl},   {4705, "kCpSpeedOneId", UiSpeed},
      {4706, "kCpSpeedTwoId", UiSpeedTwo},     {4707, "kCpSpeedThreeId", UiSpeedThree},
      {4803, "kCpLiveHighlightId", UiLiveHighlight}, {4804, "kCpBuyHighlightId", UiBigHighlight},
      {4805, "kCpBuildHighlightId", UiBigHighlight}, {4806, "kCpOptionsHighlightId", UiSmallHighlight},
      {4910, "kCpSubPanelId", UiSubPanel},     {4993, "kCpHelpId", UiHelp},
      {5000, "kNhBackdropId", UiNeighbourhood},    {5107, "kNhLotPopupFrameId", UiPopupFrame},
      {5200, "kNhFamilyBinId", UiFamilyBin},   {5201, "kNhBulldozeId", UiBulldoze},
      {5202, "kNhQuitId", UiQuit},             {5306, "kNhWebPagesId", UiWebPages},
      {5307, "kNhCreditsId", UiCredits},       {5308, "kNhBackdropOtherId", UiNeighbourhood},
      {5302, "kNhStreamOneId", UiStreamOne},   {5303, "kNhStreamTwoId", UiStreamTwo},
      {5304, "kNhStreamThreeId", UiStreamThree},  {5309, "kNhStreamOneOtherId", UiStreamOne},
      {5310, "kNhStreamTwoOtherId", UiStreamTwo},  {5311, "kNhStreamThreeOtherId", UiStreamThree},
      {5350, "kNhWebProgressId", UiWebProgress},   {4000, "kViewAnchorId", UiScrollAnchor},
      {3, "kNewObjectsPictureId", UiNewObjects},
  };
  return pictures;
}

bool WriteUiPictures(const std::string& folder, std::string& error) {
  std::filesystem::create_directories(folder);
  for (const UiPicture& p : UiPictures()) {
    platform::Image image = p.draw();
    image.channels = 4;
    // The codec reads colour only: write the pictures opaque.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    if (!platform::WritePngFile(folder + "/" + std::to_string(p.id) + ".png", image, &error)) return false;
  }
  return true;
}

platform::Image UiSheet() {
  constexpr int32_t kGap = 4, kSheetWidth = 640, kWidest = 200;
  // A picture wider than kWidest is shown shrunk by whole steps, so the sheet stays small.
  std::vector<platform::Image> shown;
  for (const UiPicture& p : UiPictures()) {
    const platform::Image full = p.draw();
    shown.push_back(ShrinkByStep(full, (full.width + kWidest - 1) / kWidest));
  }
  return ShelfSheet(shown, kSheetWidth, kGap);
}

}  // namespace artgen
