// What the player may order: a click on an object with a person selected
// offers every use of it, whatever that person's needs. Free will weighs the
// needs; the player's order does not. The fixture's lot 5 (the Larks' house
// before its kitchen) holds one of each of the house's everyday objects and
// a free wall to buy more against.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/TovaScriptTest.h"

namespace {

class TovaOrdersProgram : public tova_test::TovaScriptTest {
protected:
    // The house these were written on: the fixture's lot 5
    // (support/FixtureLots.h).
    void SetUp() override {
        TovaScriptTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseFixtureLots({5}));
    }
    std::string Play(const std::string& script) {
        const tova_test::ProgramRun run = PlayScript(script, {"-house:5"});
        EXPECT_EQ(run.code, 0) << run.err;
        return WithoutStartupSteps(run.out);
    }

    // The lines that click tile X, Y, print the pie menu and close it again.
    static std::string ClickLines(int x, int y) {
        const std::string tile = std::to_string(x) + " " + std::to_string(y);
        return "tilemove " + tile + "\nticks 2\ntileclick " + tile +
               "\nticks 2\nprint pie\nkey esc\nticks 2\n";
    }

    // Lines that print the selected person's action every `step` frames.
    static std::string Samples(int count, int step) {
        std::string lines;
        for (int i = 0; i < count; ++i)
            lines += "run " + std::to_string(step) + "\nprint action\n";
        return lines;
    }

    // The hunger the motive panel shows (its first bar).
    static int Hunger(const std::string& motivesLine) {
        return std::stoi(motivesLine.substr(std::string("state motives ").size()));
    }
};

