/*
 * Checks that the shell follows its state's mode changes and its simulator's funds as they stand
 * at the call, not as they were at construction.
 */
#include <gtest/gtest.h>

#include <climits>

#include "shell/CPState.h"
#include "shell/cTovaGameShell.h"
#include "simulation/cSimulator.h"

namespace {

TEST(TovaGameShell, LiveModeFollowsTheStateAndFundsTheSimulator) {
    uint32_t now = 0;
    tova::cSimulator sim;
    shell::CPState state(shell::CPState::Links{}, [&now] { return now; });
    shell::cTovaGameShell shell(state, &sim, true);
    state.SetMode(shell::CPState::kBuild, true);
    EXPECT_FALSE(shell.LiveMode());
    state.SetMode(shell::CPState::kLive, true);
    EXPECT_TRUE(shell.LiveMode());
    sim.SetFunds(1234);
    EXPECT_EQ(shell.FamilyFunds(), sim.GetFunds());
    EXPECT_TRUE(shell.DebugObjects());

    // With a null simulator the funds read as INT32_MAX, the largest 32-bit amount, instead of
    // zero.
    const shell::cTovaGameShell noSimulator(state, nullptr, false);
    EXPECT_EQ(noSimulator.FamilyFunds(), INT32_MAX);
    EXPECT_FALSE(noSimulator.DebugObjects());
}

}  // namespace
