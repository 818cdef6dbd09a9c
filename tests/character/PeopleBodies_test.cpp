// The people on real bodies: the template person on a lot, with its body
// from the character library of the data root, walks a route.
#include "StarterData.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

namespace {

TEST(PeopleOnRealBodies, RoutedumpWalksTheRouteOnTheRealLibrary) {
    const std::string& root = chartest::LotRoot();
    const auto run = tova_test::RunProgram("routedump", {"--lot", root + "UserData/Houses/House01.iff", "--data",
                                                         root, "--characters", "--from", "5,14", "--to", "4,7"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("portal"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - 9), "result 0\n") << run.out;
}

}  // namespace
