// The alpha layer of the sprite draw against pixman in the same run: our
// 'SPR2' span routine blends 0x4000 (alpha) pixels into a 5-6-5 picture,
// testing each against the depth buffer; pixman composites the same pixels
// OVER from a8r8g8b8 onto r5g6b5 (with no depth at all). Both report pixels
// per second; BM_SpriteAlphaZ also times both side by side over the same
// rounds and reports "vs_pixman", its speed over pixman's (goal: >= 1.0).
// BM_SpriteAlphaZShadeEachDraw does the same while the sprite's palette
// changes on every draw, which keeps the frame from its resolved pixels.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "houseview/BlendTables.h"
#include "houseview/LightingSettings.h"
#include "houseview/SpriteCache.h"
#include "houseview/SpriteDrawInfo.h"
#include "houseview/SpriteTarget.h"
#include "houseview/ZBufferLookup.h"
#include "resfile/MemResFile.h"
#include "resfile/SpriteWriter.h"
#include "resfile/TypeCode.h"

namespace {

constexpr int32_t kComposeW = 640, kComposeH = 480, kSide = 128;
// Where each draw of a round goes: overlapping, all inside the picture.
constexpr int32_t kComposePlaces[][2] = {{20, 30}, {200, 60}, {380, 90}, {100, 250}, {300, 300}, {480, 330}};
constexpr int64_t kPixelsPerRound = static_cast<int64_t>(std::size(kComposePlaces)) * kSide * kSide;

// Alpha of a sprite pixel (1..30: every pixel blends) and its colour index.
uint8_t ComposeAlpha(int32_t x, int32_t y) { return static_cast<uint8_t>(4 + (x * 7 + y * 3) % 24); }
uint8_t ComposeIndex(int32_t x, int32_t y) { return static_cast<uint8_t>(1 + (x / 16 + y / 16) % 6); }
const std::vector<uint32_t> kComposeColours = {0, 0xE04030, 0x40C060, 0x3050E0, 0xF0D040, 0xA040C0, 0x40C0D0};

struct PixmanCompose {
  std::vector<uint32_t> source = std::vector<uint32_t>(kSide * kSide);
  std::vector<uint16_t> picture = std::vector<uint16_t>(static_cast<size_t>(kComposeW) * kComposeH, 0x4208);
  pixman_image_t* src = nullptr;
  pixman_image_t* dst = nullptr;

  PixmanCompose() {
    for (int32_t y = 0; y < kSide; ++y)
      for (int32_t x = 0; x < kSide; ++x) {
        const uint32_t a = ComposeAlpha(x, y) * 255u / 31u, rgb = kComposeColours[ComposeIndex(x, y)];
        const auto pre = [a](uint32_t c) { return c * a / 255u; };
        source[static_cast<size_t>(y * kSide + x)] =
            a << 24 | pre(rgb >> 16 & 0xFF) << 16 | pre(rgb >> 8 & 0xFF) << 8 | pre(rgb & 0xFF);
      }
    src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, source.data(), kSide * 4);
    dst = pixman_image_create_bits(PIXMAN_r5g6b5, kComposeW, kComposeH, reinterpret_cast<uint32_t*>(picture.data()),
                                   kComposeW * 2);
  }
  ~PixmanCompose() {
    pixman_image_unref(src);
    pixman_image_unref(dst);
  }
  void Round() {
    for (const auto& at : kComposePlaces)
      pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, at[0], at[1], kSide, kSide);
  }
};

struct SpriteCompose {
  MemResFile file;
  std::unique_ptr<tova::SpriteCache> cache;
  std::vector<uint16_t> colour = std::vector<uint16_t>(static_cast<size_t>(kComposeW) * kComposeH, 0x4208);
  std::vector<uint16_t> depth = std::vector<uint16_t>(static_cast<size_t>(kComposeW) * kComposeH, 0xFFFF);
  tova::ZBufferLookup lookup;
  tova::SpriteDrawInfo info;

