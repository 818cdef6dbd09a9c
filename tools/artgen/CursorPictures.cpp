/*
 * Draws a set of 32x32 cursor pictures from hard-edged geometric shapes and saves them as PNGs,
 * each with a small text description. A shape is first gathered in a stencil of covered pixels,
 * then painted into an image with a fill colour and an ink outline; badges and marks go on top in
 * later passes, so paint order decides what shows. One table ties an id, a file name and a hotspot
 * to a drawing function. Both the file writer and the contact sheet walk that table and call the
 * functions afresh, so no picture is kept between calls.
 */
#include "tools/artgen/CursorPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "tools/artgen/ArtPicture.h"
#include "platform/AtomicFile.h"
#include "platform/FileDoor.h"

namespace artgen {
namespace {

// The shapes below use literal coordinates for a 32-pixel square, so changing this number alone
// would not scale them.
constexpr int32_t kCursorSize = 32;
constexpr uint32_t kCursorInk = 0x101010, kCursorWhite = 0xFFFFFF;

// In pixel units with y growing downwards. Whole numbers lie on pixel corners, so pixel n has its
// centre at n + 0.5.
struct CursorPoint {
  float x, y;
};

// Which pixels a shape covers, tested at pixel centres.
class CursorStencil {
 public:
  // Adds to what is already covered, as the other shape methods do; nothing here clears a pixel.
  // Shapes gathered in one stencil therefore merge and share a single outline.
  void Polygon(const std::vector<CursorPoint>& points) {
    for (int32_t y = 0; y < kCursorSize; ++y)
      for (int32_t x = 0; x < kCursorSize; ++x)
        if (Inside(points, x + 0.5f, y + 0.5f)) Set(x, y);
  }
  // With `inner` given this is a ring, both radii inclusive. The default of -1 lies below any
  // distance, so the disc is solid.
  void Disc(float cx, float cy, float r, float inner = -1.0f) {
    for (int32_t y = 0; y < kCursorSize; ++y)
      for (int32_t x = 0; x < kCursorSize; ++x) {
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        if (d <= r && d >= inner) Set(x, y);
      }
  }
  // The second corner is exclusive and the box is clipped to the picture: (19, 22, 28, 25) covers
  // 9 by 3 pixels.
  void Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    for (int32_t y = std::max(0, y0); y < std::min(kCursorSize, y1); ++y)
      for (int32_t x = std::max(0, x0); x < std::min(kCursorSize, x1); ++x) Set(x, y);
  }
  // A thick line from a to b.
  void Bar(CursorPoint a, CursorPoint b, float half) {
    // The ends must differ, because the length is a divisor below.
    const float dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    // The line's normal, scaled to half the thickness. From (19, 19) to (29, 29) with half 2.5 it
    // is about (-1.77, 1.77), and the bar is 5 wide with square ends.
    const float nx = -dy / length * half, ny = dx / length * half;
    Polygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
  }
  // Outside the picture reads as uncovered, which lets the outline pass probe neighbours beyond
  // the border.
  bool At(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < kCursorSize && y < kCursorSize && mBits[y * kCursorSize + x];
  }

