// The game's answers to the people: clock, hour and free will from the lot's simulator.
#include "shell/cTovaPeopleHost.h"

#include <gtest/gtest.h>

#include "simulation/cSimulator.h"

namespace {

TEST(cTovaPeopleHost, FreeWillFollowsTheSimulatorsOption) {
    tova::cSimulator sim;
    const shell::cTovaPeopleHost host([&sim] { return &sim; });
    sim.SetGlobal(tova::kSimFreeWill, 0);
    EXPECT_FALSE(host.FreeWill());
    sim.SetGlobal(tova::kSimFreeWill, 1);
    EXPECT_TRUE(host.FreeWill());
    sim.SetGlobal(tova::kSimHour, 14);
    EXPECT_EQ(host.GetHour(), 14);
}

TEST(cTovaPeopleHost, WithoutALotThePeopleKeepTheDefaults) {
    const shell::cTovaPeopleHost host([] { return static_cast<const tova::cSimulator*>(nullptr); });
    EXPECT_TRUE(host.FreeWill());
    EXPECT_EQ(host.GetTickCount(), 0u);
}

}  // namespace
