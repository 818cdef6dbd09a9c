/*
 * Checks where the reading of a sprite command stream stops, in the run walk itself and in the
 * code that draws from such frames. The first tests spell streams out word by word and compare
 * runs, skips and end reasons with hand-made lists. The last cuts a written picture's stream after
 * its fourth row, adds one kind of damage and hands it to readers that turn a frame into numbers.
 * These must match the same rows closed by an end word, or an empty frame where a reader drops cut
 * ones. Tables and global switches are set before the first read.
 */
#include "houseview/Sprite2Walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "houseview/BlendTables.h"
#include "houseview/LightingSettings.h"
#include "houseview/LitSpriteDraws.h"
#include "houseview/PixelFormats.h"
#include "houseview/SpriteCache.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteMask.h"
#include "houseview/SpriteSheet.h"
#include "houseview/SpriteTarget.h"
#include "houseview/WallFloorDraws.h"
#include "houseview/ZBufferLookup.h"
#include "resfile/MemResFile.h"
#include "resfile/SpriteWriter.h"
#include "resfile/TypeCode.h"

namespace {

using tova::Sprite2Run;
using tova::Sprite2WalkEnd;

// Command words and their bytes, for streams no writer would make.
struct WalkBytes {
  std::vector<uint8_t> bytes;
  // Puts a word low byte first. Its top three bits are the command and the low thirteen the count:
  // 0x6002 goes in as 02 60 and skips two columns.
  WalkBytes& Word(uint16_t w) {
    bytes.push_back(static_cast<uint8_t>(w));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
    return *this;
  }
  // Adds raw bytes and no padding. Commands lie on even offsets, so a run with an odd number of
  // bytes needs its pad written by the caller, as in {5, 6, 7, 0} for one triple.
  WalkBytes& Bytes(std::initializer_list<uint8_t> b) {
    bytes.insert(bytes.end(), b);
    return *this;
  }
};

// What a walk handed on: a run as (row, column, count, stride, ordinal,
// offset of its pixels in the stream).
struct WalkSeen {
  // The ordinal counts the three-byte pixels handed on before this run, over the whole frame and
  // not per row; runs of pairs or bare indices carry 0. The braces in the expected lists follow
  // this field order.
  int32_t row, column, count, stride, ordinal, offset;
  bool operator==(const WalkSeen&) const = default;
};

// Lets a failed comparison print the runs by field; it has to stay in the namespace of WalkSeen
// for gtest to find it.
std::ostream& operator<<(std::ostream& out, const WalkSeen& s) {
  return out << "{row " << s.row << ", column " << s.column << ", count " << s.count << ", stride " << s.stride
             << ", ordinal " << s.ordinal << ", at " << s.offset << "}";
}

// Keeps each run's pixels as an offset from the stream's start, since a pointer could not be
// written into an expected list.
template <uint32_t Takes>
Sprite2WalkEnd WalkAll(const std::vector<uint8_t>& stream, std::vector<WalkSeen>& seen) {
  return tova::ForEachSprite2Run<Takes>(stream.data(), static_cast<int32_t>(stream.size()), [&](const Sprite2Run& r) {
    seen.push_back({r.row, r.column, r.count, r.stride, r.ordinal, static_cast<int32_t>(r.payload - stream.data())});
  });
}

TEST(Sprite2Walk, RunsAndWhereTheWalkStops) {
  struct Case {
    const char* name;
    // The kinds of run the walk hands on. A run of another kind ends the walk with kOtherWord,
    // just as an unknown command does.
    uint32_t takes;
    WalkBytes stream;
    std::vector<WalkSeen> runs;
    Sprite2WalkEnd end;
  };
  using E = Sprite2WalkEnd;
  const auto W = [] { return WalkBytes{}; };
  // In the first case three words precede the pairs, so their pixels start at byte 6, and the skip
  // puts them in column 2. The triple follows in column 4 at byte 12, with one pad byte behind it.
  // The jump by 2 takes row 0 to 2 and the next row start makes it 3. The last run then starts at
  // byte 22 with ordinal 1, because one triple went before it.
  const Case cases[] = {
      {"rows, skips, jumps and both depth runs; nothing after the end word",
       tova::kSprite2DepthRuns,
       W().Word(0x0000).Word(0x6002).Word(0x2002).Bytes({1, 2, 3, 4}).Word(0x4001).Bytes({5, 6, 7, 0})
           .Word(0x8002).Word(0x0000).Word(0x4002).Bytes({1, 1, 1, 2, 2, 2}).Word(0xA000).Word(0x2001).Bytes({9, 9}),
       {{0, 2, 2, 2, 0, 6}, {0, 4, 1, 3, 0, 12}, {3, 0, 2, 3, 1, 22}},
       E::kEndWord},
      {"a run before the first row start lies on row -1", tova::kSprite2Indices,
       W().Word(0xC001).Bytes({7, 0}).Word(0x0000).Word(0xC001).Bytes({8, 0}),
       {{-1, 0, 1, 1, 0, 2}, {0, 0, 1, 1, 0, 8}}, E::kBytesOut},
      {"no end word", tova::kSprite2Indices, W().Word(0x0000).Word(0xC002).Bytes({1, 2}),
       {{0, 0, 2, 1, 0, 4}}, E::kBytesOut},
      {"a lone last byte is no word", tova::kSprite2Indices, W().Word(0x0000).Word(0xC002).Bytes({1, 2, 0xA0}),
       {{0, 0, 2, 1, 0, 4}}, E::kBytesOut},
      {"a run whose pixels pass the last byte is left out", tova::kSprite2DepthRuns,
       W().Word(0x0000).Word(0x2001).Bytes({1, 2}).Word(0x4003).Bytes({1, 2, 3, 4, 5, 6, 7, 8}),
       {{0, 0, 1, 2, 0, 4}}, E::kRunCut},
      {"a run that ends on the last byte, its pad missing, is whole", tova::kSprite2Indices,
       W().Word(0x0000).Word(0xC003).Bytes({1, 2, 3}), {{0, 0, 3, 1, 0, 4}}, E::kBytesOut},
      {"a word no frame holds", tova::kSprite2AllRuns,
       W().Word(0x0000).Word(0xC001).Bytes({1, 0}).Word(0xE000).Word(0xC001).Bytes({2, 0}),
       {{0, 0, 1, 1, 0, 4}}, E::kOtherWord},
      {"index runs end a walk of depth runs", tova::kSprite2DepthRuns,
       W().Word(0x0000).Word(0x2001).Bytes({1, 2}).Word(0xC002).Bytes({3, 4}).Word(0x2001).Bytes({5, 6}),
       {{0, 0, 1, 2, 0, 4}}, E::kOtherWord},
      {"depth runs end a walk of index runs", tova::kSprite2Indices,
       W().Word(0x0000).Word(0xC001).Bytes({1, 0}).Word(0x4001).Bytes({3, 4, 5, 0}).Word(0xC001).Bytes({6, 0}),
       {{0, 0, 1, 1, 0, 4}}, E::kOtherWord},
      {"the triples' ordinals skip the pairs between", tova::kSprite2DepthRuns,
       W().Word(0x0000).Word(0x4002).Bytes({1, 1, 1, 2, 2, 2}).Word(0x2003).Bytes({0, 0, 0, 0, 0, 0})
           .Word(0x4001).Bytes({3, 3, 3, 0}).Word(0xA000),
       {{0, 0, 2, 3, 0, 4}, {0, 2, 3, 2, 0, 12}, {0, 5, 1, 3, 2, 20}}, E::kEndWord},
      {"rows beyond any frame", tova::kSprite2Indices,
       W().Word(0x9FFF).Word(0x9FFF).Word(0x9FFF).Word(0x9FFF).Word(0x9FFF).Word(0x9FFF).Word(0x9FFF).Word(0x9FFF)
           .Word(0x9FFF).Word(0xC001).Bytes({1, 0}),
       {}, E::kPastFrame},
      {"columns beyond any frame", tova::kSprite2Indices,
       W().Word(0x0000).Word(0x7FFF).Word(0x7FFF).Word(0x7FFF).Word(0x7FFF).Word(0x7FFF).Word(0x7FFF).Word(0x7FFF)
           .Word(0x7FFF).Word(0x7FFF).Word(0xC001).Bytes({1, 0}),
       {}, E::kPastFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<WalkSeen> seen;
    // The kinds taken are a template argument, so the value in the table has to be turned into one
    // of three instantiations here; a case with some other combination would silently run as
    // kSprite2AllRuns.
    const Sprite2WalkEnd end = c.takes == tova::kSprite2DepthRuns ? WalkAll<tova::kSprite2DepthRuns>(c.stream.bytes, seen)
                               : c.takes == tova::kSprite2Indices ? WalkAll<tova::kSprite2Indices>(c.stream.bytes, seen)
                                                                  : WalkAll<tova::kSprite2AllRuns>(c.stream.bytes, seen);
    EXPECT_EQ(seen, c.runs);
    // Compared as numbers, so that a failure shows which end was reached.
    EXPECT_EQ(static_cast<int>(end), static_cast<int>(c.end));
  }
}

TEST(Sprite2Walk, SkipsAreHandedOnWithTheirPlace) {
  // The jump 0x8001 moves from row 0 to row 1 without a row start after it, and sets the column
  // back to 0. That is why the second skip is expected at column 0 and not at 4, where the index
  // run had ended.
  const WalkBytes s = WalkBytes{}.Word(0x0000).Word(0x6003).Word(0xC001).Bytes({1, 0}).Word(0x8001).Word(0x6002);
  std::vector<std::vector<int32_t>> skips;
  tova::ForEachSprite2Run<tova::kSprite2Indices>(
      s.bytes.data(), static_cast<int32_t>(s.bytes.size()), [](const Sprite2Run&) {},
      [&](int32_t row, int32_t column, int32_t count) { skips.push_back({row, column, count}); });
  EXPECT_EQ(skips, (std::vector<std::vector<int32_t>>{{0, 0, 3}, {1, 0, 2}}));
  // A frame's commands follow its header; one cut inside the header holds
  // none.
  std::vector<uint8_t> frame(tova::kSprite2FrameHeader, 0);
  // The header bytes are zero, which read as commands would be row starts.
  frame.insert(frame.end(), s.bytes.begin(), s.bytes.end());
  for (const int32_t size : {tova::kSprite2FrameHeader - 1, static_cast<int32_t>(frame.size())}) {
    std::vector<int32_t> columns;
    EXPECT_EQ(tova::ForEachSprite2FrameRun<tova::kSprite2AllRuns>(
                  frame.data(), size, [&](const Sprite2Run& r) { columns.push_back(r.column); }),
              Sprite2WalkEnd::kBytesOut);
    // The run sits behind a skip of three, hence column 3. With one byte of the header lacking,
    // the walk must report kBytesOut before it hands on a run.
    EXPECT_EQ(columns, size < tova::kSprite2FrameHeader ? std::vector<int32_t>{} : std::vector<int32_t>{3});
  }
}

// ---- Damaged streams through every reader of them ----

constexpr int32_t kWalkW = 12, kWalkH = 8, kWalkTop = 4;

// Rows of varied indices with a hole in each, or the same with depth and
// alpha levels (both pairs and triples on every row).
tova::SpritePicture WalkPicture(bool withDepth, int32_t height) {
  tova::SpritePicture p;
  p.width = kWalkW;
  p.height = height;
  p.transparent = 0;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < kWalkW; ++x) {
      // The hole moves five columns a row and wraps at twelve: columns 0, 5, 10 and 3 in the first
      // four rows. The other pixels get 1 to 7, so none of them is transparent by accident. No
      // value depends on the height, which lets a picture of four rows begin exactly like one of
      // eight.
      p.indices.push_back(static_cast<uint8_t>(x == (y * 5) % kWalkW ? 0 : 1 + (x * 3 + y) % 7));
      if (!withDepth) continue;
      p.depth.push_back(static_cast<uint8_t>(40 + x + y));
      // Columns 1, 5 and 9 get a level of 12 + y. The hole can take one of them, as it does column
      // 5 in row 1, and the row still keeps two.
      p.alpha.push_back(static_cast<uint8_t>(x % 4 == 1 ? 12 + y : 31));
    }
  return p;
}

// The writer's resource of one picture and where its frame starts.
struct WalkResource {
  std::vector<uint8_t> bytes;
  // Offset of the frame's header in the resource; its commands start kSprite2FrameHeader bytes
  // later.
  size_t frame = 0;
};

WalkResource WalkWrite(const tova::SpritePicture& picture) {
  WalkResource r;
  std::string error;
  EXPECT_TRUE(tova::WriteSprite2Resource(1000, 1, {picture}, r.bytes, error)) << error;
  // The first entry of the frame table, low byte first. The top byte is widened before its shift,
  // as a value of 128 or more would not fit a signed int.
  r.frame = r.bytes[12] | r.bytes[13] << 8 | r.bytes[14] << 16 | static_cast<size_t>(r.bytes[15]) << 24;
  return r;
}

enum class WalkDamage { kOtherWord, kOtherRun, kCutRun, kNoEnd, kOddByte, kFarRows };

const char* WalkDamageName(WalkDamage d) {
  switch (d) {
    case WalkDamage::kOtherWord: return "a word no frame holds";
    case WalkDamage::kOtherRun: return "a kind of run the reader does not draw";
    case WalkDamage::kCutRun: return "a run cut short by the end of the bytes";
    case WalkDamage::kNoEnd: return "no end word";
    case WalkDamage::kOddByte: return "a lone byte after the last word";
    case WalkDamage::kFarRows: return "rows jumped beyond any frame";
  }
  return "";
}

// One reader: what it makes of a frame (its header first), as numbers.
// The lit draws check a frame whole before they draw: one with a run cut
// short they drop.
struct WalkReader {
  const char* name;
  bool depthFrames;
  // Tells WalkDamageBytes which run this reader does not draw, and which kind to cut short so that
  // the reader would otherwise have drawn it.
  uint32_t takes;
  bool dropsCutFrames;
  // Readers that work on raw bytes use the frame's offset; those that go through a cache look up
  // sprite 5 and ignore it. The results are compared whole, so a reader must start from freshly
  // filled buffers at each call.
  std::function<std::vector<uint32_t>(const std::vector<uint8_t>& resource, size_t frame)> read;
};

// A file holding the resource (its palette beside it) and a cache over it.
struct WalkCache {
  // Declared before the cache, which holds a pointer to it, so that it is destroyed after the
  // cache.
  MemResFile file;
  std::unique_ptr<tova::SpriteCache> cache;
  explicit WalkCache(const std::vector<uint8_t>& resource) {
    std::vector<uint32_t> colours;
    // The multiplier is odd, so the 256 colours differ from each other even after the cut to 24
    // bits: entry 0 is 0x102030, entry 1 is 0x3B5C7D.
    for (uint32_t i = 0; i < 256; ++i) colours.push_back((i * 0x2B3C4Du + 0x102030u) & 0xFFFFFF);
    const std::vector<uint8_t> palt = tova::WritePaletteResource(colours);
    // Palette 1 is the one WalkWrite names in its sprites, and 5 is the sprite id the readers ask
    // for.
    file.AddStored(TypeCode("PALT"), 1, palt.data(), static_cast<int32_t>(palt.size()));
    file.AddStored(TypeCode("SPR2"), 5, resource.data(), static_cast<int32_t>(resource.size()));
    cache = std::make_unique<tova::SpriteCache>(&file);
  }
};

// The colour and depth buffers of a cache draw, the target set while it
// lives; the clip cuts the top two rows and left three columns of a sprite
// drawn at (2, 3).
struct WalkTarget {
  // 20 by 16 pixels. A sprite at (2, 3) covers columns 2 to 13 and rows 3 to 10, which leaves a
  // border on each side where a stray write would show.
  static constexpr int32_t kW = kWalkW + 8, kH = kWalkH + 8;
  std::vector<uint16_t> colour = std::vector<uint16_t>(kW * kH, 0x1234);
  std::vector<uint16_t> depth = std::vector<uint16_t>(kW * kH, 0xFFFF);
  tova::SpriteDrawInfo info;
  // The global target points into this object's own buffers, so only one of these can be in use at
  // a time, and it must outlive the draws made to it.
  explicit WalkTarget(bool clipped) {
    tova::SpriteTarget target;
    target.colour = colour.data();
    // Pitches are in bytes here, two for each 16-bit pixel.
    target.colourPitch = kW * 2;
    target.depth = depth.data();
    target.depthPitch = kW * 2;
    // The order is top, left, bottom, right. With the sprite's corner at (2, 3), a clip from row 5
    // and column 5 removes rows 3 and 4 and columns 2 to 4.
    target.clip = clipped ? ShortRect{5, 5, kH, kW} : ShortRect{0, 0, kH, kW};
    tova::SetSpriteTarget(target);
    // Shared by the targets of the whole run, so the tables for zoom 3 are built once and not for
    // each draw.
    static tova::ZBufferLookup lookup;
    if (!lookup.IsBuilt(3)) lookup.Build(3, 640, 480);
    info.zTables = &lookup;
    info.zoom = 3;
    info.screenY = 12;
    lookup.PlaceSprite(info, 0);
  }
  // Clears the global target, which would otherwise keep pointers into buffers about to be freed.
  ~WalkTarget() { tova::SetSpriteTarget(tova::SpriteTarget{}); }
  // Colour first, then depth, so that a draw with the right colours but a wrong depth still
  // compares unequal.
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> out(colour.begin(), colour.end());
    out.insert(out.end(), depth.begin(), depth.end());
    return out;
  }
};

