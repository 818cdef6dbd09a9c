// spriteview compose --file FILE.iff --scene SCENE.txt [--default-palette PAL]
// --out OUT.png: draws
// the sprites a scene lists, z-buffered, into a 640 x 480 565 picture with a
// cleared depth buffer, and prints each draw's rectangle. Scene lines:
//   sprite ID FRAME X Y ROW [mirror] [aa|noaa] [shade S]
// ROW is the screen row the sprite stands on (its depth); '#' starts a comment.
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata/GlobalContext.h"
#include "houseview/BlendTables.h"
#include "houseview/LightingSettings.h"
#include "houseview/PalWrap.h"
#include "houseview/SpriteCache.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "houseview/ZBufferLookup.h"
#include "platform/FileDoor.h"
#include "platform/PngFile.h"
#include "ui/graphics/cGZBuffer.h"

namespace spriteview {

namespace {

// The colour buffer, depth buffer, sprite target, depth lookup and PNG all take their size from
// this pair, so they change together.
constexpr int32_t kComposeWidth = 640, kComposeHeight = 480;

// One parsed scene line. The defaults stand for the words a line may leave out: not mirrored,
// antialiased, shade 1.
struct ComposeDraw {
  int32_t id = 0, frame = 0, x = 0, y = 0, row = 0;
  bool mirror = false, antialias = true;
  float shade = 1.0f;
};

// Appends to draws in file order, which is also the order of drawing. It stops at the first bad
// line and returns false with earlier lines still in draws, so the caller must not use the list
// then.
bool ComposeParse(const std::string& path, std::vector<ComposeDraw>& draws) {
  std::string text;
  if (!platform::ReadWholeFile(path, text)) {
    std::fprintf(stderr, "spriteview: cannot read the scene %s\n", path.c_str());
    return false;
  }
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Cutting at '#' may leave an empty line, which the first word read below skips. Such lines
    // still count, so error messages give the number seen in the file.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    ComposeDraw d;
    // All five numbers are required: "sprite 100 0 320 240" lacks the row and is refused. They are
    // integers, so a row of 300.5 reads as 300 and leaves ".5" to be refused as an unknown word.
    if (word != "sprite" || !(words >> d.id >> d.frame >> d.x >> d.y >> d.row)) {
      std::fprintf(stderr, "spriteview: %s:%d: expected \"sprite ID FRAME X Y ROW\"\n", path.c_str(), number);
      return false;
    }
    // Options come in any order and a later one wins, so "aa noaa" ends without antialiasing.
    // "shade" with no number after it falls through to the error, which then names "shade" itself.
    while (words >> word) {
      if (word == "mirror") d.mirror = true;
      else if (word == "aa") d.antialias = true;
      else if (word == "noaa") d.antialias = false;
      else if (word == "shade" && (words >> d.shade)) continue;
      else {
        std::fprintf(stderr, "spriteview: %s:%d: unknown word \"%s\"\n", path.c_str(), number, word.c_str());
        return false;
      }
    }
    draws.push_back(d);
  }
  return true;
}

// Declared ahead so that RunCompose can call it; the unnamed namespace reopened below is the same
// one, so this and the definition are one function.
int ComposeScene(const std::string& file, const std::vector<ComposeDraw>& draws, const std::string& out);

}  // namespace

