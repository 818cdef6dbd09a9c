// Live mode's panels in the game show the household's real state: on
// starter lot 5 the motive bars follow the selected person's motives
// through a day, the house tab counts the lot's rooms, and the budget's
// worth row is the funds plus the house's value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/TovaScriptTest.h"

namespace {

class TovaLivePanelsProgram : public tova_test::TovaScriptTest {
protected:
    std::string Play(const std::string& script, std::vector<std::string> switches = {"-house:5"}) {
        const tova_test::ProgramRun run = PlayScript(script, std::move(switches));
        EXPECT_EQ(run.code, 0) << run.err;
        return WithoutStartupSteps(run.out);
    }

    // The values of every "state NAME ..." line, in order.
    static std::vector<std::string> Values(const std::string& out, const std::string& name) {
        std::vector<std::string> values;
        std::istringstream lines(out);
        std::string line;
        const std::string head = "state " + name + " ";
        while (std::getline(lines, line))
            if (line.rfind(head, 0) == 0) values.push_back(line.substr(head.size()));
        return values;
    }

    static std::vector<int> Numbers(const std::string& text) {
        std::vector<int> numbers;
        std::istringstream in(text);
        for (int n = 0; in >> n;) numbers.push_back(n);
        return numbers;
    }

    // "$26,652" or "-$5" as a number.
    static long long Money(const std::string& text) {
        long long value = 0;
        for (char c : text)
            if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
        return text.find('-') != std::string::npos ? -value : value;
    }
};

TEST_F(TovaLivePanelsProgram, TheMotiveBarsFollowTheSelectedPersonThroughADay) {
    const std::string out = Play("print motives\nticks 20\npress face0\nticks 40\nprint motives\nrun day\nprint motives\n");
    const std::vector<std::string> shown = Values(out, "motives");
    ASSERT_EQ(shown.size(), 3u) << out;
    EXPECT_EQ(shown[0], "none") << "nobody is selected before the face is pressed\n" << out;
    const std::vector<int> start = Numbers(shown[1]), evening = Numbers(shown[2]);
    ASSERT_EQ(start.size(), 8u) << out;
    ASSERT_EQ(evening.size(), 8u) << out;
    for (int v : evening) {
        EXPECT_GE(v, -100) << out;
        EXPECT_LE(v, 100) << out;
    }
    EXPECT_NE(start, evening) << "a day moves the motives\n" << out;
    int distinct = 0;
    for (size_t i = 0; i < evening.size(); ++i)
        distinct += std::count(evening.begin(), evening.end(), evening[i]) == 1 ? 1 : 0;
    EXPECT_GE(distinct, 4) << "the bars differ from each other\n" << out;
}

TEST_F(TovaLivePanelsProgram, TheHouseTabAndTheBudgetReadTheLot) {
    const std::string out = Play("ticks 20\npress face0\nticks 5\nprint housefacts\nprint worth\nprint funds\n");
    const std::vector<std::string> facts = Values(out, "housefacts");
    ASSERT_EQ(facts.size(), 1u) << out;
    const std::vector<int> f = Numbers(facts[0]);
    ASSERT_EQ(f.size(), 4u) << out;
    // Nine square feet a floored indoor tile; the lot has a walled house.
    EXPECT_GT(f[0], 0) << out;
    EXPECT_EQ(f[0] % 9, 0) << out;
    EXPECT_GE(f[1], 1) << out;
    EXPECT_TRUE(f[2] == 1 || f[2] == 2) << out;
    EXPECT_GT(f[3], 0) << "the house and its furniture are worth something\n" << out;
    const std::vector<std::string> worth = Values(out, "worth"), funds = Values(out, "funds");
    ASSERT_EQ(worth.size(), 1u) << out;
    ASSERT_EQ(funds.size(), 1u) << out;
    EXPECT_EQ(Money(worth[0]), Money(funds[0]) + f[3]) << out;
}

TEST_F(TovaLivePanelsProgram, OnTheNeighbourhoodThereIsNothingToShow) {
    const std::string out = Play("print motives\nprint housefacts\nprint album\n", {});
    EXPECT_EQ(Values(out, "motives"), std::vector<std::string>{"none"}) << out;
    EXPECT_EQ(Values(out, "housefacts"), std::vector<std::string>{"0 0 0 0"}) << out;
    EXPECT_EQ(Values(out, "album"), std::vector<std::string>{"0"}) << out;
}

}  // namespace
