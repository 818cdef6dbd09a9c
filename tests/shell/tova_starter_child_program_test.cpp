// The Hollises' son on lot 3, played in the game: he is a child, drawn with
// a child's body (a child's skills, a smaller figure than his parents'),
// his job tab is his report card, the school bus takes him off the lot in
// the morning and brings him back in the afternoon a grade better or
// worse, and he keeps busy through the day like the grown-ups.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

using tova_test::ProgramRun;
using tova_test::StateValues;

class TovaStarterChild : public tova_test::TovaScriptTest {};

// The family buttons in the order the members were made: Marta, Leo, Iris
// and Sam.
constexpr int kMembers = 4;
constexpr int kChild = 3;
constexpr int kSamples = 40;  // 50 to 100 game minutes apart at the fastest speed: past the first day

// "selected LEFT TOP RIGHT BOTTOM" -> BOTTOM - TOP, or -1.
int Height(const std::string& rect) {
    int left = 0, top = 0, right = 0, bottom = 0;
    return std::sscanf(rect.c_str(), "selected %d %d %d %d", &left, &top, &right, &bottom) == 4 ? bottom - top : -1;
}

TEST_F(TovaStarterChild, TheHollisesSonIsAChildWhoGoesToSchool) {
    std::string script = "ticks 2\n";
    for (int face = 0; face < kMembers; ++face)
        script += "press face" + std::to_string(face) +
                  "\nticks 1\nprint job\nprint skill\nprint objectrect selected\nprint cheat selected\n";
    script += "press speed3\nticks 2\n";
    for (int i = 0; i < kSamples; ++i) script += "run 300\nprint clock\nprint job\n";
    script += "print residents\nprint errors\n";
    const ProgramRun run = PlayScript(script, {"-house:3"});
    ASSERT_EQ(run.code, 0) << run.err;

    const std::vector<std::string> jobs = StateValues(run.out, "job");
    const std::vector<std::string> skills = StateValues(run.out, "skill");
    const std::vector<std::string> rects = StateValues(run.out, "objectrect");
    const std::vector<std::string> ids = StateValues(run.out, "cheat");
    const std::vector<std::string> clocks = StateValues(run.out, "clock");
    ASSERT_EQ(jobs.size(), static_cast<size_t>(kMembers + kSamples)) << run.out;
    ASSERT_EQ(skills.size(), static_cast<size_t>(kMembers)) << run.out;
    ASSERT_EQ(rects.size(), static_cast<size_t>(kMembers)) << run.out;
    ASSERT_EQ(ids.size(), static_cast<size_t>(kMembers)) << run.out;
    ASSERT_EQ(clocks.size(), static_cast<size_t>(kSamples)) << run.out;

    // On the lot at first: the grown-ups' job tabs show jobs or none, the
    // child's his report card at the grade a new pupil starts with.
    EXPECT_EQ(jobs[kChild], "school \"C\" home");
    for (int face = 0; face < kMembers; ++face) {
        SCOPED_TRACE(face);
        if (face == kChild) continue;
        EXPECT_EQ(jobs[static_cast<size_t>(face)].find("school"), std::string::npos) << jobs[static_cast<size_t>(face)];
        EXPECT_EQ(skills[static_cast<size_t>(face)].rfind("a2o-", 0), 0u) << skills[static_cast<size_t>(face)];
        // Standing or walking, a grown-up is drawn taller than the child.
        EXPECT_GT(Height(rects[static_cast<size_t>(face)]) * 4, Height(rects[kChild]) * 5)
            << rects[static_cast<size_t>(face)] << " against the child's " << rects[kChild];
    }
    EXPECT_EQ(skills[kChild].rfind("c2o-", 0), 0u) << "the child's own skills: " << skills[kChild];
    EXPECT_GT(Height(rects[kChild]), 0) << rects[kChild];

    // Through the first day: away at school in the morning (the bus comes
    // at 8), home again from 3 in the afternoon, one grade from "C".
    int hour = 0, day = 0, minute = 0;
    bool awayInTheMorning = false, homeAfterSchool = false;
    std::string gradeAfterSchool;
    for (int i = 0; i < kSamples; ++i) {
        ASSERT_EQ(std::sscanf(clocks[static_cast<size_t>(i)].c_str(), "%d %d:%d", &day, &hour, &minute), 3);
        const std::string& job = jobs[static_cast<size_t>(kMembers + i)];
        ASSERT_EQ(job.rfind("school \"", 0), 0u) << clocks[static_cast<size_t>(i)] << ": " << job;
        const bool away = job.size() > 5 && job.compare(job.size() - 5, 5, " away") == 0;
        if (day != 0) continue;
        if (hour >= 9 && hour < 15) {
            EXPECT_TRUE(away) << clocks[static_cast<size_t>(i)] << ": " << job;
            awayInTheMorning = awayInTheMorning || away;
        }
        if (hour >= 16 && !away) {
            homeAfterSchool = true;
            gradeAfterSchool = job.substr(7, job.rfind('"') - 6);
        }
    }
    EXPECT_TRUE(awayInTheMorning) << run.out;
    EXPECT_TRUE(homeAfterSchool) << run.out;
    EXPECT_TRUE(gradeAfterSchool == "\"C+\"" || gradeAfterSchool == "\"C-\"") << gradeAfterSchool;

    // The child's own actions on the lot's first whole day, and no thrashing.
    const std::vector<std::string> residents = StateValues(run.out, "residents");
    ASSERT_EQ(residents.size(), 1u);
    const std::regex person("([0-9]+):([0-9/]+):([0-9]+):(-?[0-9]+):(-?[0-9]+):(-?[0-9]+):(-?[0-9]+)(?::-?[0-9]+){4}");
    std::istringstream words(residents[0]);
    bool found = false;
    for (std::string w; words >> w;) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(w, m, person)) << w;
        if ("selected " + m[1].str() != ids[kChild]) continue;
        found = true;
        EXPECT_LE(std::stoi(m[3]), 10) << w;
        int first = 0;
        ASSERT_EQ(std::sscanf(m[2].str().c_str(), "%d", &first), 1) << w;
        EXPECT_GE(first, 10) << "a child busy on his first (short) day: " << w;
    }
    EXPECT_TRUE(found) << "the child " << ids[kChild] << " among " << residents[0];
    EXPECT_EQ(StateValues(run.out, "errors"), std::vector<std::string>{"0"});
}

}  // namespace
