// Live mode in the game: on starter lot 5 (the Lark family, with a sofa, a
// television, a fridge and more) a click on an object opens the pie menu of
// what the selected person may do with it, a choice is queued and the person
// walks over and does it; a click on the bare ground offers a walk onto
// that tile, which a person busy with something of its own takes at once;
// and left alone, the people choose what to do by themselves.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/TovaScriptTest.h"
#include "support/TovaWindowScriptTest.h"

namespace {

struct LiveSample {
    std::string action;
    int x = -1, y = -1;
};

class TovaLiveProgram : public tova_test::TovaScriptTest {
protected:
    // The house these were written on: the fixture's lot 5
    // (support/FixtureLots.h).
    void SetUp() override {
        TovaScriptTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseFixtureLots({5}));
    }
    // The lines after start-up.
    std::string Play(const std::string& script, const std::string& house = "-house:5") {
        const tova_test::ProgramRun run = PlayScript(script, {house});
        EXPECT_EQ(run.code, 0) << run.err;
        return WithoutStartupSteps(run.out);
    }

    // Script lines that print the selected person's action and tile every
    // `step` frames, `count` times. The frames between play undrawn: the
    // samples look at the game, not at the screen.
    static std::string SampleLines(int step, int count) {
        std::string lines;
        for (int i = 0; i < count; ++i)
            lines += "run " + std::to_string(step) + "\nprint action\nprint persontile\n";
        return lines;
    }

    // The samples those lines printed, in order.
    static std::vector<LiveSample> Samples(const std::string& out) {
        std::vector<LiveSample> samples;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("state action ", 0) == 0) {
                samples.push_back({line.substr(13)});
            } else if (line.rfind("state persontile ", 0) == 0 && !samples.empty()) {
                std::sscanf(line.c_str(), "state persontile %d %d", &samples.back().x, &samples.back().y);
            }
        }
        return samples;
    }

    static int Distance(const LiveSample& s, int x, int y) { return std::max(std::abs(s.x - x), std::abs(s.y - y)); }
};

TEST_F(TovaLiveProgram, AClickOnTheSofaOffersSitAndThePersonWalksOverAndSits) {
    const std::string out = Play("ticks 5\nprint persontile\ntilemove 5 6\nticks 2\ntileclick 5 6\nticks 2\nprint pie\n"
                                 "press pie0\nticks 1\nprint pie\nprint queue\n" +
                                 SampleLines(100, 20));
    // The person starts at the lot's entry, far from the sofa.
    ASSERT_EQ(out.rfind("state persontile 12 22 1\nstate pie \"Sit\"\nstate pie none\n", 0), 0u) << out;
    EXPECT_NE(out.find("state queue \"Sit\"\n"), std::string::npos) << out;
    bool walked = false, sat = false;
    for (const LiveSample& s : Samples(out)) {
        if (s.action != "\"Sofa - left\" \"Sit\"") continue;
        if (Distance(s, 5, 6) > 2) walked = true;
        else sat = walked;
    }
    EXPECT_TRUE(walked) << "the sit starts with a walk across the lot\n" << out;
    EXPECT_TRUE(sat) << "the person arrives at the sofa while still sitting down\n" << out;
}

