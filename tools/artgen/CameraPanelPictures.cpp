/*
 * Paints small pictures from rectangles, triangles and discs for the camera and options panels and
 * returns them with their file names. Icon functions draw from a corner (x, y) with colours passed
 * through a PanelInk, and PanelStrip turns them into button pictures. The check box, slider knobs,
 * emblem, hint mark and pop-ups have layouts of their own and paint whole canvases directly. Later
 * shapes cover earlier ones, which makes the order of calls inside a function part of the drawing.
 */
#include "tools/artgen/CameraPanelPictures.h"

#include <algorithm>
#include <string>

#include "tools/artgen/PanelStrips.h"

namespace artgen {

namespace {

constexpr uint32_t kCameraInk = Rgb(250, 240, 210), kCameraGold = Rgb(250, 220, 90);

// A snapshot of a landscape in one of three sizes, centred on the face.
void CameraFrameIcon(KeyedCanvas& p, int32_t x, int32_t y, int32_t w, int32_t h, const PanelInk& c, int32_t size) {
  // Indexed without a check, so size must be 0, 1 or 2. The smallest frame, 12 x 9, lands at x +
  // 19, y + 13 on the 50 x 36 face.
  constexpr std::pair<int32_t, int32_t> sizes[3] = {{12, 9}, {20, 15}, {28, 21}};
  const auto [fw, fh] = sizes[size];
  const int32_t left = x + (w - fw) / 2, top = y + (h - fh) / 2;
  p.Fill(left, top, left + fw, top + fh, c(kCameraInk));
  p.Fill(left + 2, top + 2, left + fw - 2, top + fh - 2, c(Rgb(110, 170, 220)));
  // The base of the hill lies on the last row of sky, since Fill stops short of top + fh - 2.
  p.Triangle({{{left + 2, top + fh - 3}, {left + fw / 3, top + fh / 2}, {left + fw * 2 / 3, top + fh - 3}}},
             c(Rgb(60, 140, 60)));
}

// A dashed outline: a size of the player's own.
void CameraCustomIcon(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  // Dashes of two pixels every four. The last one starts at i = 44 and ends at x + 58, level with
  // the right side, which leaves 12 pixels free on either side of the 70-pixel face.
  for (int32_t i = 0; i < 46; i += 4) {
    p.Fill(x + 12 + i, y + 5, x + 14 + i, y + 6, c(kCameraInk));
    p.Fill(x + 12 + i, y + 21, x + 14 + i, y + 22, c(kCameraInk));
  }
  for (int32_t j = 0; j < 16; j += 4) {
    p.Fill(x + 12, y + 5 + j, x + 13, y + 7 + j, c(kCameraInk));
    p.Fill(x + 57, y + 5 + j, x + 58, y + 7 + j, c(kCameraInk));
  }
}

void CameraAlbumIcon(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  p.Fill(x + 12, y + 14, x + 48, y + 66, c(Rgb(120, 50, 40)));
  // The page leaves four pixels of cover at the left but two at the right, which reads as a spine.
  p.Fill(x + 16, y + 18, x + 46, y + 62, c(Rgb(235, 225, 200)));
  p.Fill(x + 20, y + 24, x + 42, y + 42, c(Rgb(110, 170, 220)));
  p.Triangle({{{x + 21, y + 41}, {x + 28, y + 32}, {x + 35, y + 41}}}, c(Rgb(60, 140, 60)));
  p.Disc(x + 37, y + 29, 3, c(kCameraGold));
  for (int32_t k = 0; k < 3; ++k) p.Fill(x + 20, y + 47 + k * 5, x + 42, y + 48 + k * 5, c(Rgb(150, 140, 120)));
}

// `n` stars in a row, centred on the face.
void CameraStars(KeyedCanvas& p, int32_t x, int32_t y, int32_t w, int32_t h, const PanelInk& c, int32_t n) {
  const int32_t total = 9 * n, mid = y + h / 2;
  for (int32_t k = 0; k < n; ++k) {
    // Centres stand 9 pixels apart. With n = 3 on a 50-pixel face the row is 27 wide, so (50 - 27)
    // / 2 = 11 and the centres are x + 15, x + 24 and x + 33.
    const int32_t cx = x + (w - total) / 2 + 4 + k * 9;
    // Two overlapping triangles, one pointing up and one down, make the star.
    p.Triangle({{{cx - 4, mid + 3}, {cx, mid - 6}, {cx + 4, mid + 3}}}, c(kCameraGold));
    p.Triangle({{{cx - 5, mid - 2}, {cx + 5, mid - 2}, {cx, mid + 5}}}, c(kCameraGold));
  }
}

KeyedCanvas CameraEmblem() {
  KeyedCanvas pic(66, 88);
  // The edge colours are given the other way round from the knob's Bevel call below: the darker
  // one first, then the lighter, with the flag left false.
  pic.Bevel(0, 0, 66, 88, Rgb(52, 84, 128), Rgb(30, 50, 80), Rgb(90, 130, 180), false, 4);
  pic.Fill(10, 30, 56, 62, Rgb(40, 40, 48));
  pic.Fill(14, 24, 28, 30, Rgb(40, 40, 48));
  // The lens is three discs on top of the body, with the largest first because it would hide the
  // others.
  pic.Disc(33, 46, 11, Rgb(180, 190, 200));
  pic.Disc(33, 46, 7, Rgb(30, 60, 110));
  pic.Disc(31, 44, 2, Rgb(220, 230, 240));
  pic.Fill(46, 34, 52, 38, Rgb(250, 200, 80));
  return pic;
}

// Takes no PanelInk, as it serves the pop-ups, which are single pictures without button faces.
// Hill and sun scale with w and h: a 32 x 24 landscape at (14, 74) has its peak at (24, 82) and
// its sun at (38, 82).
void CameraLandscape(KeyedCanvas& pic, int32_t left, int32_t top, int32_t w, int32_t h) {
  pic.Fill(left, top, left + w, top + h, kCameraInk);
  pic.Fill(left + 2, top + 2, left + w - 2, top + h - 2, Rgb(110, 170, 220));
  pic.Triangle({{{left + 3, top + h - 3}, {left + w / 3, top + h / 3}, {left + w * 2 / 3, top + h - 3}}}, Rgb(60, 140, 60));
  // The radius is an eighth of the height but at least 2, so a very low picture would still show a
  // sun.
  pic.Disc(left + w * 3 / 4, top + h / 4 + 2, std::max(2, h / 8), kCameraGold);
}

KeyedCanvas CameraSizePopup() {
  KeyedCanvas pic(168, 127);
  pic.Fill(0, 0, 168, 127, Rgb(225, 232, 240));
  CameraLandscape(pic, 14, 74, 32, 24);
  CameraLandscape(pic, 54, 56, 48, 36);
  CameraLandscape(pic, 110, 32, 48, 60);
  return pic;
}

KeyedCanvas CameraQualityPopup() {
  KeyedCanvas pic(168, 127);
  pic.Fill(0, 0, 168, 127, Rgb(225, 232, 240));
  CameraLandscape(pic, 34, 14, 100, 70);
  // CameraStars needs an ink to call, so a default one is passed. Sharing the landscape's left
  // edge and width centres the stars below it.
  CameraStars(pic, 34, 88, 100, 30, PanelInk{}, 3);
  return pic;
}

void CameraHouse(KeyedCanvas& p, int32_t x, int32_t y, int32_t w, int32_t, const PanelInk& c) {
  p.Triangle({{{x + 6, y + 16}, {x + w / 2, y + 4}, {x + w - 6, y + 16}}}, c(Rgb(200, 70, 50)));
  p.Fill(x + 10, y + 16, x + w - 10, y + 28, c(Rgb(240, 230, 200)));
  p.Fill(x + w / 2 - 3, y + 20, x + w / 2 + 3, y + 28, c(Rgb(120, 80, 50)));
}

void CameraDisk(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  p.Fill(x + 11, y + 5, x + 29, y + 27, c(Rgb(40, 60, 110)));
  p.Fill(x + 14, y + 5, x + 26, y + 12, c(Rgb(220, 220, 230)));
  p.Fill(x + 14, y + 17, x + 26, y + 27, c(Rgb(235, 235, 235)));
}

// A door with an arrow leaving through it.
void CameraQuit(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  p.Fill(x + 10, y + 5, x + 22, y + 28, c(Rgb(120, 80, 50)));
  // The shaft starts two pixels inside the door and is painted after it, so the arrow seems to
  // come out of it.
  p.Fill(x + 20, y + 15, x + 32, y + 18, c(kCameraInk));
  p.Triangle({{{x + 28, y + 11}, {x + 34, y + 16}, {x + 28, y + 22}}}, c(kCameraInk));
}

void CameraMonitor(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  p.Fill(x + 8, y + 5, x + 32, y + 22, c(Rgb(30, 30, 36)));
  p.Fill(x + 10, y + 7, x + 30, y + 20, c(Rgb(110, 170, 220)));
  p.Fill(x + 17, y + 22, x + 23, y + 26, c(Rgb(30, 30, 36)));
  p.Fill(x + 13, y + 26, x + 27, y + 28, c(Rgb(30, 30, 36)));
}

void CameraNote(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  p.Disc(x + 15, y + 23, 4, c(kCameraInk));
  p.Disc(x + 27, y + 21, 4, c(kCameraInk));
  p.Fill(x + 18, y + 6, x + 20, y + 23, c(kCameraInk));
  p.Fill(x + 30, y + 4, x + 32, y + 21, c(kCameraInk));
  p.Fill(x + 18, y + 4, x + 32, y + 8, c(kCameraInk));
}

void CameraPlayer(KeyedCanvas& p, int32_t x, int32_t y, int32_t, int32_t, const PanelInk& c) {
  p.Disc(x + 20, y + 9, 4, c(Rgb(240, 200, 160)));
  p.Fill(x + 15, y + 14, x + 25, y + 24, c(Rgb(60, 140, 220)));
  p.Fill(x + 15, y + 24, x + 19, y + 30, c(Rgb(60, 60, 90)));
  p.Fill(x + 21, y + 24, x + 25, y + 30, c(Rgb(60, 60, 90)));
}

// Six columns: off, on, off hover, on hover, disabled off, disabled on.
KeyedCanvas CameraCheckStrip() {
  constexpr int32_t size = 14;
  KeyedCanvas pic(6 * size, size);
  for (int32_t column = 0; column < 6; ++column) {
    const int32_t x = column * size;
    // The column number carries the state: 4 and 5 are disabled, 2 and 3 hovered, and odd ones
    // ticked. Another order would need all these tests changed.
    const bool disabled = column >= 4;
    const uint32_t face = disabled ? Rgb(150, 150, 150) : column == 2 || column == 3 ? Rgb(255, 255, 240) : Rgb(240, 240, 230);
    pic.Fill(x, 0, x + size, size, Rgb(30, 40, 60));
    pic.Fill(x + 1, 1, x + size - 1, size - 1, face);
    if (column % 2 == 0) continue;
    const uint32_t mark = disabled ? Rgb(110, 110, 110) : Rgb(30, 120, 40);
    // The tick is made of 2 x 2 blocks, four steps down to the right and then five up, ending just
    // inside the one-pixel border.
    for (int32_t i = 0; i < 4; ++i) pic.Fill(x + 3 + i, 6 + i, x + 5 + i, 8 + i, mark);
    for (int32_t i = 0; i < 5; ++i) pic.Fill(x + 7 + i, 8 - i, x + 9 + i, 10 - i, mark);
  }
  return pic;
}

// Start cap, track, end cap, thumb: 10 x 16 cells.
KeyedCanvas CameraKnobStrip(bool loud) {
  constexpr int32_t w = 10, h = 16;
  constexpr uint32_t track = Rgb(30, 50, 80);
  KeyedCanvas pic(4 * w, h);
  // The track fills the four middle rows. The caps leave two pixels free at their outer ends but
  // reach the cell border on the inside, so the three pieces join without a gap.
  pic.Fill(2, 6, w, 10, track);
  pic.Fill(w, 6, 2 * w, 10, track);
  pic.Fill(2 * w, 6, 3 * w - 2, 10, track);
  // Only the thumb's colour differs between the loud and the silent strip.
  const uint32_t face = loud ? Rgb(250, 210, 80) : Rgb(150, 150, 150);
  pic.Bevel(3 * w, 0, w, h, face, Brighten(face, 50), Brighten(face, -60), false, 2);
  return pic;
}

KeyedCanvas CameraHintMark() {
  KeyedCanvas pic(16, 16);
  pic.Disc(8, 8, 7, kCameraGold);
  pic.Fill(7, 3, 9, 10, Rgb(60, 40, 10));
  pic.Fill(7, 11, 9, 13, Rgb(60, 40, 10));
  return pic;
}

}  // namespace

std::vector<ContentPicture> CameraPanelPictures() {
  const std::string folder = "UIGraphics/CameraPanels/";
  std::vector<ContentPicture> pictures;
  const auto add = [&](const std::string& name, const KeyedCanvas& pic) { pictures.push_back({folder + name, pic.ToImage()}); };
  for (int32_t k = 0; k < 3; ++k)
    add("Size" + std::to_string(k) + ".png",
        PanelStrip(50, 36, [k](KeyedCanvas& p, int32_t x, int32_t y, int32_t w, int32_t h, const PanelInk& c) {
          CameraFrameIcon(p, x, y, w, h, c, k);
        }));
  add("SizeCustom.png", PanelStrip(70, 36, CameraCustomIcon));
  add("Album.png", PanelStrip(60, 80, CameraAlbumIcon));
  // Quality0 gets one star and Quality2 three, hence k + 1 below.
  for (int32_t k = 0; k < 3; ++k)
    add("Quality" + std::to_string(k) + ".png",
        PanelStrip(50, 36, [k](KeyedCanvas& p, int32_t x, int32_t y, int32_t w, int32_t h, const PanelInk& c) {
          CameraStars(p, x, y, w, h, c, k + 1);
        }));
  add("SizePopup.png", CameraSizePopup());
  add("QualityPopup.png", CameraQualityPopup());
  add("CameraEmblem.png", CameraEmblem());
  add("CameraBackdrop.png", PanelPlate(330, 96, Rgb(40, 64, 100)));
  using Icon = void (*)(KeyedCanvas&, int32_t, int32_t, int32_t, int32_t, const PanelInk&);
  constexpr std::pair<const char*, Icon> commands[6] = {{"Neighborhood", CameraHouse}, {"Save", CameraDisk},
                                                        {"Quit", CameraQuit},          {"TabGraphics", CameraMonitor},
                                                        {"TabSound", CameraNote},      {"TabPlay", CameraPlayer}};
  // The name is a plain character pointer, which cannot be joined to a literal with +, so it
  // becomes a std::string first.
  for (const auto& [name, icon] : commands) add(std::string(name) + ".png", PanelStrip(40, 32, icon));
  // Both check box files get the same six columns, ticked and unticked.
  add("CheckBox.png", CameraCheckStrip());
  add("CheckBoxOff.png", CameraCheckStrip());
  add("KnobLoud.png", CameraKnobStrip(true));
  add("KnobSilent.png", CameraKnobStrip(false));
  add("TabBackdrop.png", PanelPlate(140, 44, Rgb(52, 84, 128)));
  add("PageBackdrop.png", PanelPlate(450, 100, Rgb(40, 64, 100)));
  add("Hint.png", CameraHintMark());
  return pictures;
}

}  // namespace artgen