 private:
  // Has no range check: the callers' loops keep x and y within the picture.
  void Set(int32_t x, int32_t y) { mBits[y * kCursorSize + x] = true; }
  // Even-odd rule: a ray to the right of the point flips the answer at each edge it crosses.
  static bool Inside(const std::vector<CursorPoint>& p, float x, float y) {
    bool inside = false;
    // j starts at the last point, which closes the polygon. The first test holds only when the
    // edge's ends lie on different sides of the row, so level edges are skipped and the division
    // is never by zero.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
      if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
        inside = !inside;
    return inside;
  }
  std::array<bool, kCursorSize * kCursorSize> mBits{};
};

// Paints a shape in `fill` with a one-pixel outline of ink around it, over
// what the picture already holds.
void PaintCursorShape(platform::Image& image, const CursorStencil& shape, uint32_t fill) {
  for (int32_t y = 0; y < kCursorSize; ++y)
    for (int32_t x = 0; x < kCursorSize; ++x) {
      // A covered pixel takes the fill and skips the ink test, so the outline grows outwards and
      // never thins the shape.
      if (shape.At(x, y)) {
        PutPixel(image, x, y, fill);
        continue;
      }
      // Diagonal neighbours count too, so the outline has no gaps at corners. A shape that touches
      // the picture's border gets no ink on that side.
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
          if (shape.At(x + dx, y + dy)) PutPixel(image, x, y, kCursorInk);
    }
}

platform::Image ShapeCursor(const CursorStencil& shape, uint32_t fill) {
  platform::Image image = MakePicture(kCursorSize, kCursorSize);
  PaintCursorShape(image, shape, fill);
  return image;
}

// The standard pointer with its tip at (1, 1).
CursorStencil PointerStencil() {
  CursorStencil s;
  s.Polygon({{1, 1}, {1, 18}, {5, 14.5f}, {8, 21}, {11, 19.5f}, {8, 13.5f}, {13, 13.5f}});
  return s;
}

// A pointer with a badge in its lower right quarter.
template <typename Badge>
platform::Image PointerWithBadge(Badge badge) {
  // The pointer goes first, so a badge that overlaps it covers it, ink outline included.
  platform::Image image = ShapeCursor(PointerStencil(), kCursorWhite);
  badge(image);
  return image;
}

void BadgeDisc(platform::Image& image, uint32_t fill) {
  CursorStencil s;
  // Covers pixels 16 to 29 each way, and the outline takes 15 to 30, just inside the picture.
  s.Disc(23, 23, 7.5f);
  PaintCursorShape(image, s, fill);
}

// Paints without an outline and without clipping to the badge, so a mark's own coordinates must
// keep it inside.
void BadgeMark(platform::Image& image, const CursorStencil& mark, uint32_t colour) {
  for (int32_t y = 0; y < kCursorSize; ++y)
    for (int32_t x = 0; x < kCursorSize; ++x)
      if (mark.At(x, y)) PutPixel(image, x, y, colour);
}

platform::Image DeleteCursor() {
  return PointerWithBadge([](platform::Image& image) {
    BadgeDisc(image, 0xD03028);
    CursorStencil x;
    x.Bar({19.5f, 19.5f}, {26.5f, 26.5f}, 1.1f);
    x.Bar({26.5f, 19.5f}, {19.5f, 26.5f}, 1.1f);
    BadgeMark(image, x, kCursorWhite);
  });
}

platform::Image PlusMinusCursor(bool plus, uint32_t fill) {
  platform::Image image = ShapeCursor(PointerStencil(), kCursorWhite);
  BadgeDisc(image, fill);
  CursorStencil m;
  m.Box(19, 22, 28, 25);
  // The upright crosses the level bar in the 3x3 pixels from (22, 22), which turns the minus into
  // a plus.
  if (plus) m.Box(22, 19, 25, 28);
  BadgeMark(image, m, kCursorWhite);
  return image;
}

platform::Image AddPointsCursor() { return PlusMinusCursor(true, 0x2E9A3C); }
platform::Image RemovePointsCursor() { return PlusMinusCursor(false, 0xC0392B); }

// Terrain tools: a triangle up or down, or a flat bar, on an earth badge.
platform::Image TerrainCursor(int32_t kind) {
  platform::Image image = ShapeCursor(PointerStencil(), kCursorWhite);
  BadgeDisc(image, 0x8A6A3A);
  CursorStencil m;
  // Only the sign of `kind` matters. As y grows downwards, the point at 18.5 above a base at 26
  // aims up.
  if (kind > 0) m.Polygon({{23, 18.5f}, {28, 26}, {18, 26}});
  if (kind < 0) m.Polygon({{18, 20}, {28, 20}, {23, 27.5f}});
  if (kind == 0) m.Box(18, 22, 29, 25);
  BadgeMark(image, m, kCursorWhite);
  return image;
}
platform::Image RaiseCursor() { return TerrainCursor(1); }
platform::Image LowerCursor() { return TerrainCursor(-1); }
platform::Image LevelCursor() { return TerrainCursor(0); }

platform::Image PlaceCursor() {
  return PointerWithBadge([](platform::Image& image) {
    CursorStencil box;
    box.Polygon({{23, 16}, {30, 19.5f}, {30, 27}, {23, 30.5f}, {16, 27}, {16, 19.5f}});
    PaintCursorShape(image, box, 0x3FA34D);
    // The lighter lid is a mark and not a shape, so no ink line separates it from the box's sides.
    CursorStencil top;
    top.Polygon({{23, 17.5f}, {28.5f, 20}, {23, 22.5f}, {17.5f, 20}});
    BadgeMark(image, top, 0x8EE39A);
  });
}

platform::Image LiveNothingCursor() { return ShapeCursor(PointerStencil(), 0xE8E8E8); }

platform::Image LivePersonCursor() {
  return PointerWithBadge([](platform::Image& image) {
    CursorStencil person;
    person.Disc(23, 17.5f, 3.2f);
    // The body's first row, 21, meets the head's last, 20, so no ink runs across the neck.
    person.Polygon({{18, 30}, {19, 23}, {23, 21}, {27, 23}, {28, 30}});
    PaintCursorShape(image, person, 0x4FC34F);
  });
}

platform::Image ObjectAvailCursor() {
  return PointerWithBadge([](platform::Image& image) { BadgeDisc(image, 0x38B048); });
}

platform::Image ObjectUnavailCursor() {
  return PointerWithBadge([](platform::Image& image) {
    BadgeDisc(image, 0xFFFFFF);
    CursorStencil ring;
    ring.Disc(23, 23, 6.5f, 4.3f);
    // Half the slash is about 5.7 long, which ends it within the ring's band of 4.3 to 6.5.
    ring.Bar({19, 27}, {27, 19}, 1.1f);
    BadgeMark(image, ring, 0xD03028);
  });
}

platform::Image MoveInCursor() {
  return PointerWithBadge([](platform::Image& image) {
    CursorStencil house;
    house.Polygon({{23, 15}, {31, 22}, {29, 22}, {29, 31}, {17, 31}, {17, 22}, {15, 22}});
    PaintCursorShape(image, house, 0xF2E2B0);
    CursorStencil door;
    door.Box(22, 25, 25, 31);
    BadgeMark(image, door, 0x8A4A2A);
  });
}

platform::Image BulldozeCursor() {
  return PointerWithBadge([](platform::Image& image) {
    CursorStencil dozer;
    dozer.Box(17, 20, 27, 27);
    dozer.Polygon({{27, 17}, {31, 17}, {31, 30}, {27, 30}});
    PaintCursorShape(image, dozer, 0xE8B81E);
    CursorStencil tracks;
    // Painted after the body's outline, so the tracks replace the ink along its underside in row
    // 27.
    tracks.Box(17, 27, 27, 30);
    BadgeMark(image, tracks, 0x303030);
  });
}

// An arrow pointing up about the picture's centre, turned by `degrees`
// clockwise.
CursorStencil TurnedArrow(float degrees, float length = 13.0f) {
  const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
  const std::vector<CursorPoint> up = {{0, -length}, {8, -length + 8}, {3, -length + 8}, {3, length - 4},
                                       {-3, length - 4}, {-3, -length + 8}, {-8, -length + 8}};
  std::vector<CursorPoint> turned;
  // With y downwards this rotation runs clockwise: at 90 degrees the tip (0, -13) lands on (29,
  // 16), pointing right.
  for (const CursorPoint& p : up) turned.push_back({16 + p.x * c - p.y * s, 16 + p.x * s + p.y * c});
  CursorStencil st;
  st.Polygon(turned);
  return st;
}

// The angle is a template argument because the table holds plain function pointers that take none.
template <int Degrees>
platform::Image ScrollCursor() {
  return ShapeCursor(TurnedArrow(Degrees), kCursorWhite);
}

platform::Image MoveCursor() {
  CursorStencil s;
  for (int32_t turn = 0; turn < 4; ++turn) {
    const float a = turn * 1.5707963f, c = std::cos(a), sn = std::sin(a);
    // One arrow from the centre up to (16, 1). Its four quarter turns merge at the centre into one
    // shape.
    const std::vector<CursorPoint> head = {{0, -15}, {5, -10}, {1.5f, -10}, {1.5f, 0}, {-1.5f, 0}, {-1.5f, -10}, {-5, -10}};
    std::vector<CursorPoint> turned;
    for (const CursorPoint& p : head) turned.push_back({16 + p.x * c - p.y * sn, 16 + p.x * sn + p.y * c});
    s.Polygon(turned);
  }
  return ShapeCursor(s, kCursorWhite);
}

platform::Image FlipCursor() {
  CursorStencil s;
  s.Polygon({{1, 16}, {9, 9}, {9, 14}, {23, 14}, {23, 9}, {31, 16}, {23, 23}, {23, 18}, {9, 18}, {9, 23}});
  return ShapeCursor(s, kCursorWhite);
}

// A round arrow about a pivot dot, and for the four turned ones a small pointer naming the
// corner it turns towards.
CursorStencil RoundArrow() {
  CursorStencil s;
  s.Disc(16, 16, 11, 7.5f);
  CursorStencil cut;
  // The eighth of the ring between right and upper right, removed to open the circle.
  cut.Polygon({{16, 16}, {32, 0}, {32, 16}});
  // A stencil cannot erase, so the ring without the wedge is copied over pixel by pixel.
  CursorStencil result;
  for (int32_t y = 0; y < kCursorSize; ++y)
    for (int32_t x = 0; x < kCursorSize; ++x)
      if (s.At(x, y) && !cut.At(x, y)) result.Box(x, y, x + 1, y + 1);
  result.Polygon({{22, 2}, {31, 13}, {19, 13}});
  result.Disc(16, 16, 1.6f);  // the pivot, where the hotspot is
  return result;
}

platform::Image RotateCursor() { return ShapeCursor(RoundArrow(), kCursorWhite); }

template <int CornerX, int CornerY>
platform::Image RotateCornerCursor() {
  platform::Image image = ShapeCursor(RoundArrow(), kCursorWhite);
  CursorStencil dot;
  // Corners are -1 or 1, with -1 for left and up: <-1, -1> puts the dot at (12, 12).
  dot.Disc(16 + CornerX * 4.0f, 16 + CornerY * 4.0f, 3.0f);
  PaintCursorShape(image, dot, 0x2F6FD0);
  return image;
}

platform::Image FingerCursor() {
  CursorStencil s;
  s.Box(9, 1, 14, 14);
  // Rounds the fingertip by adding three pixels in row 0 above the box.
  s.Disc(11.5f, 2.5f, 2.5f);
  s.Box(14, 9, 18, 15);
  s.Box(18, 10, 22, 16);
  s.Box(22, 11, 25, 17);
  s.Polygon({{4, 13}, {9, 12}, {9, 17}});
  s.Box(7, 14, 25, 24);
  s.Polygon({{7, 24}, {25, 24}, {23, 29}, {10, 29}});
  return ShapeCursor(s, kCursorWhite);
}

platform::Image PanCursor() {
  CursorStencil s;
  for (int32_t finger = 0; finger < 4; ++finger) {
    const float x = 8.5f + finger * 4.5f;
    // The left edges fall on columns 7, 12, 16 and 21, and the two outer fingers start three rows
    // lower.
    s.Box(static_cast<int32_t>(x) - 1, 5 + (finger == 0 || finger == 3 ? 3 : 0), static_cast<int32_t>(x) + 3, 18);
    s.Disc(x + 1.0f, 5.5f + (finger == 0 || finger == 3 ? 3 : 0), 2.0f);
  }
  s.Polygon({{3, 15}, {7, 14}, {9, 20}});
  s.Box(7, 16, 25, 26);
  s.Polygon({{7, 26}, {25, 26}, {22, 30}, {10, 30}});
  return ShapeCursor(s, kCursorWhite);
}

platform::Image MagnifierCursor(bool dead) {
  CursorStencil s;
  s.Disc(12, 12, 10, 6.5f);
  s.Bar({19, 19}, {29, 29}, 2.5f);
  platform::Image image = ShapeCursor(s, dead ? 0x9A9A9A : kCursorWhite);
  CursorStencil glass;
  // Painted last over the ring's inner outline, so only the outer rim keeps its ink.
  glass.Disc(12, 12, 6.5f);
  BadgeMark(image, glass, dead ? 0x6A6A6A : 0x9FD0F0);
  if (dead) {
    CursorStencil slash;
    slash.Bar({4, 20}, {20, 4}, 1.2f);
    BadgeMark(image, slash, 0xD03028);
  }
  return image;
}
platform::Image ExploreCursor() { return MagnifierCursor(false); }
platform::Image DeadExploreCursor() { return MagnifierCursor(true); }

}  // namespace

