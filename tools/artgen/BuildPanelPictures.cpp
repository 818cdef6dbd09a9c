/*
 * Draws the build panels' pictures in code and returns them as named images. Most icon functions
 * share one signature: they place shapes from the corner (x, y) and pass their colours through the
 * PanelInk they are handed, so one drawing can serve both a 40 x 40 tool button and a 45 x 45 item
 * picture. Shapes are painted back to front, later ones covering earlier ones. PanelStrip turns an
 * icon into a button picture, while pop-ups, texture frame and roof textures are painted straight
 * onto canvases of their own.
 */
#include "tools/artgen/BuildPanelPictures.h"

#include <cmath>
#include <numbers>
#include <string>

#include "tools/artgen/PanelStrips.h"

namespace artgen {

namespace {

// Tool icons on a 40 x 40 face.
void BuildTerrain(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  p.Triangle({{{x + 5, y + 32}, {x + 20, y + 9}, {x + 35, y + 32}}}, c(Rgb(120, 85, 45)));
  p.Triangle({{{x + 15, y + 32}, {x + 27, y + 16}, {x + 37, y + 32}}}, c(Rgb(150, 110, 60)));
  p.Fill(x + 4, y + 32, x + 37, y + 35, c(Rgb(70, 140, 60)));
}

void BuildWater(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  p.Fill(x + 6, y + 12, x + 34, y + 30, c(Rgb(60, 140, 220)));
  // Three wave lines five pixels apart. The cast cuts 2 * sin towards zero, so a point moves by at
  // most one pixel: i = 3 gives 1.99 and ends as 1.
  for (int32_t k = 0; k < 3; ++k)
    for (int32_t i = 0; i < 26; ++i)
      p.Put(x + 7 + i, y + 16 + k * 5 + static_cast<int32_t>(2 * std::sin(i / 2.0)), c(Rgb(220, 240, 255)));
}

void BuildWall(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  p.Fill(x + 6, y + 9, x + 34, y + 33, c(Rgb(180, 80, 60)));
  for (int32_t row = 0; row < 4; ++row) {
    const int32_t yy = y + 9 + row * 6;
    p.Fill(x + 6, yy, x + 34, yy + 1, c(Rgb(230, 220, 200)));
    // Upright joints stand 14 pixels apart and odd rows start 7 further in, so even rows have them
    // at x + 6 and x + 20, odd ones at x + 13 and x + 27.
    for (int32_t xx = x + 6 + (row % 2 == 0 ? 0 : 7); xx < x + 34; xx += 14) p.Fill(xx, yy, xx + 1, yy + 6, c(Rgb(230, 220, 200)));
  }
}

void BuildWallpaper(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  p.Fill(x + 9, y + 7, x + 29, y + 34, c(Rgb(240, 225, 170)));
  for (int32_t xx = x + 11; xx < x + 29; xx += 5) p.Fill(xx, y + 7, xx + 2, y + 34, c(Rgb(200, 90, 120)));
  p.Disc(x + 30, y + 10, 4, c(Rgb(210, 200, 150)));
}

void BuildStairs(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  // Each step starts 7 pixels further right and 6 higher than the one below but still runs to x +
  // 34, which makes the flight climb to the right.
  for (int32_t i = 0; i < 4; ++i)
    p.Fill(x + 6 + i * 7, y + 30 - i * 6, x + 34, y + 36 - i * 6, c(i % 2 ? Rgb(170, 130, 80) : Rgb(140, 100, 60)));
}

void BuildFire(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  p.Fill(x + 6, y + 10, x + 34, y + 34, c(Rgb(120, 110, 110)));
  p.Fill(x + 11, y + 18, x + 29, y + 34, c(Rgb(30, 20, 20)));
  p.Triangle({{{x + 13, y + 33}, {x + 20, y + 19}, {x + 27, y + 33}}}, c(Rgb(250, 140, 30)));
  p.Triangle({{{x + 16, y + 33}, {x + 20, y + 25}, {x + 24, y + 33}}}, c(Rgb(255, 230, 80)));
}

void BuildPlant(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  p.Fill(x + 18, y + 24, x + 22, y + 34, c(Rgb(110, 70, 40)));
  p.Disc(x + 20, y + 16, 10, c(Rgb(50, 150, 60)));
  p.Disc(x + 16, y + 13, 4, c(Rgb(90, 190, 90)));
}

void BuildFloor(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = 0; j < 4; ++j)
      p.Fill(x + 8 + i * 6, y + 8 + j * 6, x + 14 + i * 6, y + 14 + j * 6,
             c((i + j) % 2 == 0 ? Rgb(220, 210, 190) : Rgb(120, 90, 70)));
}

void BuildDoor(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  p.Fill(x + 11, y + 5, x + 29, y + 36, c(Rgb(80, 50, 30)));
  p.Fill(x + 13, y + 7, x + 27, y + 36, c(Rgb(160, 105, 60)));
  p.Disc(x + 24, y + 22, 1.5, c(Rgb(250, 220, 90)));
}

void BuildWindow(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  p.Fill(x + 7, y + 8, x + 33, y + 32, c(Rgb(235, 235, 235)));
  p.Fill(x + 9, y + 10, x + 31, y + 30, c(Rgb(140, 200, 240)));
  // The bars must follow the pane, which would otherwise hide them.
  p.Fill(x + 19, y + 8, x + 21, y + 32, c(Rgb(235, 235, 235)));
  p.Fill(x + 7, y + 19, x + 33, y + 21, c(Rgb(235, 235, 235)));
}

void BuildRoof(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  p.Triangle({{{x + 3, y + 22}, {x + 20, y + 6}, {x + 37, y + 22}}}, c(Rgb(170, 50, 40)));
  p.Fill(x + 9, y + 22, x + 31, y + 35, c(Rgb(230, 220, 190)));
  p.Fill(x + 17, y + 26, x + 23, y + 35, c(Rgb(120, 80, 50)));
}

void BuildHand(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  const uint32_t skin = c(Rgb(240, 200, 160));
  p.Fill(x + 12, y + 18, x + 30, y + 34, skin);
  constexpr int32_t fingertips[4] = {8, 6, 7, 10};
  // Fingers are four pixels wide with a gap of one, and reach two rows into the palm so that no
  // seam shows.
  for (int32_t i = 0; i < 4; ++i) p.Fill(x + 12 + i * 5, y + fingertips[i], x + 16 + i * 5, y + 20, skin);
  p.Fill(x + 7, y + 18, x + 12, y + 22, skin);
}

// A round arrow over the face with its head at the left (undo) or the
// right (redo) end.
void BuildTurnArrow(KeyedCanvas& p, int32_t x, int32_t y, int32_t w, int32_t h, const PanelInk& c, bool left) {
  const uint32_t col = c(Rgb(250, 240, 200));
  // The canvas counts y downwards, so angles from 200 to 338 degrees, where the sine is negative,
  // trace the top of the circle. Three degrees at radius 9 is under half a pixel, which leaves no
  // gaps.
  for (int32_t a = 200; a < 340; a += 3) {
    const double r = a * (std::numbers::pi / 180.0);
    for (const int32_t rr : {7, 8, 9}) {
      const double px = x + w / 2.0 + rr * std::cos(r);
      const double py = y + h / 2.0 + 4 + rr * std::sin(r);
      // Undo mirrors the point about the middle of the face. The arc is almost symmetrical, so it
      // is mainly the head that tells the two arrows apart.
      p.Put(static_cast<int32_t>(left ? w - (px - x) + x : px), static_cast<int32_t>(py), col);
    }
  }
  // On the 32-pixel face the tip is at x + 8 for undo and x + 24 for redo. The head's rows are
  // fixed to suit the 28-pixel height; d only swaps the two base corners.
  const int32_t tip = x + (left ? 8 : w - 8), d = left ? 1 : -1;
  p.Triangle({{{tip - 4 * d, y + 10}, {tip + 4 * d, y + 10}, {tip, y + 18}}}, col);
}

void BuildSlope(KeyedCanvas& p, int32_t x, int32_t y, int32_t w, int32_t, const PanelInk& c, int32_t steep) {
  // Rows of the peak counted from the top of the face, so a smaller number is a steeper roof. The
  // index is not checked: steep must be 0, 1 or 2.
  constexpr int32_t tops[3] = {16, 11, 5};
  p.Triangle({{{x + 4, y + 24}, {x + w / 2, y + tops[steep]}, {x + w - 4, y + 24}}}, c(Rgb(170, 50, 40)));
  p.Fill(x + 8, y + 24, x + w - 8, y + 27, c(Rgb(230, 220, 190)));
}

KeyedCanvas BuildPopupSlopes() {
  KeyedCanvas pic(168, 127);
  pic.Fill(0, 0, 168, 127, Rgb(225, 232, 240));
  constexpr int32_t tops[3] = {70, 52, 30};
  for (int32_t k = 0; k < 3; ++k) {
    const int32_t x = 8 + k * 52;
    pic.Triangle({{{x, 100}, {x + 24, tops[k]}, {x + 48, 100}}}, Rgb(170, 50, 40));
    pic.Fill(x + 6, 100, x + 42, 112, Rgb(230, 220, 190));
  }
  return pic;
}

KeyedCanvas BuildPopupPatterns() {
  KeyedCanvas pic(168, 127);
  pic.Fill(0, 0, 168, 127, Rgb(225, 232, 240));
  // Base and line colour of each sample. The first two pairs repeat the colours of r2_.png and
  // R3_.png below, so a change there needs the same change here to keep them alike.
  constexpr std::pair<uint32_t, uint32_t> tiles[3] = {
      {Rgb(150, 60, 45), Rgb(90, 30, 25)}, {Rgb(70, 80, 95), Rgb(35, 40, 50)}, {Rgb(120, 90, 60), Rgb(70, 50, 30)}};
  for (int32_t k = 0; k < 3; ++k) {
    const auto [base, line] = tiles[k];
    const int32_t x0 = 10 + k * 52;
    pic.Fill(x0, 30, x0 + 46, 96, base);
    for (int32_t yy = 30; yy < 96; yy += 8) {
      pic.Fill(x0, yy, x0 + 46, yy + 1, line);
      // yy moves in steps of 8, so yy / 8 runs 3, 4, 5 and so on and its parity flips with each
      // course: joints start at x0 in the first and at x0 + 6 in the second.
      for (int32_t xx = x0 + ((yy / 8) % 2 ? 0 : 6); xx < x0 + 46; xx += 12) pic.Fill(xx, yy, xx + 1, yy + 8, line);
    }
  }
  return pic;
}

KeyedCanvas BuildTextureFrame() {
  KeyedCanvas pic(180, 45);
  for (int32_t column = 0; column < 4; ++column) {
    const uint32_t face = PanelFace(column);
    // Faces of 44 pixels in cells of 45 leave one pixel free at the right and bottom.
    pic.Bevel(column * 45, 0, 44, 44, face, Brighten(face, 60), Brighten(face, -50), PanelFaceSunken(column), 2);
  }
  return pic;
}

// An item picture: the icon two pixels in on a 45 x 45 face.
KeyedCanvas BuildItem(void (*icon)(KeyedCanvas&, int32_t, int32_t, int32_t, int32_t, const PanelInk&)) {
  return PanelStrip(
      45, 45,
      [icon](KeyedCanvas& p, int32_t x, int32_t y, int32_t w, int32_t h, const PanelInk& c) {
        // Null gives a bare face, as for the Blank item. A 40 x 40 icon keeps 2 pixels free at the
        // left and top and 3 at the right and bottom.
        if (icon != nullptr) icon(p, x + 2, y + 2, w, h, c);
      },
      2);
}

void BuildCross(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  const uint32_t col = c(Rgb(250, 240, 230));
  // t makes both strokes two pixels wide. They start at columns 6 and 15 and have swapped sides by
  // i = 9.
  for (int32_t i = 0; i < 10; ++i)
    for (const int32_t t : {0, 1}) p.Put(x + 6 + i + t, y + 6 + i, col), p.Put(x + 15 - i + t, y + 6 + i, col);
}

// Rows of shingles, every other row shifted by half a shingle, each pixel
// a little lighter or darker.
KeyedCanvas BuildRoofTexture(int32_t size, uint32_t base, uint32_t line, int32_t shingles) {
  KeyedCanvas pic(size, size);
  for (int32_t yy = 0; yy < size; ++yy)
    for (int32_t xx = 0; xx < size; ++xx) {
      // Courses are as many rows high as shingles says, with joints twice that apart. For 16, odd
      // courses move by 8 and have joints at xx = 24, 56 and so on, even ones at 0, 32 and so on.
      // Zero would divide by zero.
      const int32_t shift = (yy / shingles) % 2 ? shingles / 2 : 0;
      const bool edge = yy % shingles == 0 || (xx + shift) % (shingles * 2) == 0;
      // The remainder is 0 to 8, so the brightness changes by -4 to 4. It depends on the position
      // alone, so each run gives the same texture: at (1, 1) it is 20 % 9 - 4 = -2.
      pic.Put(xx, yy, edge ? line : Brighten(base, (xx * 7 + yy * 13) % 9 - 4));
    }
  return pic;
}

}  // namespace

