// One frame of the main game view on starter lot 1 at speed 760: the view's
// step (tool step, simulation frame, tutorial poll, redraw request, frame
// rate) against the simulator's frame alone, on the same lot and clock.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "shell/CPState.h"
#include "shell/cDDDTovaView.h"
#include "shell/iMainViewGame.h"
#include "simulation/TutorialEvents.h"
#include "simulation/cSimulator.h"
#include "world/HeadlessLot.h"
#include "world/LotHouseParts.h"

namespace {

// The simulator on a clock that moves one 10 ms frame per read frame.
struct MainViewBenchLot {
    std::unique_ptr<tova::HeadlessLot> lot;
    uint32_t now = 1000;
    tova::cSimulator* sim = nullptr;

    bool Load() {
        lot = std::make_unique<tova::HeadlessLot>(TOVA_BENCH_DATA_ROOT);
        lot->UseHeadlessGait();
        std::string error;
        if (!lot->Load(std::string(TOVA_BENCH_DATA_ROOT) + "/UserData/Houses/House01.iff", error)) return false;
        sim = &lot->Parts().GetSimulator();
        sim->SetClock([this] { return now; });
        sim->SetSpeed(760);
        return true;
    }
};

class MainViewBenchGame : public shell::iMainViewGame {
public:
    explicit MainViewBenchGame(tova::cSimulator& sim) : mSim(sim) {}
    void RunSimulationFrame() override { mSim.RunFrame(); }
    void PollTutorial() override {
        if (tova::ObjectModule* module = mSim.GetObjectModule()) tova::PollTutorialWaitEvent(*module);
    }

private:
    tova::cSimulator& mSim;
};

void BM_MainViewStep(benchmark::State& state) {
    MainViewBenchLot bench;
    if (!bench.Load()) {
        state.SkipWithError("lot 1 does not load from the starter data root");
        return;
    }
    MainViewBenchGame game(*bench.sim);
    shell::CPState cp(shell::CPState::Links{bench.sim, nullptr, nullptr, nullptr, nullptr}, [&bench] { return bench.now; });
    shell::cDDDTovaView view(cp, game);
    for (auto _ : state) {
        bench.now += 10;
        view.Step();
    }
}

void BM_MainViewSimulatorFrameAlone(benchmark::State& state) {
    MainViewBenchLot bench;
    if (!bench.Load()) {
        state.SkipWithError("lot 1 does not load from the starter data root");
        return;
    }
    for (auto _ : state) {
        bench.now += 10;
        bench.sim->RunFrame();
    }
}

BENCHMARK(BM_MainViewSimulatorFrameAlone);
BENCHMARK(BM_MainViewStep);

}  // namespace
