// The house view's static picture of House01 (zoom 2, rotation 0) drawn in
// whole, as the frame pass does after InvalidateAll; beside it, copying the
// same 800x600 colour and depth buffers once, the floor of what a redraw
// can cost. Compare the redraw with the copy of the same run.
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

// The lot loaded and viewed at zoom 2, rotation 0, with objects left out:
// the static picture alone.
bool OpenHouseStatic(benchmark::State& state, tova::HeadlessLot& lot, tova::LotViewScene& scene) {
  const std::string file = std::string(TOVA_BENCH_DATA_ROOT) + "/UserData/Houses/House01.iff";
  std::string error;
  if (!lot.Load(file, error) || !scene.Open(lot, file, kHouseStaticWidth, kHouseStaticHeight, error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  tova::HouseViewer& view = scene.Viewer();
  view.SetZoom(2, true);
  view.SetRotation(0, true);
  view.Switches().objects = false;
  view.Draw();
  return true;
}

// The goal: at most 2 ms a redraw. Before the grass swatch kept its tiles'
// pictures this took 2.2-2.4 ms on the build machine (2.7 ms of processor
// time under a heavy load), about half of it working out the grass; with
// the pictures kept the grass is only copied: 1.25-1.3 ms under the same
// load.
void BM_HouseStaticRedraw(benchmark::State& state) {
  tova::HeadlessLot lot(TOVA_BENCH_DATA_ROOT);
  tova::LotViewScene scene;
  if (!OpenHouseStatic(state, lot, scene)) return;
  tova::HouseViewer& view = scene.Viewer();
  for (auto _ : state) {
    view.InvalidateAll();
    view.Draw();
    benchmark::DoNotOptimize(view.Picture().data());
  }
}
BENCHMARK(BM_HouseStaticRedraw)->Unit(benchmark::kMillisecond);

// The same redraw with every tile's grass worked out afresh, as after a
// change that touches the whole ground (here a new blade quality, which
// also makes the blade sets again): what the first frame of a view costs.
void BM_HouseStaticRedrawNewGrass(benchmark::State& state) {
  tova::HeadlessLot lot(TOVA_BENCH_DATA_ROOT);
  tova::LotViewScene scene;
  if (!OpenHouseStatic(state, lot, scene)) return;
  tova::HouseViewer& view = scene.Viewer();
  for (auto _ : state) {
    scene.Terrain()->SetQuality(2);
    view.InvalidateAll();
    view.Draw();
    benchmark::DoNotOptimize(view.Picture().data());
  }
}
BENCHMARK(BM_HouseStaticRedrawNewGrass)->Unit(benchmark::kMillisecond);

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
