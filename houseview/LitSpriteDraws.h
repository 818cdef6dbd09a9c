// The inner loops that put lit pixels into the view's picture: a paletted
// 'SPR2' frame (or rows from the channel decoders) drawn into the colour
// and depth buffers while one or two light images and a base light level set
// each pixel's brightness through the shade tables. Also the tile grid
// overlay, which uses only the shape of a tile frame. The callers (the wall
// and floor draws) choose the lights; these routines only add them.
//
// Every routine checks its frame once before it draws (runs inside the bytes
// given and inside width x height) and draws nothing from a frame that
// fails. A word that is no row move, skip or index run ends the frame.
#pragma once

#include <cstdint>

namespace tova {

class Decompressor;

// {first pixel, row stride in pixels}.
struct SurfaceView16 {
  uint16_t* pixels = nullptr;
  int32_t stride = 0;
};
// {first byte, row stride in bytes}: a light image aligned with the sprite.
struct ByteView {
  const uint8_t* bytes = nullptr;
  int32_t stride = 0;
};
// Pixels cut from the sprite's left, top, right and bottom edges.
struct ClipMargins {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Any() const { return left != 0 || top != 0 || right != 0 || bottom != 0; }
};

struct LitSpriteArgs {
  SurfaceView16 colour;  // the sprite's top-left pixel
  SurfaceView16 depth;
  const uint8_t* frame = nullptr;  // the 'SPR2' frame, its 16-byte header first
  int32_t frameSize = 0;
  ByteView light1, light2;
  int32_t baseLight = 0;
  const uint32_t* palette = nullptr;  // 256 entries 0x00RRGGBB
  int32_t baseDepth = 0;
  const int32_t* rowDepths = nullptr;  // one per sprite row
  int32_t rowCount = 0;
  ClipMargins clip;
  bool depthTest = true;
};

// The shade of a palette entry at a light sum (clamped to 0..255, level
// sum >> 3) in the display's layout, through the shade tables.
uint16_t ShadeColour(uint32_t rgb, int32_t lightSum);

// Whether an 'SPR2' frame may be drawn: its header's width and height, then
// index runs that stay inside the bytes and inside width x height, up to the
// word that ends the frame. A frame that fails is never drawn.
bool CheckLitFrame(const uint8_t* frame, int32_t size);

void DrawSpriteLit1Z(const LitSpriteArgs& args);
void DrawSpriteLit1NoZ(const LitSpriteArgs& args);
void DrawSpriteLit1ClipNoZ(const LitSpriteArgs& args);
void DrawSpriteLit2Z(const LitSpriteArgs& args);
void DrawSpriteLit2NoZ(const LitSpriteArgs& args);
void DrawSpriteLit2ClipNoZ(const LitSpriteArgs& args);
// Choose among the forms above by the margins and the depth-test flag.
void DrawSpriteLit1(const LitSpriteArgs& args);
void DrawSpriteLit2(const LitSpriteArgs& args);

// The row-reader forms. Each sprite row decodes a mask row (255 = no
// pixel), a depth row (bytes through the sprite depth table), a colour row
// and the light rows; a pixel is drawn where stored depth + 1 >= its depth.
struct StreamLitArgs {
  SurfaceView16 colour;  // the sprite's top-left pixel
  SurfaceView16 depth;
  int32_t width = 0, height = 0;
  Decompressor* mask = nullptr;
  Decompressor* depthRows = nullptr;  // null: depth offset 0 everywhere
  Decompressor* colourRows = nullptr;
  Decompressor* light1 = nullptr;
  Decompressor* light2 = nullptr;
  // DrawStreamLit: 256 entries 0x00RRGGBB. DrawStreamPlain reads its colour
  // rows as display pixels (the colour decoder's own table).
  const uint32_t* palette = nullptr;
  int32_t baseLight = 0;  // round(255 * shade)
  const int32_t* rowDepths = nullptr;  // one per sprite row
  int32_t extraDepth = 0;              // DrawStreamPlain's further offset
  const int32_t* columnDepths = nullptr;  // null, or one more per sprite column
  ClipMargins clip;
};
// The base light of a draw: 255 with the full-bright flag, else 255 * shade.
int32_t StreamBaseLight(float shade, bool fullBright);
void DrawStreamLit1(const StreamLitArgs& args);
void DrawStreamLit2(const StreamLitArgs& args);
void DrawStreamPlain(const StreamLitArgs& args);

// The tile grid overlay: a bevelled diamond (white upper edges, black lower
// edges) with a stipple, over the shape of a tile frame of height 16, 32 or
// 64 (any other height draws only the stipple).
struct TileGridArgs {
  SurfaceView16 colour;
  SurfaceView16 depth;
  const uint8_t* frame = nullptr;
  int32_t frameSize = 0;
  int32_t baseDepth = 0;
  const int32_t* rowDepths = nullptr;
  int32_t rowCount = 0;
  ClipMargins clip;
};
void DrawTileGridUnclipped(const TileGridArgs& args);
void DrawTileGridClipped(const TileGridArgs& args);
void DrawTileGrid(const TileGridArgs& args);

}  // namespace tova
