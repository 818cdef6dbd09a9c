/*
 * Draws the catalogue's category and page buttons, each as a strip of four faces side by side. A
 * pictogram function knows only its corner and an ink colour; the category strip paints a bevelled
 * face for each column and then calls the pictogram over it. The page strips do the same with an
 * arrow of their own. The exported function takes the pictograms from two tables and builds the
 * file names from scheme and position.
 */
#include "tools/artgen/CatalogButtons.h"

#include <string>

#include "tools/artgen/KeyedCanvas.h"

namespace artgen {

namespace {

constexpr int32_t kCatalogCell = 34;
constexpr uint32_t kCatalogInk = 0x182818, kCatalogDimInk = 0x5A5A5A;
// One face for each column of a strip. The second is drawn with the Bevel flag set, and the last,
// grey one goes with the dimmer ink.
constexpr uint32_t kCatalogFaces[4] = {0x5CA050, 0xECCC54, 0x84C474, 0x808080};

// Pictograms drawn into a 34 x 34 cell whose corner is (ox, oy), in ink c.
using CatalogPictogram = void (*)(KeyedCanvas& p, int32_t ox, int32_t oy, uint32_t c);

void CatalogChair(KeyedCanvas& p, int32_t ox, int32_t oy, uint32_t c) {
  p.Fill(ox + 11, oy + 7, ox + 14, oy + 27, c);
  p.Fill(ox + 11, oy + 17, ox + 24, oy + 20, c);
  p.Fill(ox + 21, oy + 17, ox + 24, oy + 27, c);
}
void CatalogTable(KeyedCanvas& p, int32_t ox, int32_t oy, uint32_t c) {
  p.Fill(ox + 6, oy + 12, ox + 28, oy + 15, c);
  p.Fill(ox + 8, oy + 15, ox + 11, oy + 27, c);
  p.Fill(ox + 23, oy + 15, ox + 26, oy + 27, c);
}
void CatalogFramedPicture(KeyedCanvas& p, int32_t ox, int32_t oy, uint32_t c) {
  p.Fill(ox + 8, oy + 8, ox + 26, oy + 26, c);
  p.Fill(ox + 11, oy + 11, ox + 23, oy + 23, 0x8CBEE6);
  p.Disc(ox + 20, oy + 15, 2, 0xFAE65A);
  p.Fill(ox + 11, oy + 19, ox + 23, oy + 23, 0x3C8C3C);
}
void CatalogTelevision(KeyedCanvas& p, int32_t ox, int32_t oy, uint32_t c) {
  p.Fill(ox + 6, oy + 9, ox + 28, oy + 25, c);
  p.Fill(ox + 9, oy + 12, ox + 25, oy + 22, 0x78AADC);
  p.Fill(ox + 12, oy + 25, ox + 22, oy + 28, c);
}
void CatalogFridge(KeyedCanvas& p, int32_t ox, int32_t oy, uint32_t c) {
  p.Fill(ox + 10, oy + 5, ox + 24, oy + 29, c);
  p.Fill(ox + 12, oy + 7, ox + 22, oy + 14, 0xE6ECF0);
  // The two rows left free between the panels let the ink beneath show as the gap between the
  // doors.
  p.Fill(ox + 12, oy + 16, ox + 22, oy + 27, 0xE6ECF0);
  p.Fill(ox + 19, oy + 9, ox + 21, oy + 13, c);
}
void CatalogBath(KeyedCanvas& p, int32_t ox, int32_t oy, uint32_t c) {
  p.Fill(ox + 5, oy + 16, ox + 29, oy + 19, c);
  p.Fill(ox + 7, oy + 19, ox + 27, oy + 25, c);
  p.Fill(ox + 7, oy + 9, ox + 10, oy + 16, c);
  p.Disc(ox + 14, oy + 10, 2, 0x5AA0E6);
  p.Disc(ox + 19, oy + 12, 2, 0x5AA0E6);
}
void CatalogLamp(KeyedCanvas& p, int32_t ox, int32_t oy, uint32_t c) {
  // The shade widens by one pixel on either side every second row, as i / 2 drops the fraction:
  // from 8 pixels at the top to 14 at the bottom.
  for (int32_t i = 0; i < 8; ++i) p.Fill(ox + 13 - i / 2, oy + 6 + i, ox + 21 + i / 2, oy + 7 + i, 0xFAE26E);
  p.Fill(ox + 16, oy + 14, ox + 18, oy + 26, c);
  p.Fill(ox + 11, oy + 26, ox + 23, oy + 28, c);
}
void CatalogBox(KeyedCanvas& p, int32_t ox, int32_t oy, uint32_t c) {
  p.Fill(ox + 8, oy + 12, ox + 26, oy + 27, c);
  p.Fill(ox + 10, oy + 14, ox + 24, oy + 25, 0xC8A064);
  p.Fill(ox + 6, oy + 9, ox + 28, oy + 12, c);
}
void CatalogPot(KeyedCanvas& p, int32_t ox, int32_t oy, uint32_t c) {
  p.Fill(ox + 8, oy + 13, ox + 26, oy + 25, c);
  p.Fill(ox + 5, oy + 14, ox + 8, oy + 16, c);
  p.Fill(ox + 26, oy + 14, ox + 29, oy + 16, c);
  p.Fill(ox + 7, oy + 11, ox + 27, oy + 13, c);
  p.Fill(ox + 16, oy + 8, ox + 18, oy + 11, c);
}
void CatalogBed(KeyedCanvas& p, int32_t ox, int32_t oy, uint32_t c) {
  p.Fill(ox + 5, oy + 10, ox + 8, oy + 27, c);
  p.Fill(ox + 8, oy + 18, ox + 29, oy + 23, c);
  p.Fill(ox + 9, oy + 15, ox + 15, oy + 18, 0xF0F0FA);
  p.Fill(ox + 26, oy + 23, ox + 29, oy + 27, c);
}
void CatalogSofa(KeyedCanvas& p, int32_t ox, int32_t oy, uint32_t c) {
  p.Fill(ox + 7, oy + 11, ox + 27, oy + 18, c);
  p.Fill(ox + 4, oy + 15, ox + 8, oy + 25, c);
  p.Fill(ox + 26, oy + 15, ox + 30, oy + 25, c);
  // The seat's colour is derived from the ink, so it changes in the dimmed column, unlike the
  // fixed colours in other pictograms.
  p.Fill(ox + 8, oy + 18, ox + 26, oy + 23, Brighten(c, 60));
}
void CatalogBook(KeyedCanvas& p, int32_t ox, int32_t oy, uint32_t c) {
  p.Fill(ox + 8, oy + 8, ox + 26, oy + 27, c);
  p.Fill(ox + 11, oy + 10, ox + 24, oy + 25, 0xF0E8D2);
  for (const int32_t y : {13, 16, 19, 22}) p.Fill(ox + 13, oy + y, ox + 22, oy + y + 1, c);
}
void CatalogPlate(KeyedCanvas& p, int32_t ox, int32_t oy, uint32_t c) {
  p.Disc(ox + 17, oy + 17, 10, c);
  p.Disc(ox + 17, oy + 17, 8, 0xF0F0F0);
  p.Disc(ox + 17, oy + 17, 5, 0xD2D2DC);
}
// Ignores the ink, so the tree looks the same on all four faces.
void CatalogTree(KeyedCanvas& p, int32_t ox, int32_t oy, uint32_t) {
  p.Disc(ox + 17, oy + 13, 8, 0x287828);
  p.Fill(ox + 15, oy + 20, ox + 19, oy + 29, 0x6E461E);
}
void CatalogStar(KeyedCanvas& p, int32_t ox, int32_t oy, uint32_t c) {
  // Rows of 1, 3, 5 and so on up to 17 pixels, then from 13 back down to 1, all centred on column
  // 17.
  for (int32_t i = 0; i < 9; ++i) p.Fill(ox + 17 - i, oy + 9 + i, ox + 18 + i, oy + 10 + i, c);
  for (int32_t i = 0; i < 7; ++i) p.Fill(ox + 11 + i, oy + 18 + i, ox + 24 - i, oy + 19 + i, c);
}

KeyedCanvas CatalogCategoryStrip(CatalogPictogram draw) {
  KeyedCanvas pic(kCatalogCell * 4, kCatalogCell);
  for (int32_t f = 0; f < 4; ++f) {
    const uint32_t face = kCatalogFaces[f];
    const int32_t ox = f * kCatalogCell;
    // The face has to go down before the pictogram, which it would otherwise cover. In the last
    // column only the parts drawn with the ink turn dimmer; fixed colours stay as they are.
    pic.Bevel(ox, 0, kCatalogCell, kCatalogCell, face, Brighten(face, 60), Brighten(face, -60), f == 1, 3);
    draw(pic, ox, 0, f != 3 ? kCatalogInk : kCatalogDimInk);
  }
  return pic;
}

// An arrow of seven one-pixel columns narrowing towards its point.
KeyedCanvas CatalogPageStrip(bool next) {
  constexpr int32_t w = 14, h = 30;
  KeyedCanvas pic(w * 4, h);
  for (int32_t f = 0; f < 4; ++f) {
    const uint32_t face = kCatalogFaces[f];
    const int32_t ox = f * w;
    pic.Bevel(ox, 0, w, h, face, Brighten(face, 60), Brighten(face, -60), f == 1, 2);
    for (int32_t i = 0; i < 7; ++i) {
      // The next arrow starts at column 3 and moves right, the previous one starts at 10 and moves
      // left, which mirrors it within the 14-pixel cell. Column i is 14 - 2 * i high, from 14 at
      // the base to 2 at the point.
      const int32_t x = ox + (next ? 3 + i : 10 - i);
      pic.Fill(x, 8 + i, x + 1, 22 - i, f != 3 ? kCatalogInk : kCatalogDimInk);
    }
  }
  return pic;
}

}  // namespace

std::vector<ContentPicture> CatalogButtons() {
  // Scheme 1 by what things do, scheme 0 by room (the category names of
  // the catalogue's text set).
  constexpr CatalogPictogram byUse[8] = {CatalogChair, CatalogTable, CatalogFramedPicture, CatalogTelevision,
                                         CatalogFridge, CatalogLamp,  CatalogBath,          CatalogBox};
  constexpr CatalogPictogram byRoom[8] = {CatalogPot,  CatalogBath,  CatalogBed,  CatalogSofa,
                                          CatalogBook, CatalogPlate, CatalogTree, CatalogStar};
  const std::string folder = "UIGraphics/Catalog/";
  std::vector<ContentPicture> pictures = {{folder + "PagePrevious.png", CatalogPageStrip(false).ToImage()},
                                          {folder + "PageNext.png", CatalogPageStrip(true).ToImage()}};
  // The position in the table becomes the number in the file name, so moving an entry gives its
  // picture to another category: byUse[4], the fridge, is Category1_4.png.
  for (int32_t i = 0; i < 8; ++i)
    pictures.push_back({folder + "Category1_" + std::to_string(i) + ".png", CatalogCategoryStrip(byUse[i]).ToImage()});
  for (int32_t i = 0; i < 8; ++i)
    pictures.push_back({folder + "Category0_" + std::to_string(i) + ".png", CatalogCategoryStrip(byRoom[i]).ToImage()});
  return pictures;
}

}  // namespace artgen