// A person who has eaten is no longer hungry, and the fridge still offers
// both ways of eating: the player orders a snack on top of the meal, and it
// is carried out.
TEST_F(TovaOrdersProgram, AFedPersonMayStillBeOrderedToEat) {
    const std::string out =
        Play("ticks 5\n" + ClickLines(3, 3) + "tilemove 3 3\nticks 2\ntileclick 3 3\nticks 2\n" +
             "press pie1\nticks 1\nprint queue\nrun 8000\nprint motives\n" + ClickLines(3, 3) +
             "tilemove 3 3\nticks 2\ntileclick 3 3\nticks 2\npress pie0\nticks 1\nprint queue\n" +
             Samples(8, 500) + "print errors\n");
    const std::vector<std::string> pies = LinesStartingWith(out, "state pie ");
    const std::vector<std::string> motives = LinesStartingWith(out, "state motives ");
    ASSERT_EQ(pies.size(), 2u) << out;
    ASSERT_EQ(motives.size(), 1u) << out;
    EXPECT_EQ(pies[0], "state pie \"Have a snack\" \"Have a meal\"") << out;
    EXPECT_NE(out.find("state queue \"Have a meal\"\n"), std::string::npos) << out;
    // Fed past the mark below which hunger draws a person to the fridge.
    EXPECT_GT(Hunger(motives[0]), 30) << out;
    EXPECT_EQ(pies[1], "state pie \"Have a snack\" \"Have a meal\"") << out;
    // The snack waits behind the meal, and is carried out, not dropped,
    // when it leaves the queue.
    EXPECT_NE(out.find("state queue \"Have a snack\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("state action \"Fridge\" \"Have a snack\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("state errors 0\n"), std::string::npos) << out;
}

// Every everyday object of the house offers its uses at the start of the
// day, whatever the selected person needs most.
TEST_F(TovaOrdersProgram, EveryEverydayObjectOffersItsUses) {
    struct Case {
        int x, y;
        const char* pie;
    };
    const std::vector<Case> cases = {
        {3, 3, "\"Have a snack\" \"Have a meal\""},
        {5, 3, "\"Watch\""},
        {7, 3, "\"Call a friend\" \"Find a job\""},
        {3, 8, "\"Read a book\""},
        {5, 6, "\"Sit\""},
        {12, 3, "\"Sleep\""},
        {10, 8, "\"Use\""},
        {12, 8, "\"Take a shower\""},
    };
    std::string script = "ticks 5\n";
    for (const Case& c : cases)
        script += ClickLines(c.x, c.y);
    const std::string out = Play(script);
    const std::vector<std::string> pies = LinesStartingWith(out, "state pie ");
    ASSERT_EQ(pies.size(), cases.size()) << out;
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(pies[i], std::string("state pie ") + cases[i].pie)
            << cases[i].x << " " << cases[i].y << "\n"
            << out;
}

// A stove bought from the shop cooks for the household: one person cooks a
// meal at the player's order, which leaves plates on the stove, and another
// is offered a plate and eats it, fed by what the first one cooked.
TEST_F(TovaOrdersProgram, AMealCookedAtTheStoveFeedsAnotherOfTheHousehold) {
    // Buy mode's appliances (the fourth item: the gas stove), placed against
    // the living room's wall; then back to live mode.
    const std::string buy = "key f2\nticks 5\npress cat4\nticks 2\npress item3\nticks 2\ntilemove 3 5\nticks 2\n"
                            "tileclick 3 5\nticks 2\nkey esc\nticks 2\nkey f1\nticks 5\n";
    const std::string click = "tilemove 3 5\nticks 2\ntileclick 3 5\nticks 2\nprint pie\n";
    const std::string out = Play("ticks 5\n" + buy + "press face0\nticks 2\n" + click +
                                 "press pie0\nticks 1\nrun 1500\nprint action\nrun 1500\npress face1\nticks 2\n"
                                 "print motives\n" + click +
                                 "press pie1\nticks 1\nrun 1000\nprint action\nrun 2000\nprint motives\n"
                                 "print errors\n");
    const std::vector<std::string> pies = LinesStartingWith(out, "state pie ");
    const std::vector<std::string> motives = LinesStartingWith(out, "state motives ");
    ASSERT_EQ(pies.size(), 2u) << out;
    ASSERT_EQ(motives.size(), 2u) << out;
    // Nothing cooked yet: nothing to eat.
    EXPECT_EQ(pies[0], "state pie \"Cook a meal\"") << out;
    EXPECT_NE(out.find("state action \"Gas Stove\" \"Cook a meal\"\n"), std::string::npos) << out;
    EXPECT_EQ(pies[1], "state pie \"Cook a meal\" \"Have a plate\"") << out;
    EXPECT_NE(out.find("state action \"Gas Stove\" \"Have a plate\"\n"), std::string::npos) << out;
    EXPECT_GE(Hunger(motives[1]), Hunger(motives[0]) + 30) << out;
    EXPECT_NE(out.find("state errors 0\n"), std::string::npos) << out;
}

// The lines that buy the shop's item ITEM of category CAT onto tile (3, 5),
// against the living room's wall, and go back to live mode.
static std::string BuyAt35(int cat, int item) {
    return "key f2\nticks 5\npress cat" + std::to_string(cat) + "\nticks 2\npress item" + std::to_string(item) +
           "\nticks 2\ntilemove 3 5\nticks 2\ntileclick 3 5\nticks 2\nkey esc\nticks 2\nkey f1\nticks 5\n";
}

// The garden bench (seating's second item) is sat on as the sofa is.
TEST_F(TovaOrdersProgram, TheGardenBenchIsSatOn) {
    const std::string out = Play("ticks 5\n" + BuyAt35(0, 1) +
                                 "press face0\nticks 2\ntilemove 3 5\nticks 2\ntileclick 3 5\nticks 2\nprint pie\n"
                                 "press pie0\nticks 1\nrun 2000\nprint action\nprint skill\nprint errors\n");
    EXPECT_NE(out.find("state pie \"Sit\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("state action \"Garden Bench - left\" \"Sit\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("state skill a2o-sittingloop\n"), std::string::npos) << out;
    EXPECT_NE(out.find("state errors 0\n"), std::string::npos) << out;
}

// The computer (electronics' sixth item) offers a game and the job pages;
// Colin, a dishwasher, ordered to find a job takes the first level of
// another career.
TEST_F(TovaOrdersProgram, AGrownUpInWorkMayBeOrderedToFindAnotherJob) {
    const std::string out = Play("ticks 5\n" + BuyAt35(3, 5) +
                                 "press face0\nticks 2\nprint workers\ntilemove 3 5\nticks 2\ntileclick 3 5\nticks 2\n"
                                 "print pie\npress pie1\nticks 1\nprint queue\nrun 3000\nprint workers\nprint errors\n");
    const std::vector<std::string> workers = LinesStartingWith(out, "state workers ");
    ASSERT_EQ(workers.size(), 2u) << out;
    EXPECT_NE(workers[0].find("Colin:1:0:"), std::string::npos) << out;
    EXPECT_NE(out.find("state pie \"Play a game\" \"Find a job\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("state queue \"Find a job\"\n"), std::string::npos) << out;
    const size_t colin = workers[1].find("Colin:");
    ASSERT_NE(colin, std::string::npos) << out;
    EXPECT_EQ(workers[1].find("Colin:1:"), std::string::npos) << "another career: " << workers[1];
    EXPECT_EQ(workers[1].substr(colin + 7, 2), ":0") << "at its first level: " << workers[1];
    EXPECT_NE(out.find("state errors 0\n"), std::string::npos) << out;
}

// A person relieved past the mark below which free will goes to the toilet
// is still offered it by the player.
TEST_F(TovaOrdersProgram, ARelievedPersonMayStillBeOrderedToTheToilet) {
    const std::string click = "tilemove 10 8\nticks 2\ntileclick 10 8\nticks 2\nprint pie\n";
    const std::string out =
        Play("ticks 5\n" + click + "press pie0\nticks 1\nrun 2500\nprint motives\n" + click + "print errors\n");
    const std::vector<std::string> pies = LinesStartingWith(out, "state pie ");
    const std::vector<std::string> motives = LinesStartingWith(out, "state motives ");
    ASSERT_EQ(pies.size(), 2u) << out;
    ASSERT_EQ(motives.size(), 1u) << out;
    EXPECT_EQ(pies[0], "state pie \"Use\"") << out;
    // The seventh bar is the bladder's; free will goes to the toilet below 40.
    std::istringstream bars(motives[0].substr(std::string("state motives ").size()));
    std::vector<int> values;
    for (int v = 0; bars >> v;) values.push_back(v);
    ASSERT_EQ(values.size(), 8u) << out;
    EXPECT_GT(values[6], 40) << out;
    EXPECT_EQ(pies[1], "state pie \"Use\"") << out;
    EXPECT_NE(out.find("state errors 0\n"), std::string::npos) << out;
}

// The kitchen of every lived-in starter house feeds its household: one
// grown-up cooks at the stove at the player's order, which leaves plates on
// it, and the other, ordered to have a plate, eats and is fed by it.
class TovaStarterKitchens : public tova_test::TovaScriptTest {};

TEST_F(TovaStarterKitchens, AMealCookedInEveryStarterKitchenFeedsTheHousehold) {
    const struct {
        int lot;
        const char* stove;  // its tile
    } kitchens[] = {{1, "4 3"}, {3, "5 4"}, {5, "3 10"}};
    for (const auto& k : kitchens) {
        SCOPED_TRACE("lot " + std::to_string(k.lot));
        const std::string click =
            std::string("tilemove ") + k.stove + "\nticks 2\ntileclick " + k.stove + "\nticks 2\nprint pie\n";
        const tova_test::ProgramRun run =
            PlayScript("ticks 5\npress face0\nticks 2\n" + click +
                                "press pie0\nticks 1\nrun 1500\nprint action\nrun 1500\npress face1\nticks 2\n"
                                "print motives\n" +
                                click + "press pie1\nticks 1\nrun 1000\nprint action\nrun 2000\nprint motives\n"
                                        "print errors\n",
                            {"-house:" + std::to_string(k.lot)});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> pies = tova_test::StateValues(run.out, "pie");
        const std::vector<std::string> actions = tova_test::StateValues(run.out, "action");
        const std::vector<std::string> motives = tova_test::StateValues(run.out, "motives");
        ASSERT_EQ(pies.size(), 2u) << run.out;
        ASSERT_EQ(actions.size(), 2u) << run.out;
        ASSERT_EQ(motives.size(), 2u) << run.out;
        // Nothing cooked yet: nothing to eat.
        EXPECT_EQ(pies[0], "\"Cook a meal\"") << run.out;
        EXPECT_EQ(actions[0], "\"Gas Stove\" \"Cook a meal\"") << run.out;
        EXPECT_EQ(pies[1], "\"Cook a meal\" \"Have a plate\"") << run.out;
        EXPECT_EQ(actions[1], "\"Gas Stove\" \"Have a plate\"") << run.out;
        // The second grown-up's hunger (the first bar) rises by the meal.
        EXPECT_GE(std::stoi(motives[1]), std::stoi(motives[0]) + 30) << motives[0] << " / " << motives[1];
        EXPECT_EQ(tova_test::StateValues(run.out, "errors"), std::vector<std::string>{"0"}) << run.out;
    }
}

}  // namespace
