/*
 * Draws the people panel's pictures and returns each with its path. PeoplePictures calls one small
 * painter per picture or family of pictures, and the five tab strips share one painter that takes
 * the glyph as a function. The painters have only colour constants in common and each fills a
 * canvas of its own, so their order does not matter. Within a canvas order does matter, as later
 * fills cover earlier ones.
 */
#include "tools/artgen/PeoplePictures.h"

#include <string>

#include "tools/artgen/KeyedCanvas.h"

namespace artgen {

namespace {

constexpr uint32_t kPeopleFace = 0x3A5C8C, kPeopleLight = 0x96B4E1, kPeopleDark = 0x1C2C4E, kPeopleInk = 0x141828;

// A tab's glyph centred on (cx, cy).
using PeopleGlyph = void (*)(KeyedCanvas& pic, int32_t cx, int32_t cy, uint32_t c);

// Two discs form the lobes, then nine one-row fills lose a pixel at each side: 17 pixels wide at y
// = 0, one at y = 8. Fill leaves out its right and bottom edges.
void PeopleHeart(KeyedCanvas& pic, int32_t cx, int32_t cy, uint32_t c) {
  pic.Disc(cx - 4, cy - 3, 4, c), pic.Disc(cx + 4, cy - 3, 4, c);
  for (int32_t y = 0; y < 9; ++y) pic.Fill(cx - 8 + y, cy - 2 + y, cx + 9 - y, cy - 1 + y, c);
}
// Eyes and mouth keep the dark ink whatever `c` is, so only the disc changes on the disabled
// frame.
void PeopleFace(KeyedCanvas& pic, int32_t cx, int32_t cy, uint32_t c) {
  pic.Disc(cx, cy, 9, c);
  pic.Fill(cx - 4, cy - 4, cx - 2, cy - 1, kPeopleInk), pic.Fill(cx + 2, cy - 4, cx + 4, cy - 1, kPeopleInk);
  pic.Fill(cx - 4, cy + 3, cx + 5, cy + 5, kPeopleInk);
}
// The handle is a bar and two posts that reach down to the body's top at cy - 4, leaving a gap in
// the middle.
void PeopleCase(KeyedCanvas& pic, int32_t cx, int32_t cy, uint32_t c) {
  pic.Fill(cx - 9, cy - 4, cx + 10, cy + 8, c);
  pic.Fill(cx - 4, cy - 8, cx + 5, cy - 6, c), pic.Fill(cx - 4, cy - 8, cx - 2, cy - 4, c);
  pic.Fill(cx + 3, cy - 8, cx + 5, cy - 4, c), pic.Fill(cx - 9, cy + 1, cx + 10, cy + 2, kPeopleInk);
}
// Roof row y is 2y + 3 pixels wide, from 3 to 17, and ends just above the 15-pixel walls, so the
// eaves stand out one pixel at each side.
void PeopleHouse(KeyedCanvas& pic, int32_t cx, int32_t cy, uint32_t c) {
  for (int32_t y = 0; y < 8; ++y) pic.Fill(cx - y - 1, cy - 9 + y, cx + y + 2, cy - 8 + y, c);
  pic.Fill(cx - 7, cy - 1, cx + 8, cy + 9, c), pic.Fill(cx - 2, cy + 3, cx + 3, cy + 9, kPeopleInk);
}
// Each body is nine pixels wide, so offsets of 5 either way leave just column cx empty between the
// two figures.
void PeopleTwo(KeyedCanvas& pic, int32_t cx, int32_t cy, uint32_t c) {
  for (const int32_t dx : {-5, 5}) {
    pic.Disc(cx + dx, cy - 5, 3, c);
    pic.Fill(cx + dx - 4, cy - 1, cx + dx + 5, cy + 9, c);
  }
}

KeyedCanvas PeopleTabStrip(PeopleGlyph glyph) {
  constexpr int32_t w = 30, h = 28;
  constexpr uint32_t faces[4] = {kPeopleFace, 0x5A8CC8, 0x4A74AA, 0x5A5A64};
  KeyedCanvas pic(4 * w, h);
  for (int32_t n = 0; n < 4; ++n) {
    pic.Bevel(n * w, 0, w, h, faces[n], Brighten(faces[n], 60), Brighten(faces[n], -40), n == 1, 3);
    // The glyph is centred in its frame, at x = 2 * 30 + 15 = 75 for n = 2, and turns grey on the
    // last frame.
    glyph(pic, n * w + w / 2, h / 2, n != 3 ? 0xF0F0C8 : 0x969696);
  }
  return pic;
}

// Five bands of five rows, a darker line under each; `upward` counts the
// bands from the bottom.
KeyedCanvas PeopleMood(const uint32_t (&colours)[5], bool upward) {
  constexpr int32_t w = 22, h = 25;
  KeyedCanvas pic(w, h);
  for (int32_t y = 0; y < h; ++y) {
    // The height must stay five times the five bands, or the index leaves the array. Going upward,
    // the bottom row y = 24 gives band 0 and y = 0 gives 24 / 5 = 4.
    const uint32_t band = colours[(upward ? h - 1 - y : y) / 5];
    pic.Fill(0, y, w, y + 1, y % 5 != 4 ? band : Brighten(band, -50));
  }
  return pic;
}

KeyedCanvas PeopleMeter(uint32_t colour) {
  KeyedCanvas pic(55, 12);
  // Eleven steps of five columns lead from 40 darker at the left to the plain colour at the right:
  // x = 54 gives 10 * 4 - 40 = 0.
  for (int32_t x = 0; x < 55; ++x) pic.Fill(x, 0, x + 1, 12, Brighten(colour, (x / 5) * 4 - 40));
  // The edge rows come after the columns, which would otherwise paint over them.
  pic.Fill(0, 0, 55, 1, Brighten(colour, 60)), pic.Fill(0, 11, 55, 12, Brighten(colour, -70));
  return pic;
}

// Fills and backs both come from here, so they match in size and their dark dividers, at every
// fourth column, line up.
KeyedCanvas PeopleBar(uint32_t colour) {
  KeyedCanvas pic(40, 7);
  for (int32_t x = 0; x < 40; ++x) pic.Fill(x, 0, x + 1, 7, x % 4 != 3 ? colour : Brighten(colour, -50));
  pic.Fill(0, 0, 40, 1, Brighten(colour, 50));
  return pic;
}

// A ring per career and column, the career's number as dots.
KeyedCanvas PeopleCareers() {
  constexpr int32_t size = 24;
  constexpr uint32_t hues[12] = {0xC83C3C, 0x3CA046, 0x3C5AC8, 0xC89628, 0x9646B4, 0x28A0AA,
                                 0xD26E28, 0x6E6E6E, 0xB43C78, 0x5A8C3C, 0x3C3C8C, 0xE6C83C};
  KeyedCanvas pic(4 * size, 12 * size);
  for (int32_t row = 0; row < 12; ++row)
    for (int32_t column = 0; column < 4; ++column) {
      const int32_t x0 = column * size, y0 = row * size;
      pic.Disc(x0 + 12, y0 + 12, 10, Brighten(hues[row], column * 15 - 15));
      // The pale disc covers the middle of the coloured one, which leaves the ring; it must come
      // second.
      pic.Disc(x0 + 12, y0 + 12, 6, 0xF5F5EB);
      // The dots repeat every four rows: row 5 shows 5 % 4 + 1 = 2, the same as row 1, and the hue
      // tells them apart.
      for (int32_t d = 0; d < row % 4 + 1; ++d) pic.Fill(x0 + 7 + d * 3, y0 + 11, x0 + 9 + d * 3, y0 + 13, kPeopleInk);
    }
  return pic;
}

// Wells behind the mood meter and the three bar meters.
KeyedCanvas PeopleDecoration() {
  // The wells are cut to the meters' sizes with a margin: 28 by 29 for the 22 by 25 mood, 59 by 16
  // for the 55 by 12 bars. Change a meter's size and its well must follow.
  KeyedCanvas pic(180, 100);
  pic.Bevel(10, 1, 28, 29, 0x141E32, kPeopleDark, kPeopleLight, true, 1);
  pic.Bevel(10, 71, 28, 29, 0x141E32, kPeopleDark, kPeopleLight, true, 1);
  pic.Fill(22, 31, 26, 70, 0x788CAA);
  for (const int32_t y : {4, 36, 68}) pic.Bevel(106, y, 59, 16, 0x141E32, kPeopleDark, kPeopleLight, true, 1);
  return pic;
}

KeyedCanvas PeopleHighlight() {
  KeyedCanvas pic(45, 45);
  constexpr uint32_t gold = 0xFADC50;
  // Four bars three pixels thick; the 39 by 39 middle stays unpainted.
  pic.Fill(0, 0, 45, 3, gold), pic.Fill(0, 42, 45, 45, gold);
  pic.Fill(0, 0, 3, 45, gold), pic.Fill(42, 0, 45, 45, gold);
  return pic;
}

KeyedCanvas PeopleFriendMark() {
  KeyedCanvas friendMark(12, 12);
  friendMark.Disc(6, 6, 5, 0x3CAAE6), friendMark.Disc(6, 6, 2, 0xFAFAFA);
  return friendMark;
}

KeyedCanvas PeoplePartnerMark() {
  KeyedCanvas partner(12, 12);
  partner.Disc(3, 4, 3, 0xE63C5A), partner.Disc(8, 4, 3, 0xE63C5A);
  // The rows narrow from 12 pixels to 4, which gives a blunt tip.
  for (int32_t y = 0; y < 5; ++y) partner.Fill(y, 5 + y, 12 - y, 6 + y, 0xE63C5A);
  return partner;
}

KeyedCanvas PeopleTextArea() {
  KeyedCanvas pic(300, 120);
  pic.Bevel(0, 0, 300, 120, 0x182440, kPeopleDark, kPeopleLight, true, 2);
  return pic;
}

// Two mirrored wedges pointing back or forward, in four frames.
KeyedCanvas PeopleArrow(bool back) {
  constexpr int32_t w = 12, h = 20;
  constexpr uint32_t colours[4] = {0xDCDCA0, 0xFFFFC8, 0xFFFFFF, 0x787878};
  KeyedCanvas pic(4 * w, h);
  for (int32_t n = 0; n < 4; ++n)
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < w; ++x)
        if ((back && 3 + (5 - y) <= x && x <= 8) || (!back && 3 <= x && x <= 3 + y)) {
          // Row y holds y + 1 pixels, and its mirror image is drawn at 15 - y. The widest rows, 9
          // and 10, meet in the middle; the straight side is x = 8 for back and x = 3 for forward.
          pic.Put(n * w + x, 4 + y, colours[n]);
          pic.Put(n * w + x, 15 - y, colours[n]);
        }
  return pic;
}

}  // namespace

