/*
 * Turns a model into the palette, sprite and draw group resources of an object. BakeObject drives
 * it: it has RenderModel draw the model at each zoom and quarter turn, builds one palette over all
 * the pictures, and then writes the resources part by part. RenderModel renders the whole model
 * once at picture size for colour and depth and once enlarged for edge coverage, then cuts the
 * result into one image per footprint tile. A depth of 255 means "no model here" from the cut
 * onwards, and the palette, the indices and the alpha all follow it.
 */
#include "tools/artbake/SpriteBaker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gamedata/DrawGroup.h"
#include "houseview/ZBufferLookup.h"
#include "platform/Soft3DDevice.h"
#include "platform/Surface.h"
#include "resfile/SpriteWriter.h"
#include "tools/artbake/MedianCut.h"

namespace artbake {

namespace {

// World units of view depth per tile along x + y, and per tile of height.
const float kBakeGroundDepth = 3.0f * std::sqrt(6.0f) / 4.0f;
// Together with the projection's rise of sqrt(6) * stepY, the two constants give the 6 that
// RenderModel divides by to find a height: kBakeGroundDepth * sqrt(6) + 1.5 = 4.5 + 1.5. If one of
// them changes, the divisor must change too.
constexpr float kBakeHeightDepth = 1.5f;
// Samples per pixel side for the soft edges.
constexpr int32_t kBakeSamples = 4;

// A tile after turning, so its coordinates can be negative.
struct BakeTile {
  int32_t x, y;
};

// Must turn the same way as TurnVertex, or pixels would be given to the wrong tiles. One turn
// takes (x, y) to (-y, x): tile (1, 0) goes to (0, 1), then (-1, 0), then (0, -1).
BakeTile TurnTile(int32_t i, int32_t j, int32_t turns) {
  // Turning the tile centre (i + .5, j + .5) about (.5, .5).
  int32_t x = i, y = j;
  for (int32_t t = 0; t < (turns & 3); ++t) {
    const int32_t nx = -y, ny = x;
    x = nx, y = ny;
  }
  return {x, y};
}

// One turn takes a position to (1 - y, x), which keeps tile (0, 0) in place. The normal is a
// direction, so it is rotated without the shift.
void TurnVertex(BakeVertex& v, int32_t turns) {
  for (int32_t t = 0; t < (turns & 3); ++t) {
    const float x = v.x - 0.5f, y = v.y - 0.5f;
    v.x = 0.5f - y, v.y = 0.5f + x;
    const float nx = v.nx;
    v.nx = -v.ny, v.ny = nx;
  }
}

// The picture's rectangle in screen pixels, and the span of view depth that is spread over the
// depth surface. Both renders use the same frame, so their pixels line up.
struct BakeFrame {
  int32_t left = 0, top = 0, width = 0, height = 0;  // origin at screen 0,0
  float depthLow = 0, depthRange = 1;
};

// One render of the turned model into colour and depth surfaces, `scale`
// device pixels to a picture pixel.
struct BakeRender {
  // A depth of 0xFFFF is the cleared value and marks a pixel no triangle covered.
  std::unique_ptr<platform::Surface> colour, depth;
};

// `scale` enlarges only the surfaces, while the matrix is worked out in picture pixels. Picture
// pixel (px, py) therefore corresponds to the block of scale * scale samples starting at (px *
// scale, py * scale).
BakeRender RenderBakeFrame(const std::vector<BakePiece>& pieces, const BakeProjection& view, const BakeFrame& frame,
                           int32_t scale) {
  BakeRender out;
  out.colour = platform::Surface::Create(frame.width * scale, frame.height * scale, platform::PixelLayout::Rgb565);
  out.depth = platform::Surface::Create(frame.width * scale, frame.height * scale, platform::PixelLayout::Depth16);
  if (!out.colour || !out.depth) return out;
  out.colour->Fill(nullptr, 0);
  out.depth->Fill(nullptr, 0xFFFF);
  platform::Soft3DDevice device;
  device.SetTarget(out.colour.get(), out.depth.get());
  device.SetViewport(out.colour->Bounds());
  // Lot coordinates straight to the picture: x and y as the view projects
  // them, z the view depth spread over 0..1.
  const float w = static_cast<float>(frame.width), h = static_cast<float>(frame.height);
  platform::Soft3DMatrix m{};
  m.m[0][0] = 2 * view.stepX / w, m.m[1][0] = -2 * view.stepX / w, m.m[2][0] = 0;
  m.m[3][0] = -2 * static_cast<float>(frame.left) / w - 1;
  m.m[0][1] = -2 * view.stepY / h, m.m[1][1] = -2 * view.stepY / h, m.m[2][1] = 2 * view.rise / h;
  m.m[3][1] = 1 + 2 * static_cast<float>(frame.top) / h;
  m.m[0][2] = -kBakeGroundDepth / frame.depthRange, m.m[1][2] = -kBakeGroundDepth / frame.depthRange;
  // Depth is stored as (d - depthLow) / depthRange; RenderModel reverses exactly this when it
  // reads the surface back.
  m.m[2][2] = -kBakeHeightDepth / frame.depthRange, m.m[3][2] = -frame.depthLow / frame.depthRange;
  // The rest of the last column is zero, so w stays 1 and the projection is parallel: distance
  // does not shrink anything.
  m.m[3][3] = 1;
  device.SetTransform(platform::Soft3DTransform::World, platform::Soft3DMatrix::Identity());
  device.SetTransform(platform::Soft3DTransform::View, platform::Soft3DMatrix::Identity());
  device.SetTransform(platform::Soft3DTransform::Projection, m);
  // One key light from the upper left of the screen, and an ambient term.
  platform::Soft3DLight key;
  key.kind = platform::Soft3DLightKind::Directional;
  key.color = {0.62f, 0.62f, 0.6f, 1.0f};
  const float lx = 0.45f, ly = -0.15f, lz = 0.88f, length = std::sqrt(lx * lx + ly * ly + lz * lz);
  key.direction[0] = -lx / length, key.direction[1] = -ly / length, key.direction[2] = -lz / length;
  device.SetLights(&key, 1);
  // 0x64 is about 0.39, which with the key light's 0.62 adds up to about 1, so a surface facing
  // the light shows roughly its full colour.
  device.SetAmbient(0x646464);
  device.SetLighting(true);
  for (const BakePiece& piece : pieces) {
    platform::Soft3DMaterial material;
    const float r = static_cast<float>((piece.colour >> 16) & 0xFF) / 255.0f;
    const float g = static_cast<float>((piece.colour >> 8) & 0xFF) / 255.0f;
    const float b = static_cast<float>(piece.colour & 0xFF) / 255.0f;
    material.diffuse = material.ambient = {r, g, b, 1.0f};
    device.SetMaterial(material);
    std::unique_ptr<platform::Surface> texture;
    if (!piece.texture.empty()) {
      texture = platform::Surface::Create(piece.textureWidth, piece.textureHeight, platform::PixelLayout::Rgb565);
      for (int32_t y = 0; y < piece.textureHeight; ++y)
        for (int32_t x = 0; x < piece.textureWidth; ++x) {
          const uint32_t c = piece.texture[static_cast<size_t>(y * piece.textureWidth + x)];
          texture->SetPixel(x, y, platform::PackRgb(platform::PixelLayout::Rgb565, static_cast<uint8_t>(c >> 16),
                                                    static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)));
        }
    }
    device.SetTexture(texture.get(), platform::Soft3DTextureOp::Modulate, platform::Soft3DFilter::Point);
    std::vector<platform::Soft3DVertex> vertices;
    for (const BakeVertex& v : piece.vertices) vertices.push_back({v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v});
    // Indices are 16-bit: draw in runs of whole triangles.
    constexpr size_t kRun = 3 * 20000;
    // One list 0, 1, 2... serves all runs, because each draw moves the vertex pointer instead. A
    // run of 60000 fits 16 bits and is a multiple of 3, so no triangle is split: 70002 vertices
    // draw as 60000 and 10002.
    std::vector<uint16_t> indices(std::min(kRun, vertices.size()));
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint16_t>(i);
    for (size_t first = 0; first < vertices.size(); first += kRun) {
      const size_t n = std::min(kRun, vertices.size() - first);
      device.DrawIndexed(vertices.data() + first, 0, static_cast<uint32_t>(n), indices.data(), n, true);
    }
    // The texture surface is destroyed at the end of this iteration, so the device must let go of
    // it first.
    device.SetTexture(nullptr);
  }
  return out;
}

}  // namespace