const std::vector<CursorPicture>& CursorPictures() {
  // Built on the first call and kept, so the returned reference stays valid. Rows stand in id
  // order, which the sheet follows. A hotspot repeats a spot in its drawing, such as the pointer's
  // tip at (1, 1), so move both together.
  static const std::vector<CursorPicture> cursors = {
      {4, "finger.cur", 11, 1, FingerCursor},
      {6, "TovaDelete.cur", 1, 1, DeleteCursor},
      {7, "TovaLevel.cur", 1, 1, LevelCursor},
      {8, "TovaLower.cur", 1, 1, LowerCursor},
      {9, "TovaRaise.cur", 1, 1, RaiseCursor},
      {10, "TovaMove.cur", 16, 16, MoveCursor},
      {11, "TovaPlace.cur", 1, 1, PlaceCursor},
      {12, "TovaRotate.cur", 16, 16, RotateCursor},
      {13, "TovaRotateNW.cur", 16, 16, RotateCornerCursor<-1, -1>},
      {14, "TovaRotateNE.cur", 16, 16, RotateCornerCursor<1, -1>},
      {15, "TovaRotateSW.cur", 16, 16, RotateCornerCursor<-1, 1>},
      {16, "TovaRotateSE.cur", 16, 16, RotateCornerCursor<1, 1>},
      {17, "LEFT.cur", 3, 16, ScrollCursor<270>},
      {18, "RIGHT.cur", 28, 16, ScrollCursor<90>},
      {19, "UP.cur", 16, 3, ScrollCursor<0>},
      {20, "DOWN.cur", 16, 28, ScrollCursor<180>},
      {21, "UPRIGHT.cur", 25, 6, ScrollCursor<45>},
      {22, "UPLEFT.cur", 6, 6, ScrollCursor<315>},
      {23, "DOWNRIGHT.cur", 25, 25, ScrollCursor<135>},
      {24, "DOWNLEFT.cur", 6, 25, ScrollCursor<225>},
      {25, "EXPLORE.cur", 12, 12, ExploreCursor},
      {26, "DEADEXPL.cur", 12, 12, DeadExploreCursor},
      {27, "pan.cur", 16, 16, PanCursor},
      {28, "LiveNothing.cur", 1, 1, LiveNothingCursor},
      {29, "LivePerson.cur", 1, 1, LivePersonCursor},
      {30, "LiveObjectAvail.cur", 1, 1, ObjectAvailCursor},
      {31, "LiveObjectUnavail.cur", 1, 1, ObjectUnavailCursor},
      {32, "AddPts.cur", 1, 1, AddPointsCursor},
      {33, "MOVEIN.cur", 1, 1, MoveInCursor},
      {34, "bulldoze.cur", 1, 1, BulldozeCursor},
      {35, "TovaFlip.cur", 16, 16, FlipCursor},
      {36, "RemovePts.cur", 1, 1, RemovePointsCursor},
  };
  return cursors;
}

