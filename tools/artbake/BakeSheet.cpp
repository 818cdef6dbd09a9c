/*
 * Works in two passes over a table of twelve cells. The first renders each cell with RenderModel
 * and measures it, since row heights and column widths must be known before the sheet can be
 * allocated. The second paints each cell as a colour block with an equally large depth block to
 * its right. Images are placed by their offset within the cell's bounding box.
 */
#include "tools/artbake/BakeSheet.h"

#include <algorithm>

#include "tools/artbake/SpriteBaker.h"

namespace artbake {

namespace {

constexpr uint8_t kBakeSheetGround[3] = {0xA8, 0xB0, 0xB8};
constexpr int32_t kBakeSheetGap = 4;

// The bounds enclose every image of the cell, with right and bottom exclusive; `at` runs parallel
// to `images`.
struct BakeSheetCell {
  std::vector<BakedImage> images;
  std::vector<std::pair<int32_t, int32_t>> at;  // each image's left and top about the origin
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace

platform::Image DrawBakeSheet(const BakeModel& model) {
  BakeSheetCell cells[3][4];
  int32_t rowHeight[3] = {0, 0, 0}, columnWidth[4] = {0, 0, 0, 0};
  for (int32_t zoom = 1; zoom <= 3; ++zoom)
    for (int32_t turn = 0; turn < 4; ++turn) {
      BakeSheetCell& cell = cells[zoom - 1][turn];
      const BakeProjection view(zoom);
      cell.images = RenderModel(model, zoom, turn);
      cell.left = cell.top = 1 << 20;
      cell.right = cell.bottom = -(1 << 20);
      for (const BakedImage& image : cell.images) {
        const int32_t x = static_cast<int32_t>(static_cast<float>(image.tileY - image.tileX) * view.stepX) - image.anchorX;
        const int32_t y = static_cast<int32_t>(static_cast<float>(image.tileX + image.tileY) * view.stepY) - image.anchorY;
        cell.at.emplace_back(x, y);
        cell.left = std::min(cell.left, x), cell.top = std::min(cell.top, y);
        cell.right = std::max(cell.right, x + image.width), cell.bottom = std::max(cell.bottom, y + image.height);
      }
      rowHeight[zoom - 1] = std::max(rowHeight[zoom - 1], cell.bottom - cell.top);
      columnWidth[turn] = std::max(columnWidth[turn], cell.right - cell.left);
    }
  platform::Image sheet;
  sheet.channels = 3;
  sheet.width = kBakeSheetGap;
  // Each column counts twice, for colour and depth: four columns of width 20 give 4 + 4 * 2 * (20
  // + 4) = 196.
  for (int32_t w : columnWidth) sheet.width += 2 * (w + kBakeSheetGap);
  sheet.height = kBakeSheetGap;
  for (int32_t h : rowHeight) sheet.height += h + kBakeSheetGap;
  sheet.pixels.assign(static_cast<size_t>(sheet.width * sheet.height * 3), 0x40);
  int32_t y0 = kBakeSheetGap;
  for (int32_t row = 0; row < 3; ++row) {
    int32_t x0 = kBakeSheetGap;
    for (int32_t column = 0; column < 4; ++column) {
      const BakeSheetCell& cell = cells[row][column];
      const int32_t depthX0 = x0 + columnWidth[column] + kBakeSheetGap;
      // Fills the whole block, also where this cell is smaller than the largest in its row or
      // column.
      for (int32_t y = 0; y < rowHeight[row]; ++y)
        for (int32_t x = 0; x < columnWidth[column]; ++x) {
          uint8_t* colour = &sheet.pixels[static_cast<size_t>(((y0 + y) * sheet.width + x0 + x) * 3)];
          uint8_t* depth = &sheet.pixels[static_cast<size_t>(((y0 + y) * sheet.width + depthX0 + x) * 3)];
          std::copy(kBakeSheetGround, kBakeSheetGround + 3, colour);
          std::fill(depth, depth + 3, 0);
        }
      for (size_t i = 0; i < cell.images.size(); ++i) {
        const BakedImage& image = cell.images[i];
        const int32_t ox = cell.at[i].first - cell.left, oy = cell.at[i].second - cell.top;
        for (int32_t y = 0; y < image.height; ++y)
          for (int32_t x = 0; x < image.width; ++x) {
            const size_t at = static_cast<size_t>(y * image.width + x);
            // Depth 255 marks a pixel the model does not cover. Skipping it keeps the ground and
            // lets the rectangles of several tiles overlap without erasing each other.
            if (image.depth[at] == 255) continue;
            const size_t to = static_cast<size_t>(((y0 + oy + y) * sheet.width + x0 + ox + x) * 3);
            const size_t toDepth = static_cast<size_t>(((y0 + oy + y) * sheet.width + depthX0 + ox + x) * 3);
            const int32_t a = image.alpha[at];
            for (int c = 0; c < 3; ++c) {
              const int32_t src = static_cast<int32_t>((image.colour[at] >> (16 - 8 * c)) & 0xFF);
              // Alpha runs from 0 to 31 and the 15 rounds: white at alpha 8 over the ground's 0xA8
              // gives (2040 + 3864 + 15) / 31 = 190.
              sheet.pixels[to + static_cast<size_t>(c)] =
                  static_cast<uint8_t>((src * a + sheet.pixels[to + static_cast<size_t>(c)] * (31 - a) + 15) / 31);
              sheet.pixels[toDepth + static_cast<size_t>(c)] = static_cast<uint8_t>(255 - image.depth[at]);
            }
          }
      }
      x0 = depthX0 + columnWidth[column] + kBakeSheetGap;
    }
    y0 += rowHeight[row] + kBakeSheetGap;
  }
  return sheet;
}

}  // namespace artbake