const uint8_t* WalkFrame(const std::vector<uint8_t>& resource, size_t frame) { return resource.data() + frame; }
// The frame is taken to reach to the end of the resource. That holds because the resource has a
// single frame, and it makes a shortened resource a shortened frame.
int32_t WalkFrameSize(const std::vector<uint8_t>& resource, size_t frame) {
  return static_cast<int32_t>(resource.size() - frame);
}

// The lit draws, straight over the frame's bytes.
std::vector<uint32_t> WalkLit(const std::vector<uint8_t>& resource, size_t frame, bool two, tova::ClipMargins clip) {
  std::vector<uint16_t> colour(kWalkW * kWalkH, 0x1234), depth(kWalkW * kWalkH, 0xFFFF);
  std::vector<uint8_t> light(kWalkW * kWalkH);
  // Light that changes from pixel to pixel, 0 to 189: pixel 17 has 187 and pixel 18 starts again
  // at 8. A run drawn at a wrong place therefore meets other light.
  for (size_t i = 0; i < light.size(); ++i) light[i] = static_cast<uint8_t>(i * 11 % 190);
  std::vector<int32_t> rows(kWalkH);
  for (int32_t r = 0; r < kWalkH; ++r) rows[static_cast<size_t>(r)] = r * 2;
  uint32_t palette[256];
  for (uint32_t i = 0; i < 256; ++i) palette[i] = (i * 0x0A1B2Cu) & 0xFFFFFF;
  tova::LitSpriteArgs a;
  // Pitches count elements here, kWalkW for the 16-bit planes and the byte plane alike, unlike
  // those of WalkTarget.
  a.colour = {colour.data(), kWalkW};
  a.depth = {depth.data(), kWalkW};
  a.frame = WalkFrame(resource, frame);
  a.frameSize = WalkFrameSize(resource, frame);
  a.light1 = a.light2 = {light.data(), kWalkW};
  a.baseLight = 30;
  a.palette = palette;
  a.baseDepth = 200;
  a.rowDepths = rows.data();
  a.rowCount = kWalkH;
  a.clip = clip;
  // One light goes with the depth test and two lights without it, so the two readers cover both
  // settings.
  a.depthTest = !two;
  two ? tova::DrawSpriteLit2(a) : tova::DrawSpriteLit1(a);
  std::vector<uint32_t> out(colour.begin(), colour.end());
  out.insert(out.end(), depth.begin(), depth.end());
  return out;
}