// Seated on the sofa the person plays the sitting skill, not the standing
// one; once the sit is over it is on its feet again for what comes next.
TEST_F(TovaLiveProgram, APersonSitsOnTheSofaInASittingPoseAndStandsUpAfter) {
    std::string script = "ticks 5\ntilemove 5 6\nticks 2\ntileclick 5 6\nticks 2\npress pie0\n";
    for (int i = 0; i < 12; ++i) script += "run 1000\nprint action\nprint skill\n";
    const std::string out = Play(script + "print errors\n");
    struct Sample {
        std::string action, skill;
    };
    std::vector<Sample> samples;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("state action ", 0) == 0) samples.push_back({line.substr(13), ""});
        else if (line.rfind("state skill ", 0) == 0 && !samples.empty()) samples.back().skill = line.substr(12);
    }
    ASSERT_EQ(samples.size(), 12u) << out;
    const auto sitting = [](const Sample& s) { return s.skill.find("-sittingloop") != std::string::npos; };
    const std::string sit = "\"Sofa - left\" \"Sit\"";
    size_t firstSeated = samples.size(), lastSit = samples.size();
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i].action != sit) continue;
        if (sitting(samples[i]) && firstSeated == samples.size()) firstSeated = i;
        lastSit = i;
    }
    ASSERT_LT(firstSeated, samples.size()) << "the person sits on the sofa\n" << out;
    EXPECT_FALSE(sitting(samples[0])) << "on the way it walks, seated only on arrival\n" << out;
    for (size_t i = firstSeated; i <= lastSit; ++i) EXPECT_TRUE(sitting(samples[i])) << i << "\n" << out;
    ASSERT_LT(lastSit + 1, samples.size()) << "the sit ends\n" << out;
    // Afterwards it sits only where a seat is used (the television is
    // watched from the sofa).
    const auto seated = [](const Sample& s) {
        return s.action.find("Sofa") != std::string::npos || s.action.find("Toilet") != std::string::npos ||
               s.action.find("Television") != std::string::npos;
    };
    for (size_t i = lastSit + 1; i < samples.size(); ++i)
        if (!seated(samples[i])) EXPECT_FALSE(sitting(samples[i])) << "standing again after the sit\n" << i << "\n" << out;
    EXPECT_NE(out.find("state errors 0\n"), std::string::npos) << out;
}

// The seated person as the player sees it, walls down and zoomed in. The
// walk over plays undrawn but for the frames before the picture.
TEST_F(TovaLiveProgram, TheSeatedPersonLooksSeated) {
    const std::string png = (mScratch / "seated.png").string();
    const tova_test::ProgramRun run =
        PlayScript("ticks 5\ntilemove 5 6\nticks 2\ntileclick 5 6\nticks 2\npress pie0\nrun 2400\nticks 100\nprint skill\n"
                   "key end\nticks 2\nkey end\nticks 2\npress zoomin\nticks 2\npress zoomin\nticks 5\n",
                   {"-house:5", "-shadows", "off", "--dump", png});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_NE(run.out.find("state skill a2o-sittingloop\n"), std::string::npos) << run.out;
    std::optional<platform::Image> frame = platform::ReadPngFile(png);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(tova_test::MatchesGolden(*frame, "shell/golden/tova_person_seated_on_sofa.png"));
}

TEST_F(TovaLiveProgram, AClickOnTheGroundOffersAWalkThere) {
    const std::string out = Play("ticks 5\nprint objects\ntilemove 16 14\nticks 2\ntileclick 16 14\nticks 2\n"
                                 "print pie\nprint objects\npress pie0\nticks 1\nprint queue\n" +
                                 SampleLines(20, 60) + "print objects\nprint errors\n");
    int before = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "state objects %d", &before), 1) << out;
    // The click made a marker to walk to, offering only the walk.
    const std::string marked = "state pie \"Go here\"\nstate objects " + std::to_string(before + 1) + "\n";
    EXPECT_NE(out.find(marked + "state queue \"Go here\"\n"), std::string::npos) << out;
    const std::vector<LiveSample> samples = Samples(out);
    ASSERT_FALSE(samples.empty()) << out;
    EXPECT_GT(Distance(samples.front(), 16, 14), 5) << out;
    // The walk ends on the clicked tile, and the person is still on it
    // when it looks for what to do next.
    const std::string walk = "\"Step Aside Marker\" \"Go here\"";
    size_t walked = 0;
    while (walked < samples.size() && samples[walked].action == walk) ++walked;
    ASSERT_GT(walked, 1u) << out;
    ASSERT_LT(walked, samples.size()) << "the walk ends\n" << out;
    EXPECT_EQ(Distance(samples[walked - 1], 16, 14), 0) << out;
    EXPECT_EQ(Distance(samples[walked], 16, 14), 0) << out;
    // The walk over, the marker goes.
    EXPECT_NE(out.find("state objects " + std::to_string(before) + "\nstate errors 0\n"), std::string::npos) << out;
}