// Zoom 1 gives steps of 16 and 8 pixels and zoom 3 gives 64 and 32. A tile of height rises sqrt(6)
// times stepY, a ratio that RenderModel relies on when it works back from a pixel to a point.
BakeProjection::BakeProjection(int32_t zoom)
    : stepX(static_cast<float>(8 << zoom)),
      stepY(static_cast<float>(4 << zoom)),
      rise(static_cast<float>(4 << zoom) * std::sqrt(6.0f)) {}

// `relative` is view depth measured from the ground at the tile's centre, smaller being nearer.
// Zero gives 206, and the ground at the tile's top corner, kBakeGroundDepth further back, gives
// 254. The clamp stops there because 255 is kept for pixels without model.
uint8_t SpriteDepthByte(float relative) {
  // The inverse of the renderer's table: byte i stands for
  // (-12 - b' + i * b' / 127) / 4 world units, b' = 3 sqrt(6) + 12.
  const double b = 3 * std::sqrt(6.0) + 12;
  const double units = relative * 4.0;
  const double i = std::round((units + 12 + b) * 127 / b);
  return static_cast<uint8_t>(std::clamp(i, 0.0, 254.0));
}

// Returns one image per part, in the order of the unturned footprint whatever the turn, so index t
// means the same part in every picture. BakeObject depends on this when it gathers a part's
// frames.
std::vector<BakedImage> RenderModel(const BakeModel& model, int32_t zoom, int32_t turns) {
  const BakeProjection view(zoom);
  std::vector<BakePiece> pieces = model.pieces;
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minD = 1e9f, maxD = -1e9f;
  for (BakePiece& piece : pieces)
    for (BakeVertex& v : piece.vertices) {
      TurnVertex(v, turns);
      const float sx = (v.x - v.y) * view.stepX, sy = (v.x + v.y) * view.stepY - v.z * view.rise;
      // Must agree with the depth column of the matrix in RenderBakeFrame, as the frame's depth
      // span is taken from these values.
      const float d = -kBakeGroundDepth * (v.x + v.y) - kBakeHeightDepth * v.z;
      minX = std::min(minX, sx), maxX = std::max(maxX, sx), minY = std::min(minY, sy), maxY = std::max(maxY, sy);
      minD = std::min(minD, d), maxD = std::max(maxD, d);
    }
  BakeFrame frame;
  // A border of one pixel on each side keeps rounding at the edges from cutting the model off.
  frame.left = static_cast<int32_t>(std::floor(minX)) - 1;
  frame.top = static_cast<int32_t>(std::floor(minY)) - 1;
  frame.width = static_cast<int32_t>(std::ceil(maxX)) + 1 - frame.left;
  frame.height = static_cast<int32_t>(std::ceil(maxY)) + 1 - frame.top;
  // Half a unit of slack at both ends keeps the model's depths strictly inside 0..1, so its
  // farthest point is not stored as the 0xFFFF that means background.
  frame.depthLow = minD - 0.5f;
  frame.depthRange = maxD - minD + 1.0f;

  std::vector<BakeTile> tiles;  // each part's turned tile
  for (int32_t j = 0; j < model.tilesY; ++j)
    for (int32_t i = 0; i < model.tilesX; ++i) tiles.push_back(TurnTile(i, j, turns));
  std::vector<BakedImage> images(tiles.size());
  // A model without vertices leaves the bounds reversed, which gives a negative width and ends
  // here. The upper limit keeps the enlarged render within 4096 pixels a side. The caller then
  // gets images that were never filled in.
  if (frame.width <= 0 || frame.height <= 0 || frame.width > 1024 || frame.height > 1024) return images;

  const BakeRender sharp = RenderBakeFrame(pieces, view, frame, 1);
  const BakeRender fine = RenderBakeFrame(pieces, view, frame, kBakeSamples);
  if (!sharp.colour || !fine.colour) return images;

  // Which tile each pixel shows, from the point under it.
  const int32_t w = frame.width, h = frame.height;
  std::vector<int32_t> owner(static_cast<size_t>(w * h), -1);
  for (int32_t py = 0; py < h; ++py)
    for (int32_t px = 0; px < w; ++px) {
      const uint16_t stored = sharp.depth->Pixel16(px, py);
      if (stored == 0xFFFF) continue;
      const float dep = frame.depthLow + static_cast<float>(stored) / 65535.0f * frame.depthRange;
      // Half a pixel is added because the sharp render's depth belongs to the pixel's centre.
      const float a = (static_cast<float>(frame.left + px) + 0.5f) / view.stepX;
      const float b = (static_cast<float>(frame.top + py) + 0.5f) / view.stepY;
      // b is x + y - sqrt(6) * z and dep is -kBakeGroundDepth * (x + y) - 1.5 * z, so adding
      // kBakeGroundDepth * b cancels x + y and leaves -6 * z.
      const float height = -(dep + kBakeGroundDepth * b) / 6.0f;
      const float s = b + std::sqrt(6.0f) * height;
      const float x = (s + a) / 2, y = (s - a) / 2;
      int32_t best = 0;
      float bestDistance = std::numeric_limits<float>::max();
      for (size_t t = 0; t < tiles.size(); ++t) {
        // The distance is 0 inside the tile, and otherwise runs to its nearest edge or corner.
        // Parts that hang over the footprint thus go to the closest tile, and a point on a shared
        // edge goes to the earlier part, since only a smaller distance replaces the best.
        const float dx = std::max({static_cast<float>(tiles[t].x) - x, 0.0f, x - static_cast<float>(tiles[t].x + 1)});
        const float dy = std::max({static_cast<float>(tiles[t].y) - y, 0.0f, y - static_cast<float>(tiles[t].y + 1)});
        const float distance = dx * dx + dy * dy;
        if (distance < bestDistance) best = static_cast<int32_t>(t), bestDistance = distance;
      }
      owner[static_cast<size_t>(py * w + px)] = best;
    }

  for (size_t t = 0; t < tiles.size(); ++t) {
    // The image is cropped to the pixels this tile owns; `right` stays -1 if there are none.
    int32_t left = w, top = h, right = -1, bottom = -1;
    for (int32_t py = 0; py < h; ++py)
      for (int32_t px = 0; px < w; ++px)
        if (owner[static_cast<size_t>(py * w + px)] == static_cast<int32_t>(t)) {
          left = std::min(left, px), right = std::max(right, px);
          top = std::min(top, py), bottom = std::max(bottom, py);
        }
    BakedImage& image = images[t];
    image.tileX = tiles[t].x;
    image.tileY = tiles[t].y;
    // The tile's top corner in the frame.
    const int32_t cornerX = static_cast<int32_t>(static_cast<float>(tiles[t].x - tiles[t].y) * view.stepX) - frame.left;
    const int32_t cornerY = static_cast<int32_t>(static_cast<float>(tiles[t].x + tiles[t].y) * view.stepY) - frame.top;
    // A single transparent pixel stands in, so that the part still has a picture for every zoom
    // and turn.
    if (right < 0) {  // nothing of the model stands on this tile here
      image.width = image.height = 1;
      image.colour = {0};
      image.depth = {255};
      image.alpha = {0};
      continue;
    }
    image.width = right - left + 1;
    image.height = bottom - top + 1;
    // The anchor is the tile's corner seen from the crop's top left. It can lie outside the image,
    // for example when the tile's pixels all start to the right of the corner, which makes anchorX
    // negative.
    image.anchorX = cornerX - left;
    image.anchorY = cornerY - top;
    const size_t count = static_cast<size_t>(image.width * image.height);
    image.colour.assign(count, 0);
    image.depth.assign(count, 255);
    image.alpha.assign(count, 0);
    // View depth of the ground at the tile's centre, where x + y is the tile's sum plus 1.
    // Subtracting it makes the depth bytes independent of where the tile lies in the footprint.
    const float centre = -kBakeGroundDepth * static_cast<float>(tiles[t].x + tiles[t].y + 1);
    for (int32_t py = top; py <= bottom; ++py)
      for (int32_t px = left; px <= right; ++px) {
        // The crop rectangles of neighbouring tiles can overlap; pixels owned by another tile stay
        // transparent here, so each pixel of the model lands in exactly one image.
        if (owner[static_cast<size_t>(py * w + px)] != static_cast<int32_t>(t)) continue;
        const size_t at = static_cast<size_t>((py - top) * image.width + (px - left));
        uint8_t r, g, b;
        platform::UnpackRgb(platform::PixelLayout::Rgb565, sharp.colour->Pixel16(px, py), r, g, b);
        image.colour[at] = uint32_t{r} << 16 | uint32_t{g} << 8 | b;
        const float dep =
            frame.depthLow + static_cast<float>(sharp.depth->Pixel16(px, py)) / 65535.0f * frame.depthRange;
        image.depth[at] = SpriteDepthByte(dep - centre);
        // Only pixels covered in the sharp render get this far, so soft edges fade inwards and
        // never add pixels around the outline.
        int32_t covered = 0;
        for (int32_t sy = 0; sy < kBakeSamples; ++sy)
          for (int32_t sx = 0; sx < kBakeSamples; ++sx)
            covered += fine.depth->Pixel16(px * kBakeSamples + sx, py * kBakeSamples + sy) != 0xFFFF;
        // A pixel whose centre is covered keeps at least a quarter of its
        // colour, so thin parts do not vanish.
        const int32_t level = (covered * 31 + kBakeSamples * kBakeSamples / 2) / (kBakeSamples * kBakeSamples);
        // With 16 samples, 8 covered give (248 + 8) / 16 = 16 and all 16 give 31, while a single
        // one gives 2 and is raised to 8.
        image.alpha[at] = static_cast<uint8_t>(std::clamp(level, 8, 31));
      }
  }
  return images;
}