std::vector<WalkReader> WalkReaders() {
  std::vector<WalkReader> readers;
  readers.push_back({"lit, one light, depth-tested", false, tova::kSprite2Indices, true,
                     [](const std::vector<uint8_t>& r, size_t f) { return WalkLit(r, f, false, {}); }});
  readers.push_back({"lit, two lights, clipped", false, tova::kSprite2Indices, true,
                     [](const std::vector<uint8_t>& r, size_t f) { return WalkLit(r, f, true, {1, 1, 2, 0}); }});
  readers.push_back({"tile grid", false, tova::kSprite2Indices, true, [](const std::vector<uint8_t>& r, size_t f) {
                       std::vector<uint16_t> colour(kWalkW * kWalkH, 0x1234), depth(kWalkW * kWalkH, 0xFFFF);
                       tova::TileGridArgs a;
                       a.colour = {colour.data(), kWalkW};
                       a.depth = {depth.data(), kWalkW};
                       a.frame = WalkFrame(r, f);
                       a.frameSize = WalkFrameSize(r, f);
                       a.baseDepth = 300;
                       tova::DrawTileGrid(a);
                       std::vector<uint32_t> out(colour.begin(), colour.end());
                       out.insert(out.end(), depth.begin(), depth.end());
                       return out;
                     }});
  readers.push_back({"mask", false, tova::kSprite2Indices, false, [](const std::vector<uint8_t>& r, size_t f) {
                       // The 0xAA filler makes the difference between a pixel the decoder wrote
                       // and one it left alone visible in the result.
                       std::vector<uint8_t> pixels(kWalkW * kWalkH, 0xAA);
                       tova::DecodeSpriteMask(WalkFrame(r, f), WalkFrameSize(r, f), pixels.data(), kWalkW, kWalkH);
                       return std::vector<uint32_t>(pixels.begin(), pixels.end());
                     }});
  readers.push_back({"floor", false, tova::kSprite2Indices, true, [](const std::vector<uint8_t>& r, size_t) {
                       WalkCache cache(r);
                       WalkTarget target(true);
                       tova::FloorSpriteArgs args;
                       args.id = 5;
                       args.x = 2;
                       args.y = 3;
                       tova::DrawFloorSprite(*cache.cache, args, target.info);
                       return target.Pixels();
                     }});
  for (const bool depthFrames : {false, true})
    readers.push_back({depthFrames ? "contact sheet, depth frame" : "contact sheet, index frame", depthFrames,
                       tova::kSprite2AllRuns, false, [](const std::vector<uint8_t>& r, size_t) {
                         WalkCache cache(r);
                         const platform::Image sheet = tova::DrawSpriteSheet(*cache.cache, {5});
                         return std::vector<uint32_t>(sheet.pixels.begin(), sheet.pixels.end());
                       }});
  // The span routines through the cache's draw, each drawn twice: the
  // second draw reads the frame's resolved pixels where the processor
  // takes the wide routines.
  for (const uint32_t flags : {0u, static_cast<uint32_t>(tova::SpriteDrawInfo::kDrawMirror)})
    for (const bool clipped : {false, true})
      readers.push_back({flags != 0 ? (clipped ? "spans, mirrored, clipped" : "spans, mirrored")
                                    : (clipped ? "spans, clipped" : "spans"),
                         true, tova::kSprite2DepthRuns, false, [flags, clipped](const std::vector<uint8_t>& r, size_t) {
                           WalkCache cache(r);
                           std::vector<uint32_t> out;
                           for (int turn = 0; turn < 2; ++turn) {
                             // Each pass gets fresh buffers while the cache lives on, so the
                             // second result shows the second draw alone. Both are returned, and a
                             // fault in either pass fails the comparison.
                             WalkTarget target(clipped);
                             cache.cache->DrawSprite(5, 0, 2, 3, flags, target.info, true);
                             const std::vector<uint32_t> pixels = target.Pixels();
                             out.insert(out.end(), pixels.begin(), pixels.end());
                           }
                           return out;
                         }});
  readers.push_back({"terrain spans", true, tova::kSprite2DepthRuns, false, [](const std::vector<uint8_t>& r, size_t) {
                       WalkCache cache(r);
                       // The clipped target is used, so the damaged stream is also met with rows
                       // and columns being cut away.
                       WalkTarget target(true);
                       cache.cache->DrawSpriteOnTerrain(5, 0, 2, 3, 0, target.info);
                       return target.Pixels();
                     }});
  return readers;
}

