// The house view's static picture of House01 (zoom 2, rotation 0) drawn in
// whole, as the frame pass does after InvalidateAll; beside it, copying the
// same 800x600 colour and depth buffers once, the floor of what a redraw
// can cost.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "houseview/HouseViewer.h"
#include "houseview/LotViewScene.h"
#include "world/HeadlessLot.h"

namespace {

constexpr int32_t kHouseStaticWidth = 800, kHouseStaticHeight = 600;

void BM_HouseStaticRedraw(benchmark::State& state) {
  const std::string file = std::string(TOVA_BENCH_DATA_ROOT) + "/UserData/Houses/House01.iff";
  tova::HeadlessLot lot(TOVA_BENCH_DATA_ROOT);
  std::string error;
  tova::LotViewScene scene;
  if (!lot.Load(file, error) || !scene.Open(lot, file, kHouseStaticWidth, kHouseStaticHeight, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  tova::HouseViewer& view = scene.Viewer();
  view.SetZoom(2, true);
  view.SetRotation(0, true);
  view.Switches().objects = false;
  view.Draw();
  for (auto _ : state) {
    view.InvalidateAll();
    view.Draw();
    benchmark::DoNotOptimize(view.Picture().data());
  }
}
BENCHMARK(BM_HouseStaticRedraw)->Unit(benchmark::kMillisecond);

void BM_Memcpy800x600x2(benchmark::State& state) {
  const size_t n = static_cast<size_t>(kHouseStaticWidth) * kHouseStaticHeight;
  std::vector<uint16_t> colour(n, 0x1234), depth(n, 0xFFFF), colourOut(n), depthOut(n);
  for (auto _ : state) {
    std::memcpy(colourOut.data(), colour.data(), n * 2);
    std::memcpy(depthOut.data(), depth.data(), n * 2);
    benchmark::DoNotOptimize(colourOut.data());
    benchmark::DoNotOptimize(depthOut.data());
  }
}
BENCHMARK(BM_Memcpy800x600x2)->Unit(benchmark::kMillisecond);

}  // namespace