// Appends to `out` the palette first, then for each part its three sprites and its draw group. If
// writing a sprite fails, the resources appended before it remain in `out`.
bool BakeObject(const BakeModel& model, const std::string& label, std::vector<BakedResource>& out, std::string& error) {
  if (model.TriangleCount() == 0) {
    error = "the model has no triangles";
    return false;
  }
  if (model.PartCount() <= 0) {
    error = "a footprint of 0 tiles";
    return false;
  }
  // images[zoom - 1][turn][part]
  std::vector<std::vector<std::vector<BakedImage>>> images(3);
  // One palette serves every zoom, turn and part, so it can only be built once all the pictures
  // exist; hence the separate loop before any sprite is written.
  MedianCut palette;
  for (int32_t zoom = 1; zoom <= 3; ++zoom)
    for (int32_t turn = 0; turn < 4; ++turn) {
      images[static_cast<size_t>(zoom - 1)].push_back(RenderModel(model, zoom, turn));
      for (const BakedImage& image : images[static_cast<size_t>(zoom - 1)].back())
        for (size_t i = 0; i < image.colour.size(); ++i)
          if (image.depth[i] != 255) palette.Add(image.colour[i]);
    }
  // 255 colours, not 256, because index 0 is taken by transparency. Palette entry k therefore
  // becomes index k + 1 in the pictures.
  palette.Build(255);
  std::vector<uint32_t> colours{0xFF00FF};  // index 0: transparent
  colours.insert(colours.end(), palette.Colours().begin(), palette.Colours().end());
  out.push_back({"PALT", static_cast<int16_t>(model.firstSprite), label, tova::WritePaletteResource(colours)});

  for (int32_t part = 0; part < model.PartCount(); ++part) {
    tova::DrawGroup group;
    for (int32_t zoom = 1; zoom <= 3; ++zoom) {
      // Three ids per part, one per zoom: with a first id of 100, part 1 at zoom 2 gets 100 + 3 +
      // 1 = 104.
      const int32_t id = model.firstSprite + 3 * part + zoom - 1;
      std::vector<tova::SpritePicture> frames;
      for (int32_t turn = 0; turn < 4; ++turn) {
        const BakedImage& image =
            images[static_cast<size_t>(zoom - 1)][static_cast<size_t>(turn)][static_cast<size_t>(part)];
        tova::SpritePicture picture;
        picture.width = image.width;
        picture.height = image.height;
        picture.x = static_cast<int16_t>(image.anchorX);
        picture.y = static_cast<int16_t>(image.anchorY);
        picture.transparent = 0;
        picture.depth = image.depth;
        picture.alpha = image.alpha;
        // The test must be on depth, as the colour stored for an uncovered pixel is 0 and cannot
        // be told from a black one.
        for (size_t i = 0; i < image.colour.size(); ++i)
          picture.indices.push_back(image.depth[i] == 255 ? 0 : static_cast<uint8_t>(1 + palette.IndexOf(image.colour[i])));
        frames.push_back(std::move(picture));
        tova::DrawGroupImage entry;
        // Two bits per turn, so the four turns give 0x03, 0x0C, 0x30 and 0xC0 and together cover
        // eight bits without overlap.
        entry.directionMask = 3u << (2 * turn);
        entry.zoom = zoom;
        tova::DrawGroupSprite sprite;
        sprite.spriteId = id;
        // Frames are pushed in turn order, so the turn is also the frame's index within the
        // sprite.
        sprite.frame = turn;
        // Objects stand at their tile's centre; the frames hang from the top
        // corner, half a tile step up. The draw then also finds the ground
        // row, where the depths are taken, at the tile's centre.
        sprite.y = -(4 << zoom);
        entry.sprites.push_back(sprite);
        group.images.push_back(entry);
      }
      BakedResource sprite{"SPR2", static_cast<int16_t>(id), label, {}};
      // The palette id passed here is the one the 'PALT' resource was given above.
      if (!tova::WriteSprite2Resource(1000, model.firstSprite, frames, sprite.bytes, error)) return false;
      out.push_back(std::move(sprite));
    }
    // Written after the zoom loop, when the group holds all twelve images, three zooms by four
    // turns.
    out.push_back({"DGRP", static_cast<int16_t>(model.firstDrawGroup + part), label, group.Serialize()});
  }
  return true;
}

}  // namespace artbake