// The words of the frame's damaged tail, and what follows them.
std::vector<uint8_t> WalkDamageBytes(WalkDamage d, uint32_t takes) {
  WalkBytes b;
  switch (d) {
    case WalkDamage::kOtherWord: b.Word(0xE000); break;
    case WalkDamage::kOtherRun:
      // A reader of depth runs gets two bare indices, and a reader of indices gets one pair. Both
      // are well formed, so it is the kind alone that has to stop the reader.
      if (!(takes & tova::kSprite2Indices)) b.Word(0xC002).Bytes({3, 4});
      else b.Word(0x2001).Bytes({50, 3});
      break;
    case WalkDamage::kCutRun:
      // Promises a run of 12 pixels and brings five bytes: 12 would be needed for indices and 24
      // for pairs. The row start before it puts the run on the first row after the sound part.
      b.Word(0x0000).Word(static_cast<uint16_t>((takes & tova::kSprite2Indices ? 0xC000 : 0x2000) | kWalkW));
      b.Bytes({1, 2, 3, 4, 5});
      break;
    case WalkDamage::kNoEnd: break;
    case WalkDamage::kOddByte: b.Bytes({0}); break;
    case WalkDamage::kFarRows:
      // Nine jumps of 8191 rows come to 73719, beyond any frame; what follows must not be drawn at
      // a wrapped row.
      for (int i = 0; i < 9; ++i) b.Word(0x9FFF);
      break;
  }
  return b.bytes;
}