  SpriteCompose() {
    tova::SpritePicture p;
    p.width = p.height = kSide;
    p.transparent = 0;
    for (int32_t y = 0; y < kSide; ++y)
      for (int32_t x = 0; x < kSide; ++x) {
        p.indices.push_back(ComposeIndex(x, y));
        p.depth.push_back(static_cast<uint8_t>(100 + (x + y) % 50));
        p.alpha.push_back(ComposeAlpha(x, y));
      }
    std::vector<uint8_t> bytes;
    std::string error;
    tova::WriteSprite2Resource(1000, 1, {p}, bytes, error);
    file.AddStored(TypeCode("SPR2"), 1, bytes.data(), static_cast<int32_t>(bytes.size()), "", kResFlagNative);
    auto palette = tova::WritePaletteResource(kComposeColours);
    file.AddStored(TypeCode("PALT"), 1, palette.data(), static_cast<int32_t>(palette.size()), "", kResFlagNative);
    cache = std::make_unique<tova::SpriteCache>(&file);
    tova::BuildBlendTable();
    tova::SetSpriteAntialias(true);
    lookup.Build(3, kComposeW, kComposeH);
    info.zTables = &lookup;
    info.zoom = 3;
    info.screenY = 200;
    lookup.PlaceSprite(info, 0);
  }
  void Round() {
    tova::SetSpriteTarget(tova::SpriteTarget{colour.data(), kComposeW * 2, depth.data(), kComposeW * 2,
                                             ShortRect{0, 0, kComposeH, kComposeW}});
    for (const auto& at : kComposePlaces) {
      // Two shades in turn rebuild the palette's shaded table on every
      // draw, so no draw meets the colours its frame was resolved for.
      if (shadeEachDraw) info.shade = info.shade == 0.75f ? 0.8f : 0.75f;
      cache->DrawSprite(1, 0, at[0], at[1], 0, info, true);
    }
    tova::SetSpriteTarget(tova::SpriteTarget{});
  }
  bool shadeEachDraw = false;
};

template <typename Scene>
double ComposeSeconds(Scene& scene, int rounds) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) scene.Round();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ComposeCounters(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kPixelsPerRound);
  state.counters["pixels_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kPixelsPerRound), benchmark::Counter::kIsRate);
}

// The frame drawn again and again with one palette (as a still view
// redraws it), or with a palette whose values change on every draw.
void SpriteAlphaZRun(benchmark::State& state, bool shadeEachDraw) {
  SpriteCompose ours;
  ours.shadeEachDraw = shadeEachDraw;
  for (auto _ : state) {
    ours.Round();
    benchmark::ClobberMemory();
  }
  ComposeCounters(state);
  // The baseline in the same run: both over the same rounds, in turn.
  PixmanCompose pixman;
  double oursTime = 0, pixmanTime = 0;
  for (int turn = 0; turn < 5; ++turn) {
    oursTime += ComposeSeconds(ours, 40);
    pixmanTime += ComposeSeconds(pixman, 40);
  }
  state.counters["vs_pixman"] = oursTime > 0 ? pixmanTime / oursTime : 0;
}

void BM_SpriteAlphaZ(benchmark::State& state) { SpriteAlphaZRun(state, false); }
BENCHMARK(BM_SpriteAlphaZ)->Unit(benchmark::kMicrosecond);

void BM_SpriteAlphaZShadeEachDraw(benchmark::State& state) { SpriteAlphaZRun(state, true); }
BENCHMARK(BM_SpriteAlphaZShadeEachDraw)->Unit(benchmark::kMicrosecond);

void BM_PixmanOver8888To565(benchmark::State& state) {
  PixmanCompose pixman;
  for (auto _ : state) {
    pixman.Round();
    benchmark::ClobberMemory();
  }
  ComposeCounters(state);
}
BENCHMARK(BM_PixmanOver8888To565)->Unit(benchmark::kMicrosecond);

}  // namespace