std::vector<ContentPicture> BuildPanelPictures() {
  using Icon = void (*)(KeyedCanvas&, int32_t, int32_t, int32_t, int32_t, const PanelInk&);
  const std::string folder = "UIGraphics/BuildPanels/";
  std::vector<ContentPicture> pictures;
  // Puts the panel folder before the name. The roof textures at the end belong in another folder
  // and therefore bypass it.
  const auto add = [&](const std::string& name, const KeyedCanvas& pic) { pictures.push_back({folder + name, pic.ToImage()}); };
  // The number becomes part of the file name, as in Tool66.png, so the pairing matters and the
  // order of the entries does not.
  constexpr std::pair<int32_t, Icon> tools[12] = {
      {66, BuildTerrain}, {68, BuildWater}, {70, BuildWall}, {73, BuildWallpaper}, {74, BuildStairs}, {75, BuildFire},
      {67, BuildPlant},   {69, BuildFloor}, {71, BuildDoor}, {72, BuildWindow},    {76, BuildRoof},   {77, BuildHand}};
  for (const auto& [id, icon] : tools) add("Tool" + std::to_string(id) + ".png", PanelStrip(40, 40, icon));
  for (const bool left : {true, false})
    add(left ? "Undo.png" : "Redo.png",
        PanelStrip(32, 28, [left](KeyedCanvas& p, int32_t x, int32_t y, int32_t w, int32_t h, const PanelInk& c) {
          BuildTurnArrow(p, x, y, w, h, c, left);
        }));
  add("ToolBackdrop.png", PanelPlate(272, 90, Rgb(52, 84, 128)));
  add("ItemBackdrop.png", PanelPlate(258, 92, Rgb(40, 64, 100)));
  for (int32_t k = 0; k < 3; ++k)
    add("Slope" + std::to_string(k) + ".png",
        PanelStrip(
            36, 30,
            [k](KeyedCanvas& p, int32_t x, int32_t y, int32_t w, int32_t h, const PanelInk& c) { BuildSlope(p, x, y, w, h, c, k); },
            2));
  add("RoofTextureFrame.png", BuildTextureFrame());
  add("PopupSlopes.png", BuildPopupSlopes());
  add("PopupPatterns.png", BuildPopupPatterns());
  constexpr std::pair<const char*, Icon> items[11] = {
      {"Blank", nullptr},        {"Wall", BuildWall},       {"Door", BuildDoor},     {"Window", BuildWindow},
      {"Floor", BuildFloor},     {"Wallpaper", BuildWallpaper}, {"Terrain", BuildTerrain}, {"Water", BuildWater},
      {"Stairs", BuildStairs},   {"Fire", BuildFire},       {"Plant", BuildPlant}};
  for (const auto& [name, icon] : items) add(std::string("Item") + name + ".png", BuildItem(icon));
  // The painter draws nothing, so this button carries no pictogram.
  add("OkButton.png", PanelStrip(80, 26, [](KeyedCanvas&, int32_t, int32_t, int32_t, int32_t, const PanelInk&) {}));
  add("CloseButton.png", PanelStrip(22, 22, BuildCross, 2));
  // The roof textures the panel offers, in the roof-texture folder beside
  // the one every roof starts with: a red, a grey and one too small to offer.
  pictures.push_back({"GameData/Roofs/r2_.png", BuildRoofTexture(256, Rgb(150, 60, 45), Rgb(90, 30, 25), 16).ToImage()});
  pictures.push_back({"GameData/Roofs/R3_.png", BuildRoofTexture(256, Rgb(70, 80, 95), Rgb(35, 40, 50), 12).ToImage()});
  pictures.push_back({"GameData/Roofs/small.png", BuildRoofTexture(128, Rgb(60, 120, 60), Rgb(30, 70, 30), 8).ToImage()});
  return pictures;
}

}  // namespace artgen