std::vector<ContentPicture> PeoplePictures() {
  const std::string folder = "UIGraphics/People/";
  // Drawn upward, good[0] lies at the foot of its picture, while bad[0] lies at the top of its
  // own.
  constexpr uint32_t good[5] = {0x28C83C, 0x3CD246, 0x5ADC50, 0x78E65A, 0xA0F06E};
  constexpr uint32_t bad[5] = {0xC8783C, 0xD25A32, 0xDC3C28, 0xC81E1E, 0xAA0A14};
  return {
      {folder + "TabMotives.png", PeopleTabStrip(PeopleHeart).ToImage()},
      {folder + "TabPersonality.png", PeopleTabStrip(PeopleFace).ToImage()},
      {folder + "TabHouse.png", PeopleTabStrip(PeopleHouse).ToImage()},
      {folder + "TabJob.png", PeopleTabStrip(PeopleCase).ToImage()},
      {folder + "TabRelationships.png", PeopleTabStrip(PeopleTwo).ToImage()},
      {folder + "GoodMood.png", PeopleMood(good, true).ToImage()},
      {folder + "BadMood.png", PeopleMood(bad, false).ToImage()},
      {folder + "HouseMeter.png", PeopleMeter(0x4696DC).ToImage()},
      {folder + "JobMeter.png", PeopleMeter(0xE6B43C).ToImage()},
      {folder + "FriendsMeter.png", PeopleMeter(0xDC6EB4).ToImage()},
      {folder + "BarFill.png", PeopleBar(0x50D25A).ToImage()},
      {folder + "SkillFill.png", PeopleBar(0x5AC8DC).ToImage()},
      {folder + "BarBack.png", PeopleBar(0x283450).ToImage()},
      {folder + "TraitBack.png", PeopleBar(0x2C3854).ToImage()},
      {folder + "SkillBack.png", PeopleBar(0x26324C).ToImage()},
      {folder + "Careers.png", PeopleCareers().ToImage()},
      {folder + "Decoration.png", PeopleDecoration().ToImage()},
      {folder + "Highlight.png", PeopleHighlight().ToImage()},
      {folder + "FriendMark.png", PeopleFriendMark().ToImage()},
      {folder + "PartnerMark.png", PeoplePartnerMark().ToImage()},
      {folder + "TextArea.png", PeopleTextArea().ToImage()},
      {folder + "PageBack.png", PeopleArrow(true).ToImage()},
      {folder + "PageForward.png", PeopleArrow(false).ToImage()},
  };
}

}  // namespace artgen
