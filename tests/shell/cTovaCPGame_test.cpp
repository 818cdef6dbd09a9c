// The game's control-panel host tells the lot's simulator the mode: the
// clock stands still while the player builds, buys, sets options or takes
// pictures, and goes on in live mode.
#include <gtest/gtest.h>

#include <string>

#include "shell/CPState.h"
#include "shell/cTovaCPGame.h"
#include "shell/iControlPanel.h"
#include "simulation/cSimulator.h"

namespace {

using shell::CPState;

// A panel that only lets the state hand its changes on.
class CPGameQuietPanel : public shell::iControlPanel {
public:
    void Refresh(CPState&) override {}
    void ShowObjectPopup(const void*, uint8_t, uint8_t, float) override {}
    void HideObjectPopup() override {}
    void ShowObjectMenu(int32_t) override {}
};

class CPGameMode : public ::testing::Test {
protected:
    void SetUp() override {
        sim.SetClock([this] { return now; });
        sim.Reset(nullptr);
        // A lot is being played (the neighbourhood is lot 0).
        sim.SetGlobal(tova::kSimLot, 5);
        game.SetSimulator(&sim);
        state.AttachPanel(&panel);
        state.RunTimers(false);
    }

    // The state enters the mode and hands it on, then the game runs frames
    // worth `ms` milliseconds.
    void PlayIn(int32_t mode, uint32_t ms) {
        state.SetMode(mode, false);
        state.RunTimers(false);
        for (uint32_t spent = 0; spent < ms; spent += 100) {
            now += 100;
            sim.RunFrame();
        }
    }

    int32_t Minutes() const { return sim.GetGlobal(tova::kSimHour) * 60 + sim.GetGlobal(tova::kSimMinute); }

    uint32_t now = 1000;
    tova::cSimulator sim;
    shell::cTovaCPGame game{nullptr, "", false};
    CPGameQuietPanel panel;
    CPState state{CPState::Links{&sim, nullptr, nullptr, nullptr, &game}, [this] { return now; }};
};

TEST_F(CPGameMode, TheClockStandsStillOutsideLiveMode) {
    struct Case {
        int32_t mode;
        int16_t value;  // the simulator's number for the mode
        const char* name;
    };
    const Case cases[] = {
        {CPState::kBuild, 1, "build"},
        {CPState::kBuy, 2, "buy"},
        {CPState::kOptions, 3, "options"},
        {CPState::kCamera, 4, "camera"},
    };
    for (const Case& c : cases) {
        PlayIn(CPState::kLive, 3000);
        ASSERT_EQ(sim.GetGlobal(tova::kSimMode), 0) << c.name;
        const int32_t ticks = sim.GetTickCount();
        PlayIn(c.mode, 3000);
        EXPECT_EQ(sim.GetGlobal(tova::kSimMode), c.value) << c.name;
        const int32_t minutes = Minutes();
        const int32_t second = sim.GetGlobal(tova::kSimSecond);
        PlayIn(c.mode, 6000);
        EXPECT_EQ(Minutes(), minutes) << c.name;
        EXPECT_EQ(sim.GetGlobal(tova::kSimSecond), second) << c.name;
        EXPECT_EQ(sim.GetTickCount(), ticks) << c.name;
        // Back in live mode the time goes on: 6 s at 42 ms a tick is over
        // a hundred ticks, three and more game minutes.
        PlayIn(CPState::kLive, 6000);
        EXPECT_GE(Minutes() - minutes, 3) << c.name;
    }
}

TEST_F(CPGameMode, OnTheNeighbourhoodNoModeHoldsTheClock) {
    sim.SetGlobal(tova::kSimLot, 0);
    PlayIn(CPState::kOptions, 100);
    const int32_t ticks = sim.GetTickCount();
    PlayIn(CPState::kOptions, 3000);
    EXPECT_GT(sim.GetTickCount() - ticks, 50);
}

}  // namespace
