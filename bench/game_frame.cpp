// One whole frame of the game as a player meets it: the game started on a
// copy of the starter data root in live mode on lot 5 (-house:5), its family
// walking about on their own, the walls cut away around the pointer resting
// on the house, the control panel shown; each frame the simulation runs its
// ticks for 33 ms of the game's clock, the house view draws the people and
// what changed, the panels draw, and the frame goes to the headless screen.
// Measured at 800x600 and 1024x768 (-r1024x768); compare with
// BM_HouseStaticRedraw (a whole still picture) and BM_Memcpy800x600x2 (a
// frame's copy) of the same run. Goal: 4 ms at 800x600, 6 ms at 1024x768.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/FrameworkMain.h"
#include "framework/cGZFrameWork.h"
#include "houseview/HouseViewer.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/HostWindow.h"
#include "platform/Process.h"
#include "shell/cTovaApp.h"
#include "shell/iLotView.h"
#include "sound/SoundStartup.h"
#include "sound/cSoundServiceHost.h"
#include "support/CopyDataRoot.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cGZFontSys.h"
#include "ui/graphics/cGZGraphicSystemW95.h"

namespace {

constexpr uint32_t kGameFrameMs = 33;
// Frames the game runs before the timing starts: the family leaves the
// spot it was placed on and the cutaway settles under the pointer.
constexpr int kGameFrameWarmUp = 150;
constexpr uint32_t kGameFrameKeyEnd = 0x23;

// A copy of the starter data root made once a run and removed when the
// program ends: the game writes its options and may save into the folder it
// plays in.
struct GameFrameRoot {
  std::filesystem::path path;
  GameFrameRoot() {
    path = std::filesystem::temp_directory_path() / ("tova_bench_frame_" + std::to_string(platform::ProcessId()));
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    if (tova_test::CopyDataRoot(TOVA_BENCH_DATA_ROOT, path)) path.clear();
  }
  ~GameFrameRoot() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

const std::filesystem::path& GameFrameDataRoot() {
  static const GameFrameRoot root;
  return root.path;
}

int32_t GameFrameCutawayTiles() {
  shell::iLotView* lot = shell::GetLotView();
  auto* viewer = lot != nullptr ? dynamic_cast<tova::HouseViewer*>(lot->GetToolViewer()) : nullptr;
  if (viewer == nullptr) return 0;
  int32_t tiles = 0;
  for (uint64_t row : viewer->GetCutawayMask().Bits()) tiles += std::popcount(row);
  return tiles;
}

void BM_GameFrame(benchmark::State& state) {
  const int32_t width = static_cast<int32_t>(state.range(0)), height = static_cast<int32_t>(state.range(1));
  const std::filesystem::path& root = GameFrameDataRoot();
  const std::string home = platform::CurrentDirectory();
  if (root.empty() || !platform::SetCurrentDirectory(root.string())) {
    state.SkipWithError("no copy of the starter data root to play in");
    return;
  }
  platform::SetManualClock(true);
  platform::AdvanceManualClock(1000);
  std::unique_ptr<platform::HostWindow> host =
      platform::HostWindow::CreateHeadless({"Ziv Tova", width, height, platform::WindowFrame::Caption});
  cTovaApp::Display display;
  // Boxes answer their first button, as a headless game's do.
  display.box = [](const std::string&, const std::string&, int kind) { return kind == 2 || kind == 3 ? 4 : 3; };
  cTovaApp::SetDisplay(display);
  cTovaApp::SetHostWindow(host.get());
  cGZWinMgrW95 manager;
  cGZFrameWorkProviders providers;
  providers.createGraphicSystem = GZCreateGraphicSystem;
  auto sound = std::make_unique<cSoundServiceHost>(true, kGameFrameMs);
  providers.createSoundSystem = [&sound]() -> cIGZSystemService* { return sound->service.release(); };
  tova::SoundStartup::SetDefaultTimerThread(sound->TimerThread());
  RZSetFrameWorkProviders(providers);
  cGZFontSys::RegisterProvider();
  manager.RegisterAsProvider();
  RZSetAppFactory([] { return new cTovaApp("Tova"); });
  RZSetAppDestroyer([](cGZApp* app) { delete app; });

  int warmUp = kGameFrameWarmUp;
  int32_t lot = 0, cutaway = 0;
  bool timing = false;
  GZSetFrameClockHook([&] {
    platform::AdvanceManualClock(kGameFrameMs);
    sound->Advance(kGameFrameMs);
    cTovaApp* app = cTovaApp::Get();
    if (app == nullptr || app->IsStartingUp()) return;
    if (warmUp > 0) {
      // End steps the walls from up to cut away; the pointer rests on the
      // house, and the walls near it are cut away.
      if (warmUp == kGameFrameWarmUp - 10) host->SimulateKey(kGameFrameKeyEnd, true);
      if (warmUp == kGameFrameWarmUp - 11) host->SimulateKey(kGameFrameKeyEnd, false);
      if (warmUp == kGameFrameWarmUp - 20) host->SimulateMouseMove(width / 2, height / 3);
      --warmUp;
      return;
    }
    if (!timing) {
      timing = true;
      lot = app->CurrentLot();
      cutaway = GameFrameCutawayTiles();
    }
    if (!state.KeepRunning())
      if (cGZFrameWork* framework = RZGetFramework()) framework->Quit(0);
  });
  host->SimulateActivation(true);
  const std::string switches = width == 1024 ? "-house:5 -r1024x768" : "-house:5";
  FrameworkMain(cRZCmdLine(switches.c_str()));
  GZSetFrameClockHook(nullptr);
  tova::SoundStartup::SetDefaultTimerThread(nullptr);
  RZSetFrameWorkProviders({});
  cTovaApp::SetHostWindow(nullptr);
  cTovaApp::SetDisplay({});
  platform::SetManualClock(false);
  platform::SetCurrentDirectory(home);
  if (!timing) {
    state.SkipWithError("the game did not reach lot 5");
    return;
  }
  state.counters["lot"] = lot;
  state.counters["cutaway_tiles"] = cutaway;
}
BENCHMARK(BM_GameFrame)->Args({800, 600})->Args({1024, 768})->Unit(benchmark::kMillisecond);

}  // namespace