int RunCompose(int argc, char** argv) {
  std::string file, scene, out, palettePath;
  for (int i = 0; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--file") == 0) file = argv[i + 1];
    else if (std::strcmp(argv[i], "--scene") == 0) scene = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    else if (std::strcmp(argv[i], "--default-palette") == 0) palettePath = argv[i + 1];
    else return 2;
  }
  // The loop above reads pairs and leaves a lone last argument unread; the odd count is caught
  // here.
  if (file.empty() || scene.empty() || out.empty() || argc % 2 != 0) return 2;
  std::vector<ComposeDraw> draws;
  if (!ComposeParse(scene, draws)) return 1;

  // Sprites without a palette of their own draw with the default one.
  tova::GlobalContext context;
  // The context lives on this function's stack, so the global pointer must be put back on each way
  // out after this.
  tova::GlobalContext* previous = tova::gGlobalContext;
  tova::gGlobalContext = &context;
  // The assignment inside the condition runs only when a path was given. On failure the palette is
  // null, so only the global pointer has to be restored.
  if (!palettePath.empty() && (context.palette = tova::LoadDefaultPalette(palettePath)) == nullptr) {
    std::fprintf(stderr, "spriteview: cannot read the palette %s\n", palettePath.c_str());
    tova::gGlobalContext = previous;
    return 1;
  }
  // The sprite cache lives inside this call and is gone when it returns, so the palette is
  // released only after the cache that drew with it.
  const int result = ComposeScene(file, draws, out);
  tova::PalWrap::Release(context.palette);
  context.palette = nullptr;
  tova::gGlobalContext = previous;
  return result;
}

namespace {

int ComposeScene(const std::string& file, const std::vector<ComposeDraw>& draws, const std::string& out) {
  tova::SpriteCache cache(file);
  if (!cache.IsOpen()) {
    std::fprintf(stderr, "spriteview: cannot open %s\n", file.c_str());
    return 1;
  }
  tova::BuildBlendTable();
  // Colour starts black and depth at 0xFFFF, the largest 16-bit value.
  std::vector<uint16_t> colour(kComposeWidth * kComposeHeight, 0), depth(kComposeWidth * kComposeHeight, 0xFFFF);
  // Pitches are in bytes: 640 pixels of 2 bytes give 1280. The rectangle lists top, left, bottom,
  // right, hence the height before the width.
  tova::SpriteTarget target{colour.data(), kComposeWidth * 2, depth.data(), kComposeWidth * 2,
                            ShortRect{0, 0, kComposeHeight, kComposeWidth}};
  // The target holds raw pointers into the two vectors, so it is reset below before they go out of
  // scope.
  tova::SetSpriteTarget(target);
  tova::ZBufferLookup lookup;
  // The zoom of 3 must match info.zoom in the loop.
  lookup.Build(3, kComposeWidth, kComposeHeight);
  const bool antialias = tova::gSpriteAntialias != 0;
  for (const ComposeDraw& d : draws) {
    tova::SetSpriteAntialias(d.antialias);
    tova::SpriteDrawInfo info;
    info.zTables = &lookup;
    info.zoom = 3;
    // Depth comes from the scene's ROW and not from Y: a sprite drawn at y 200 with row 300 is
    // placed in depth as standing on row 300. The row is set before PlaceSprite receives the info.
    info.screenY = d.row;
    lookup.PlaceSprite(info, 0);
    info.SetShade(d.shade);
    const DrawnRect r = cache.DrawSprite(d.id, d.frame, d.x, d.y, d.mirror ? tova::SpriteDrawInfo::kDrawMirror : 0,
                                         info, true);
    std::printf("rect %d %d %d %d\n", r.top, r.left, r.bottom, r.right);
  }
  // Antialiasing is a global setting that each draw overwrites, so the value saved before the loop
  // is put back.
  tova::SetSpriteAntialias(antialias);
  tova::SetSpriteTarget(tova::SpriteTarget{});

  platform::Image image;
  image.width = kComposeWidth;
  image.height = kComposeHeight;
  image.channels = 3;
  image.pixels.reserve(colour.size() * 3);
  for (uint16_t p : colour) {
    uint8_t r, g, b;
    cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, p, r, g, b);
    image.pixels.insert(image.pixels.end(), {r, g, b});
  }
  std::string error;
  if (!platform::WritePngFile(out, image, &error, platform::Whose::kUserNamed)) {
    std::fprintf(stderr, "spriteview: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

}  // namespace spriteview
