// The game's answers to the people: clock, hour and free will from the lot's simulator.
#include "shell/cTovaPeopleHost.h"

#include <gtest/gtest.h>

#include "simulation/cSimulator.h"
#include "simulation/people/cXPerson.h"

namespace {

TEST(cTovaPeopleHost, FreeWillFollowsTheSimulatorsOption) {
    tova::cSimulator sim;
    // The host gets a function that returns the simulator, so globals set after construction still
    // show in its answers.
    const shell::cTovaPeopleHost host([&sim] { return &sim; });
    sim.SetGlobal(tova::kSimFreeWill, 0);
    EXPECT_FALSE(host.FreeWill());
    sim.SetGlobal(tova::kSimFreeWill, 1);
    EXPECT_TRUE(host.FreeWill());
    sim.SetGlobal(tova::kSimHour, 14);
    EXPECT_EQ(host.GetHour(), 14);
}

// A null simulator means no lot: free will then counts as on and the tick count as 0.
TEST(cTovaPeopleHost, WithoutALotThePeopleKeepTheDefaults) {
    const shell::cTovaPeopleHost host([] { return static_cast<const tova::cSimulator*>(nullptr); });
    EXPECT_TRUE(host.FreeWill());
    EXPECT_EQ(host.GetTickCount(), 0u);
}

TEST(cTovaPeopleHost, MoneyAndMessagesGoWhereTheGameShowsThem) {
    shell::cTovaPeopleHost host([] { return static_cast<const tova::cSimulator*>(nullptr); });
    tova::cXPerson person(nullptr, nullptr);
    // Nothing handed in yet: nothing shown, nothing breaks.
    host.ShowMoney(person, 140);
    host.ShowMessage("text", "title");

    std::vector<int32_t> amounts;
    std::vector<std::string> boxes;
    // Both callbacks write through references to the vectors above, which are destroyed before the
    // host, so the host may call them only within this test's body.
    host.SetMoneyShower([&](const tova::cXPerson& p, int32_t amount) {
        EXPECT_EQ(&p, &person);
        amounts.push_back(amount);
    });
    host.SetMessageShower([&](const std::string& text, const std::string& title) { boxes.push_back(title + ": " + text); });
    host.ShowMoney(person, 140);
    host.ShowMoney(person, -250);
    host.ShowMessage("Logging completed.", "Vux Logging");
    // Exact equality also proves that the 140 shown before a callback was set was dropped, not
    // kept for later; a negative amount arrives with its sign.
    EXPECT_EQ(amounts, (std::vector<int32_t>{140, -250}));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Vux Logging: Logging completed."}));
}

TEST(cTovaPeopleHost, ADefinitionNoCatalogueKnowsIsNamedByItsNumber) {
    const shell::cTovaPeopleHost host([] { return static_cast<const tova::cSimulator*>(nullptr); });
    // The fallback name is the id in decimal, here "305419896", without a hexadecimal prefix.
    EXPECT_EQ(host.DefinitionName(0x12345678u), std::to_string(0x12345678u));
}

}  // namespace
