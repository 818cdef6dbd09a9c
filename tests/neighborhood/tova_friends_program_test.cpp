// Friends as the game counts them on a lot: the starter neighbourhood holds
// two friendships below the old fixed threshold of 50 (Bert and Colin at 35,
// Ann and Marta at 40), which the relationship tuning's threshold of 25
// counts. The people panel's friend meter and the job tab's promotion needs
// read this count.
#include <gtest/gtest.h>

#include <string>

#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

struct LotFriends {
    int lot;
    const char* family;
    int friends;
};

class TovaFriends : public tova_test::TovaScriptTest, public ::testing::WithParamInterface<LotFriends> {};

TEST_P(TovaFriends, TheFamilyCountsItsFriendsAtTheTuningsThreshold) {
    const LotFriends& c = GetParam();
    const tova_test::ProgramRun run = PlayScript("print family\nprint friends\n", {"-house:" + std::to_string(c.lot)});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string out = WithoutStartupSteps(run.out);
    EXPECT_NE(out.find(std::string("\"") + c.family + "\" lot " + std::to_string(c.lot)), std::string::npos) << out;
    // The control panel's number beside the people button agrees with the meter.
    const std::string n = std::to_string(c.friends);
    EXPECT_NE(out.find("state friends " + n + " panel " + n + "\n"), std::string::npos) << out;
}

// The Smiths count Colin and Marta; the Hollises Ann; the Larks Bert.
INSTANTIATE_TEST_SUITE_P(StarterLots, TovaFriends,
                         ::testing::Values(LotFriends{1, "Smith", 2}, LotFriends{3, "Hollis", 1},
                                           LotFriends{5, "Lark", 1}));

class TovaNoLot : public tova_test::TovaScriptTest {};

TEST_F(TovaNoLot, NoFamilyNoFriendsOnTheNeighbourhood) {
    const tova_test::ProgramRun run = PlayScript("print friends\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(WithoutStartupSteps(run.out).find("state friends -"), std::string::npos) << run.out;
}

}  // namespace
