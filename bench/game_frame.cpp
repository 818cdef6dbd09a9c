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
#include <functional>
#include <random>
#include <utility>
#include <vector>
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
#include "shell/cOptionsMgr.h"
#include "shell/cTovaApp.h"
#include "shell/iLotView.h"
#include "sound/SoundStartup.h"
#include "sound/cSoundServiceHost.h"
#include "gamedata/Behavior.h"
#include "gamedata/LotInterfaces.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/GlobalContext.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/people/RouteWords.h"
#include "simulation/people/cXPerson.h"
#include "support/CopyDataRoot.h"
#include "BenchState.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/graphics/cGZFontSys.h"
#include "ui/graphics/cGZGraphicSystemW95.h"

namespace {

constexpr uint32_t kGameFrameMs = 33;
// Frames the game runs before the timing starts: the family leaves the
// spot it was placed on and the cutaway settles under the pointer.
constexpr int kGameFrameWarmUp = 150;
constexpr uint32_t kGameFrameKeyEnd = 0x23;

// A copy of the starter data root for one game, removed when the game is
// over: the game writes its options and may save into the folder it plays
// in, and the next game would start from what this one wrote.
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

int32_t GameFrameCutawayTiles() {
  shell::iLotView* lot = shell::GetLotView();
  auto* viewer = lot != nullptr ? dynamic_cast<tova::HouseViewer*>(lot->GetToolViewer()) : nullptr;
  if (viewer == nullptr) return 0;
  int32_t tiles = 0;
  for (uint64_t row : viewer->GetCutawayMask().Bits()) tiles += std::popcount(row);
  return tiles;
}

// Plays the game on lot 5 at the size given: the warm-up frames, then one
// frame a benchmark iteration. `onFrame` runs before every frame once the
// game is up (the number of warm-up frames left, 0 while timing).
bool PlayGameFrames(benchmark::State& state, int32_t width, int32_t height,
                    const std::function<void(cTovaApp&, platform::HostWindow&, int32_t)>& onFrame) {
  // The working folder, the options, the 3D layer's mode and the clock as
  // they were, once the game is over and its data root removed.
  const GameFrameRoot copy;
  const bench_state::StateKept kept;
  const std::filesystem::path& root = copy.path;
  if (root.empty() || !platform::SetCurrentDirectory(root.string())) {
    state.SkipWithError("no copy of the starter data root to play in");
    return false;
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
  // The mixed sound nobody listens to is kept for a second, as a sound
  // device's buffer would be, not for the whole run: the growing copy would
  // cost the frames more the longer they run.
  sound->sink.SetCaptureLimit(sound->mixer.GetOutputFormat().samplesPerSec);
  providers.createSoundSystem = [&sound]() -> cIGZSystemService* { return sound->service.release(); };
  tova::SoundStartup::SetDefaultTimerThread(sound->TimerThread());
  RZSetFrameWorkProviders(providers);
  cGZFontSys::RegisterProvider();
  manager.RegisterAsProvider();
  RZSetAppFactory([] { return new cTovaApp("Tova"); });
  RZSetAppDestroyer([](cGZApp* app) { delete app; });

  int warmUp = kGameFrameWarmUp;
  bool timing = false;
  GZSetFrameClockHook([&] {
    platform::AdvanceManualClock(kGameFrameMs);
    sound->Advance(kGameFrameMs);
    cTovaApp* app = cTovaApp::Get();
    if (app == nullptr || app->IsStartingUp()) return;
    onFrame(*app, *host, warmUp);
    if (warmUp > 0) {
      // End steps the walls from up to cut away; the pointer rests on the
      // house, and the walls near it are cut away.
      if (warmUp == kGameFrameWarmUp - 10) host->SimulateKey(kGameFrameKeyEnd, true);
      if (warmUp == kGameFrameWarmUp - 11) host->SimulateKey(kGameFrameKeyEnd, false);
      if (warmUp == kGameFrameWarmUp - 20) host->SimulateMouseMove(width / 2, height / 3);
      --warmUp;
      return;
    }
    timing = true;
    if (!state.KeepRunning())
      if (cGZFrameWork* framework = RZGetFramework()) framework->Quit(0);
  });
  host->SimulateActivation(true);
  const std::string switches = width == 1024 ? "-house:5 -r1024x768" : "-house:5";
  FrameworkMain(cRZCmdLine(switches.c_str()));
  // The options keep the hooks the game gave them, which name the game just
  // deleted: the next game's start would call them as it reads its options.
  tova::GetOptions().SetHooks({});
  GZSetFrameClockHook(nullptr);
  tova::SoundStartup::SetDefaultTimerThread(nullptr);
  RZSetFrameWorkProviders({});
  cTovaApp::SetHostWindow(nullptr);
  cTovaApp::SetDisplay({});
  if (!timing) state.SkipWithError("the game did not reach lot 5");
  return timing;
}

void BM_GameFrame(benchmark::State& state) {
  const int32_t width = static_cast<int32_t>(state.range(0)), height = static_cast<int32_t>(state.range(1));
  int32_t lot = 0, cutaway = 0;
  const bool played = PlayGameFrames(state, width, height, [&](cTovaApp& app, platform::HostWindow&, int32_t warmUp) {
    if (warmUp != 0 || lot != 0) return;
    lot = app.CurrentLot();
    cutaway = GameFrameCutawayTiles();
  });
  if (!played) return;
  state.counters["lot"] = lot;
  state.counters["cutaway_tiles"] = cutaway;
}
BENCHMARK(BM_GameFrame)->Args({800, 600})->Args({1024, 768})->Unit(benchmark::kMillisecond);

// People walking about a lot, as many as asked for: the lot's own and
// template people added to make up the number, none choosing anything for
// itself, each sent on to another tile the way a step-aside marker's "Go
// here" walks a person whenever its last walk is over and it is doing
// nothing else.
class WalkingCrowd {
 public:
  // Makes up the number and stills everyone's own choices; false when the
  // lot takes no more people.
  bool Gather(tova::ObjectModule& module, int32_t count) {
    tova::ObjectFolder* catalogue = module.GetCatalogue();
    if (catalogue == nullptr || module.GetWorld() == nullptr) return false;
    for (int32_t id = 1; id < module.IdCount(); ++id) {
      tova::cXObject* o = module.GetObjectById(static_cast<int16_t>(id));
      if (o != nullptr && o->IsPerson() && static_cast<int32_t>(walkers_.size()) < count) walkers_.push_back({o->GetId(), 0});
    }
    for (int32_t tries = 0; static_cast<int32_t>(walkers_.size()) < count && tries < 200; ++tries) {
      tova::cXObject* o = PlaceOnRandomTile(module, catalogue->GetTemplatePersonDefinition(), {});
      if (o == nullptr) continue;
      auto* person = o->IsPerson() ? static_cast<tova::cXPerson*>(o) : nullptr;
      if (person == nullptr) return false;
      if (person->Animator().GetBody() == nullptr) person->Animator().BuildBody();
      walkers_.push_back({person->GetId(), 0});
    }
    for (const auto& walker : walkers_)
      if (auto* person = dynamic_cast<tova::cXPerson*>(module.GetObjectById(walker.first)))
        person->SetWord(tova::kPersonAutonomyLevel, 0);
    return static_cast<int32_t>(walkers_.size()) == count;
  }

  // Sends each person whose walk is over somewhere new; how many are walking.
  int32_t Keep(tova::ObjectModule& module) {
    int32_t walking = 0;
    for (auto& [personId, markerId] : walkers_) {
      auto* person = dynamic_cast<tova::cXPerson*>(module.GetObjectById(personId));
      if (person == nullptr) continue;
      if (!person->Routes().empty()) ++walking;
      if (IsMarker(module.GetObjectById(markerId)) || person->CurrentAction().HasTarget()) continue;
      markerId = SendSomewhere(module, *person);
    }
    return walking;
  }

  int32_t Size() const { return static_cast<int32_t>(walkers_.size()); }

 private:
  static bool IsMarker(const tova::cXObject* o) {
    return o != nullptr && o->GetDefinition() != nullptr && o->GetDefinition()->GetGUID() == tova::kStepAsideGuid;
  }

  // A new object of the definition on a random tile of level 1 that takes
  // it, or null.
  tova::cXObject* PlaceOnRandomTile(tova::ObjectModule& module, tova::ObjectDefinition* definition,
                                    const std::function<void(tova::cXObject&)>& prepare) {
    if (definition == nullptr) return nullptr;
    const int32_t size = module.GetWorld()->GetSize();
    std::uniform_int_distribution<int32_t> tile(1, size - 2);
    const int16_t id = module.CreateObject(definition);
    tova::cXObject* o = id != 0 ? module.GetObjectById(id) : nullptr;
    if (o == nullptr) return nullptr;
    if (prepare) prepare(*o);
    for (int32_t tries = 0; tries < 50; ++tries) {
      const tova::FinePoint at = tova::TileLocation::At(static_cast<int8_t>(tile(random_)),
                                                        static_cast<int8_t>(tile(random_)), 1).GetCenterPoint();
      if (o->CanPlace(at, 1, nullptr, 0)) {
        o->Place(at, 1, nullptr, 0);
        return o;
      }
    }
    module.DeleteObject(id);
    return nullptr;
  }

  // A marker on a tile a person may stand on and the person sent to it;
  // the marker's id, or 0.
  int16_t SendSomewhere(tova::ObjectModule& module, tova::cXPerson& person) {
    tova::cXObject* marker = PlaceOnRandomTile(module, module.GetCatalogue()->FindByGUID(tova::kStepAsideGuid),
                                               [](tova::cXObject& m) {
      m.SetData(tova::kDataPlacement,
                static_cast<int16_t>(m.GetData(tova::kDataPlacement) | tova::kPlaceOnGround | tova::kPlaceOnFloor));
      m.SetData(tova::kDataSlotKinds, static_cast<int16_t>(m.GetData(tova::kDataSlotKinds) | 1));
    });
    if (marker == nullptr) return 0;
    tova::Behavior* behavior = marker->GetBehavior();
    const int16_t tree = behavior != nullptr ? behavior->LocateTree("Step aside: go here") : 0;
    if (tree == 0 || !person.PushTreeCall(behavior, tree, marker->GetId(), true)) {
      module.DeleteObject(marker->GetId());
      return 0;
    }
    return marker->GetId();
  }

  std::mt19937 random_{5};
  std::vector<std::pair<int16_t, int16_t>> walkers_;  // a person's id, its marker's (0: none yet)
};

constexpr int32_t kCrowdPeople = 8;
constexpr int32_t kCrowdHour = 23;
constexpr uint32_t kGameFrameKeyF1 = 0x70;

// Eight people walking about lot 5 at night at 1024x768, the lamps in the
// rooms they walk into lighting them, with the control panel shown (panel
// argument 1) or its live panel hidden by F1 (0): the difference is the
// panel's share of the frame. Compare with BM_HouseStaticRedraw of the
// same run. Goal: at most 2 ms a frame with the panel shown.
void BM_GameFrameEightPeople(benchmark::State& state) {
  const bool panel = state.range(0) != 0;
  WalkingCrowd crowd;
  bool gathered = false;
  int64_t walking = 0, frames = 0;
  int32_t timeOfDay = -1;
  const bool played = PlayGameFrames(state, 1024, 768, [&](cTovaApp& app, platform::HostWindow& host, int32_t warmUp) {
    tova::GlobalContext* context = app.Context();
    tova::cSimulator* sim = context != nullptr ? context->simulator : nullptr;
    tova::ObjectModule* module = sim != nullptr ? sim->GetObjectModule() : nullptr;
    if (module == nullptr) return;
    if (warmUp == kGameFrameWarmUp) {
      sim->SetHour(kCrowdHour);
      gathered = crowd.Gather(*module, kCrowdPeople);
    }
    if (!panel && warmUp == kGameFrameWarmUp - 30) host.SimulateKey(kGameFrameKeyF1, true);
    if (!panel && warmUp == kGameFrameWarmUp - 31) host.SimulateKey(kGameFrameKeyF1, false);
    const int32_t now = crowd.Keep(*module);
    if (warmUp == 0) {
      walking += now;
      ++frames;
      timeOfDay = sim->GetTimeOfDay();
    }
  });
  if (!played) return;
  if (!gathered) {
    state.SkipWithError("lot 5 did not take eight people");
    return;
  }
  state.counters["people"] = crowd.Size();
  // The mean number walking in a timed frame, and the time of day (2: night).
  state.counters["walking"] = frames > 0 ? static_cast<double>(walking) / static_cast<double>(frames) : 0;
  state.counters["time_of_day"] = timeOfDay;
}
BENCHMARK(BM_GameFrameEightPeople)->ArgName("panel")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