// Left alone the selected person settles into a long stay of its own (the
// television, which would keep it for an hour, a call on the telephone or a
// snack at the fridge);
// the player's walk across the room chosen meanwhile starts at once and ends
// on the chosen tile.
TEST_F(TovaLiveProgram, APersonWatchingTelevisionTakesThePlayersWalkAtOnce) {
    const std::string out = Play("run 2500\nprint action\nprint persontile\ntilemove 6 6\nticks 2\n"
                                 "tileclick 6 6\nticks 2\nprint pie\npress pie0\n" +
                                 SampleLines(10, 60) + "print errors\n");
    const std::vector<LiveSample> samples = Samples(out);
    ASSERT_EQ(samples.size(), 61u) << out;
    // Staying where the piece is used from.
    struct Stay {
        const char* action;
        int x, y;
    };
    const Stay stays[] = {{"\"Television\" \"Watch\"", 6, 3},
                          {"\"Fridge\" \"Have a snack\"", 3, 4},
                          {"\"Telephone\" \"Call a friend\"", 7, 4}};
    const Stay* stay = nullptr;
    for (const Stay& candidate : stays)
        if (samples[0].action == candidate.action) stay = &candidate;
    ASSERT_NE(stay, nullptr) << out;
    EXPECT_EQ(Distance(samples[0], stay->x, stay->y), 0) << out;
    EXPECT_NE(out.find("state pie \"Go here\"\n"), std::string::npos) << out;
    // Within ten frames the walk is the person's action, until it arrives.
    const std::string walk = "\"Step Aside Marker\" \"Go here\"";
    EXPECT_EQ(samples[1].action, walk) << out;
    bool arrived = false;
    for (const LiveSample& s : samples) arrived |= s.action == walk && Distance(s, 6, 6) == 0;
    EXPECT_TRUE(arrived) << out;
    EXPECT_NE(out.find("state errors 0\n"), std::string::npos) << out;
}

TEST_F(TovaLiveProgram, AMenuLeftWithoutAChoiceQueuesNothing) {
    // Escape closes the menu: nothing is queued and the marker of a ground
    // click goes with it.
    const std::string out = Play("ticks 5\nprint objects\ntilemove 16 14\nticks 2\ntileclick 16 14\nticks 2\nprint pie\n"
                                 "key esc\nticks 2\nprint pie\nprint queue\nprint objects\n");
    int before = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "state objects %d", &before), 1) << out;
    EXPECT_NE(out.find("state pie \"Go here\"\nstate pie none\nstate queue none\nstate objects " +
                       std::to_string(before) + "\n"),
              std::string::npos)
        << out;
}

// The hours pass at the fastest speed, as a player leaving them alone would
// run them: the simulator ticks as often per game minute as at normal speed,
// while the game draws a twentieth of the frames. The Hollises' lot, where
// two of the three stay at home while the third is at work.
TEST_F(TovaLiveProgram, LeftAlonePeopleActOnTheirOwnForHours) {
    std::string script = "ticks 5\nprint clock\npress speed3\nticks 2\n";
    for (int i = 0; i < 6; ++i) script += "run 150\nprint actions\n";
    script += "print clock\nprint errors\n";
    const std::string out = Play(script, "-house:3");
    // Each "actions" line: how many actions people started, then the last one.
    std::set<std::string> lastOnes;
    int started = 0;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        int count = 0, person = 0, used = 0;
        if (std::sscanf(line.c_str(), "state actions %d %d %n", &count, &person, &used) < 2 || used == 0) continue;
        started = count;
        lastOnes.insert(line.substr(static_cast<size_t>(used)));
    }
    EXPECT_GE(started, 5) << out;
    EXPECT_GE(lastOnes.size(), 3u) << "they do different things\n" << out;
    int hour = 0, minute = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + out.rfind("state clock 0 "), "state clock 0 %d:%d", &hour, &minute), 2) << out;
    EXPECT_GE(hour, 9) << out;
    EXPECT_NE(out.find("state errors 0\n"), std::string::npos) << out;
}