bool WriteCursorSources(const std::string& folder, std::string& error) {
  std::error_code ec;
  // Given an error code, the call does not throw, and a folder that already exists is no failure.
  std::filesystem::create_directories(folder, ec);
  for (const CursorPicture& c : CursorPictures()) {
    // Cuts the four characters of ".cur", so "finger.cur" gives "finger". Names in the table must
    // keep an extension of that length.
    const std::string stem = c.file.substr(0, c.file.size() - 4);
    // The first failure ends the run, and files written before it stay in the folder.
    if (!platform::WritePngFile(folder + "/" + stem + ".png", c.draw(), &error)) return false;
    std::ostringstream text;
    text << "# Cursor " << c.id << ", drawn by artgen.\nfile " << c.file << "\nimage " << stem << ".png\nhotspot " << c.hotX
         << " " << c.hotY << "\n";
    if (!platform::SaveFileAtomically(folder + "/" + stem + ".cursor", text.str())) {
      // The save call reports only success or failure here, so the message is made on the spot.
      error = "cannot write " + folder + "/" + stem + ".cursor";
      return false;
    }
  }
  return true;
}

platform::Image CursorSheet() {
  const std::vector<CursorPicture>& cursors = CursorPictures();
  const int32_t columns = 8, cell = kCursorSize + 8;
  // Rounds up so that a part-filled last row still gets its space: 32 cursors give (32 + 7) / 8 =
  // 4 rows.
  const int32_t rows = static_cast<int32_t>((cursors.size() + columns - 1) / columns);
  platform::Image sheet = MakePicture(columns * cell, rows * cell);
  for (int32_t y = 0; y < sheet.height; ++y)
    for (int32_t x = 0; x < sheet.width; ++x) PutPixel(sheet, x, y, 0x7A8A7A);
  for (size_t i = 0; i < cursors.size(); ++i) {
    const platform::Image picture = cursors[i].draw();
    // The 4 centres a picture in its 40-pixel cell: cursor 9 sits in column 1, row 1, at (44, 44).
    const int32_t ox = static_cast<int32_t>(i % columns) * cell + 4, oy = static_cast<int32_t>(i / columns) * cell + 4;
    for (int32_t y = 0; y < picture.height; ++y)
      for (int32_t x = 0; x < picture.width; ++x)
        if (picture.At(x, y)[3] != 0) PutPixel(sheet, ox + x, oy + y, PixelAt(picture, x, y));
    // Marks the hotspot in magenta, after the picture so that the drawing cannot hide it.
    PutPixel(sheet, ox + cursors[i].hotX, oy + cursors[i].hotY, 0xFF00FF);
  }
  return sheet;
}

}  // namespace artgen