// A damaged stream reads exactly as its sound part does: the rows before the
// damage, ended there (or, for the lit draws, nothing of a frame with a run
// cut short). Whatever follows the damage is never read, and the sound part
// is no empty picture, nor all of it.
TEST(Sprite2Walk, EveryReaderStopsADamagedStreamWhereItsSoundPartEnds) {
  // Process-wide tables for 16-bit 565 pixels, needed by the draws below.
  tova::FillShadeTables(tova::kPixelLayout565);
  tova::BuildBlendTable();
  // Antialiasing and lamp effects are globals shared with other tests. They are fixed for the
  // comparison and put back after the loop.
  const uint8_t antialias = tova::gSpriteAntialias;
  tova::SetSpriteAntialias(true);
  const int32_t lamps = tova::gLampEffects;
  tova::gLampEffects = 0;
  const WalkDamage damages[] = {WalkDamage::kOtherWord, WalkDamage::kOtherRun, WalkDamage::kCutRun,
                                WalkDamage::kNoEnd,     WalkDamage::kOddByte,  WalkDamage::kFarRows};
  for (const WalkReader& reader : WalkReaders()) {
    SCOPED_TRACE(reader.name);
    const WalkResource whole = WalkWrite(WalkPicture(reader.depthFrames, kWalkH));
    const WalkResource top = WalkWrite(WalkPicture(reader.depthFrames, kWalkTop));
    // The top rows' commands, without their end word, begin the whole's.
    const auto prefixBegin = top.bytes.begin() + static_cast<std::ptrdiff_t>(top.frame) + tova::kSprite2FrameHeader;
    // The last two bytes are the end word 0xA000. Without it the commands of the four top rows can
    // be continued with damage.
    const std::vector<uint8_t> prefix(prefixBegin, top.bytes.end() - 2);
    const auto wholeCommands = whole.bytes.begin() + static_cast<std::ptrdiff_t>(whole.frame) + tova::kSprite2FrameHeader;
    // The method rests on this: if the writer coded the top rows differently in the taller
    // picture, the sound part would not be a true beginning of it.
    ASSERT_TRUE(std::equal(prefix.begin(), prefix.end(), wholeCommands));
    const std::vector<uint8_t> rest(wholeCommands + static_cast<std::ptrdiff_t>(prefix.size()), whole.bytes.end());
    // The whole's resource up to its commands, then `tail`.
    const auto with = [&](const std::vector<uint8_t>& tail) {
      // The header and frame table stay those of the eight-row picture, so the frame still claims
      // its full height while its commands stop after four rows.
      std::vector<uint8_t> r(whole.bytes.begin(), wholeCommands);
      r.insert(r.end(), tail.begin(), tail.end());
      return r;
    };
    std::vector<uint8_t> soundTail = prefix;
    WalkBytes end;
    end.Word(0xA000);
    soundTail.insert(soundTail.end(), end.bytes.begin(), end.bytes.end());
    const std::vector<uint32_t> sound = reader.read(with(soundTail), whole.frame);
    // An end word alone: what the untouched buffers, or an empty picture, look like to this
    // reader.
    const std::vector<uint32_t> nothing = reader.read(with(end.bytes), whole.frame);
    // These two checks give the later ones their meaning. A reader that drew nothing, or one whose
    // lower rows made no difference, would pass every damage case without stopping anywhere.
    EXPECT_NE(sound, nothing) << "the sound part draws";
    EXPECT_NE(sound, reader.read(whole.bytes, whole.frame)) << "the rows after the damage draw too";
    for (const WalkDamage d : damages) {
      // A reader that draws every kind of run has no other kind to be stopped by.
      if (d == WalkDamage::kOtherRun && reader.takes == tova::kSprite2AllRuns) continue;
      SCOPED_TRACE(WalkDamageName(d));
      std::vector<uint8_t> tail = prefix;
      const std::vector<uint8_t> damage = WalkDamageBytes(d, reader.takes);
      tail.insert(tail.end(), damage.begin(), damage.end());
      // What the stream would say next, were the damage read past.
      if (d != WalkDamage::kCutRun && d != WalkDamage::kNoEnd && d != WalkDamage::kOddByte)
        tail.insert(tail.end(), rest.begin(), rest.end());
      // A cut run, a missing end word and a lone byte are damage only at the very end of the
      // bytes, so the remaining rows are not put behind them. Of these, the cut run alone makes
      // some readers give up the frame, and they must then leave what an empty one leaves.
      const bool dropped = d == WalkDamage::kCutRun && reader.dropsCutFrames;
      EXPECT_EQ(reader.read(with(tail), whole.frame), dropped ? nothing : sound);
    }
  }
  tova::gLampEffects = lamps;
  tova::SetSpriteAntialias(antialias != 0);
}

}  // namespace