// Walked into the living room, the person is then sent out to the garden:
// it leaves through the front door and arrives on the chosen tile, and back
// in through it.
TEST_F(TovaLiveProgram, APersonIndoorsWalksOutThroughTheDoorIntoTheGarden) {
    const std::string walk = "\"Step Aside Marker\" \"Go here\"";
    struct Leg {
        int x, y;
    } legs[] = {{6, 6}, {16, 14}, {6, 6}};  // living room, garden, living room
    std::string script = "ticks 5\n";
    for (const Leg& leg : legs) {
        const std::string tile = std::to_string(leg.x) + " " + std::to_string(leg.y);
        script += "tilemove " + tile + "\nticks 2\ntileclick " + tile + "\nticks 2\npress pie0\n" +
                  SampleLines(40, 60) + "print errors\n";
    }
    const std::string out = Play(script);
    const std::vector<LiveSample> samples = Samples(out);
    ASSERT_EQ(samples.size(), 180u) << out;
    for (size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const Leg& leg = legs[n];
        bool walked = false, arrived = false;
        for (size_t i = n * 60; i < n * 60 + 60; ++i) {
            walked |= samples[i].action == walk;
            arrived |= Distance(samples[i], leg.x, leg.y) == 0;
        }
        EXPECT_TRUE(walked) << out;
        EXPECT_TRUE(arrived) << "the walk reaches " << leg.x << "," << leg.y << "\n" << out;
    }
    size_t clean = 0;
    for (size_t at = out.find("state errors 0\n"); at != std::string::npos; at = out.find("state errors 0\n", at + 1))
        ++clean;
    EXPECT_EQ(clean, 3u) << "no object error on any leg\n" << out;
}

}  // namespace

// `t` shows the frame rate's text in the lower right corner, over the
// panel's top edge; a second `t` takes it away again.
TEST_F(TovaLiveProgram, TShowsTheFrameRateTextAndASecondTHidesIt) {
    struct Run {
        const char* name;
        const char* script;
    } runs[] = {
        {"none", "ticks 10\nticks 30\n"},
        {"shown", "ticks 10\nchar t\nticks 30\n"},
        {"hidden", "ticks 10\nchar t\nticks 15\nchar t\nticks 15\n"},
    };
    std::vector<platform::Image> frames;
    for (const Run& run : runs) {
        const std::string png = (mScratch / (std::string(run.name) + ".png")).string();
        const tova_test::ProgramRun played = PlayScript(run.script, {"-house:5", "-shadows", "off", "--dump", png});
        ASSERT_EQ(played.code, 0) << played.err;
        std::optional<platform::Image> frame = platform::ReadPngFile(png);
        ASSERT_TRUE(frame) << run.name;
        ASSERT_EQ(frame->width, 800);
        frames.push_back(std::move(*frame));
    }
    // The text's corner: its right edge 3 pixels in from the screen's.
    const auto changed = [&](const platform::Image& a, const platform::Image& b, int* white) {
        int count = 0;
        for (int y = 440; y < 500; ++y)
            for (int x = 680; x < 797; ++x) {
                const uint8_t *p = a.At(x, y), *q = b.At(x, y);
                if (p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) continue;
                ++count;
                if (white != nullptr && q[0] > 200 && q[1] > 200 && q[2] > 200) ++*white;
            }
        return count;
    };
    int letters = 0;
    EXPECT_GT(changed(frames[0], frames[1], &letters), 100);
    EXPECT_GT(letters, 20) << "no light letters in the frame-rate corner";
    EXPECT_EQ(changed(frames[0], frames[2], nullptr), 0);
}

namespace {

class TovaFrameRateLabel : public tova_test::TovaWindowScriptTest, public ::testing::WithParamInterface<bool> {};

// The label's number, a second of play after `t`: frames over the game's
// clock, which a script moves by its own step, so any machine reads a rate
// above nothing; hidden again, the label says nothing.
TEST_P(TovaFrameRateLabel, ShowsARateAboveNothingOnceASecondOfPlayHasPassed) {
    const tova_test::ProgramRun run =
        Play(GetParam(), "ticks 10\nprint framerate\nchar t\nticks 2\nprint framerate\nticks 150\nprint framerate\n"
                         "char t\nticks 2\nprint framerate\n",
             {"-house:5"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> texts = LinesStartingWith(run.out, "state framerate ");
    ASSERT_EQ(texts.size(), 4u) << run.out;
    EXPECT_EQ(texts[0], "state framerate none");
    EXPECT_EQ(texts[1], "state framerate \"Unknown\"") << "no second has passed yet";
    double rate = 0;
    ASSERT_EQ(std::sscanf(texts[2].c_str(), "state framerate \"FPS: %lf\"", &rate), 1) << texts[2];
    EXPECT_GT(rate, 0.0) << texts[2];
    EXPECT_EQ(texts[3], "state framerate none");
}

INSTANTIATE_TEST_SUITE_P(Play, TovaFrameRateLabel, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Window" : "Headless"; });

}  // namespace
