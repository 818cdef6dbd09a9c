// Balloons over people in the game: two residents who talk each show a
// speech balloon of what they talk about above their own heads; a balloon
// goes when its time runs out and waits while the game is paused; a choice
// the person refuses shows a crossed-out thought that the talk's balloons
// (of a lower priority) do not replace; a balloon near a side of the view
// is kept inside it, and one over a person off the view is not drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngFile.h"
#include "support/GoldenImage.h"
#include "support/TovaScriptTest.h"

namespace {

// One "state balloon ID ..." line.
struct Balloon {
    int id = 0;
    bool showing = false;
    int type = -1, icon = 0, left = 0;
    bool crossed = false, drawn = false;
    int l = 0, t = 0, r = 0, b = 0, x = 0, y = 0;  // drawn rectangle, the point it points at
};

std::optional<Balloon> ParseBalloon(const std::string& line) {
    Balloon balloon;
    char rest[64] = {};
    if (std::sscanf(line.c_str(), "state balloon %d %63[^\n]", &balloon.id, rest) != 2 &&
        std::sscanf(line.c_str(), "state balloon selected %63[^\n]", rest) != 1) return std::nullopt;
    const std::string text = rest;
    if (text == "none") return balloon;
    char icon[16] = {};
    char where[16] = {};
    const int n = std::sscanf(text.c_str(), "%d %15s %d %15s", &balloon.type, icon, &balloon.left, where);
    if (n != 4) return std::nullopt;
    balloon.showing = true;
    balloon.icon = std::atoi(icon);
    balloon.crossed = std::string(icon).back() == 'x';
    balloon.drawn = std::sscanf(text.c_str(), "%*d %*s %*d %d %d %d %d %d %d", &balloon.l, &balloon.t, &balloon.r,
                                &balloon.b, &balloon.x, &balloon.y) == 6;
    return balloon;
}

// Lot 1's two residents: the first, selected, asked to talk with the other
// (on the tile beside it as the lot opens).
const std::string kStartTalk = "ticks 5\ntilemove 13 22\nticks 2\ntileclick 13 22\nticks 2\npress pie0\n";
// The same "Talk" chosen again at once: the person's queue refuses a second.
const std::string kTalkAgain = "ticks 3\ntilemove 13 22\nticks 2\ntileclick 13 22\nticks 2\npress pie0\nticks 2\n";

class TovaBalloonProgram : public tova_test::TovaScriptTest {
protected:
    // Plays the script on lot 1 and returns every balloon printed, in order.
    std::vector<Balloon> Play(const std::string& script, std::vector<std::string> switches = {}) {
        switches.insert(switches.begin(), "-house:1");
        const tova_test::ProgramRun run = PlayScript(script, switches);
        EXPECT_EQ(run.code, 0) << run.err;
        mOut = run.out;
        std::vector<Balloon> balloons;
        std::istringstream lines(run.out);
        std::string line;
        while (std::getline(lines, line))
            if (std::optional<Balloon> b = ParseBalloon(line)) balloons.push_back(*b);
        return balloons;
    }
    // The ids "print balloons" printed last.
    std::vector<int> ShowingIds() const {
        std::vector<int> ids;
        const size_t at = mOut.rfind("state balloons ");
        if (at == std::string::npos) return ids;
        std::istringstream words(mOut.substr(at + 15, mOut.find('\n', at) - at - 15));
        for (int id = 0; words >> id;) ids.push_back(id);
        return ids;
    }
    std::string mOut;
};

TEST_F(TovaBalloonProgram, TwoResidentsTalkingEachShowASpeechBalloonAboveTheirOwnHead) {
    const std::string dump = (mScratch / "talk.png").string();
    // The closest zoom: the camera follows the talker.
    std::vector<Balloon> balloons =
        Play(kStartTalk + "char ++\nticks 150\nprint balloons\n", {"--dump", dump});
    const std::vector<int> ids = ShowingIds();
    ASSERT_EQ(ids.size(), 2u) << mOut;
    balloons = Play(kStartTalk + "char ++\nticks 150\nprint balloon " + std::to_string(ids[0]) + "\nprint balloon " +
                        std::to_string(ids[1]) + "\n",
                    {"--dump", dump});
    ASSERT_EQ(balloons.size(), 2u) << mOut;
    for (const Balloon& b : balloons) {
        SCOPED_TRACE(b.id);
        EXPECT_EQ(b.type, 2) << "speech";
        EXPECT_GE(b.icon, 500) << "a talk icon";
        EXPECT_LE(b.icon, 504);
        EXPECT_FALSE(b.crossed);
        ASSERT_TRUE(b.drawn) << mOut;
        // Over the head: the balloon ends above the point it points at,
        // which lies within its width.
        EXPECT_LE(b.b, b.y + 1);
        EXPECT_LT(b.b - b.t, 120);
        EXPECT_GE(b.x, b.l);
        EXPECT_LT(b.x, b.r);
    }
    // Each over its own person: two heads, two places.
    EXPECT_NE(balloons[0].x, balloons[1].x);
    std::string error;
    std::optional<platform::Image> frame = platform::ReadPngFile(dump, &error);
    ASSERT_TRUE(frame) << error;
    const int left = std::min(balloons[0].l, balloons[1].l) - 40, top = std::max(0, std::min(balloons[0].t, balloons[1].t) - 4);
    ASSERT_GE(left, 0);
    EXPECT_TRUE(tova_test::MatchesGolden(tova_test::CropImage(*frame, left, top, 200, 260),
                                         "shell/golden/tova_two_residents_talking.png"));
}

TEST_F(TovaBalloonProgram, ABalloonRunsOutAndWaitsWhileTheGameIsPaused) {
    std::string script = kStartTalk + "ticks 150\n";
    // Every other frame for two of the talk's half-minutes.
    for (int i = 0; i < 60; ++i) script += "ticks 2\nprint balloon selected\n";
    script += "activate off\nticks 5\nprint balloon selected\nticks 40\nprint balloon selected\nactivate on\n";
    const std::vector<Balloon> balloons = Play(script);
    ASSERT_EQ(balloons.size(), 62u) << mOut;
    int gone = 0, shownAgain = 0;
    for (size_t i = 1; i < 60; ++i) {
        const Balloon &before = balloons[i - 1], &now = balloons[i];
        if (before.showing && !now.showing) {
            ++gone;
            EXPECT_LE(before.left, 2) << "it went with its time run out, at frame " << i;
        }
        if (!before.showing && now.showing) ++shownAgain;
        // While it shows, its time only runs down.
        if (before.showing && now.showing && before.icon == now.icon && now.left <= before.left) continue;
        if (before.showing && now.showing) EXPECT_EQ(now.left, 20) << "set again for the next half-minute, frame " << i;
    }
    EXPECT_GE(gone, 1) << mOut;
    EXPECT_GE(shownAgain, 1) << mOut;
    // Paused: the time left stays.
    EXPECT_EQ(balloons[60].showing, balloons[61].showing);
    EXPECT_EQ(balloons[60].left, balloons[61].left) << mOut;
}

TEST_F(TovaBalloonProgram, ARefusedChoiceShowsACrossedOutThoughtTheTalkDoesNotReplace) {
    std::string script = kStartTalk + kTalkAgain + "print balloon selected\n";
    // The talk sets a speech balloon every half-minute meanwhile.
    for (int i = 0; i < 3; ++i) script += "ticks 60\nprint balloon selected\n";
    script += "run 400\nticks 60\nprint balloon selected\n";
    const std::vector<Balloon> balloons = Play(script);
    ASSERT_EQ(balloons.size(), 5u) << mOut;
    EXPECT_EQ(balloons[0].type, 0) << "a thought";
    EXPECT_EQ(balloons[0].icon, 101);
    EXPECT_TRUE(balloons[0].crossed);
    EXPECT_TRUE(balloons[0].drawn);
    for (size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(balloons[i].type, 0) << mOut;
        EXPECT_TRUE(balloons[i].crossed);
        EXPECT_LT(balloons[i].left, balloons[i - 1].left);
    }
    // Once it ran out, the talk's own balloons show again.
    EXPECT_FALSE(balloons[4].showing && balloons[4].crossed) << mOut;
}

TEST_F(TovaBalloonProgram, TheConsolesBubbleTweakRaisesTheBalloonsOverPeople) {
    // At the closest zoom a unit is a pixel.
    const auto at = [&](const std::string& console) {
        const std::vector<Balloon> balloons =
            Play(console + kStartTalk + kTalkAgain + "char ++\nticks 3\nprint balloon selected\n");
        EXPECT_EQ(balloons.size(), 1u) << mOut;
        return balloons.empty() ? Balloon{} : balloons[0];
    };
    const Balloon plain = at(""), raised = at("console bubble_tweak 40\n"), lowered = at("console bubble_tweak -10\n");
    ASSERT_TRUE(plain.drawn && raised.drawn && lowered.drawn) << mOut;
    EXPECT_EQ(raised.y, plain.y - 40);
    EXPECT_EQ(lowered.y, plain.y + 10);
    EXPECT_EQ(raised.x, plain.x);
}

struct EdgeCase {
    const char* name;
    const char* keys;  // in build mode at the closest zoom
    bool drawn;
    bool atLeft, atTop;  // pushed in from that side of the view
};

TEST_F(TovaBalloonProgram, ABalloonStaysInsideTheViewAndGoesWithAPersonOffIt) {
    // Build mode holds the game (the balloon's time waits) and lets the
    // arrows scroll; each arrow moves the view a tile's width.
    const EdgeCase cases[] = {
        {"person off the view", "", false, false, false},
        {"head at the left side", "key left\nkey left\n", true, true, false},
        {"in the middle", "key left\nkey left\nkey left\nkey left\n", true, false, false},
        {"head at the top", "key left\nkey left\nkey left\nkey left\nkey down\nkey down\nkey down\nkey down\nkey down\n"
                            "key down\nkey down\n",
         true, false, true},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string keys;
        std::string script = kStartTalk + kTalkAgain + "key f3\nticks 2\nchar ++\nticks 3\n";
        for (std::istringstream lines(c.keys); std::getline(lines, keys);) script += keys + "\nticks 1\n";
        script += "ticks 2\nprint balloon selected\n";
        const std::vector<Balloon> balloons = Play(script);
        ASSERT_EQ(balloons.size(), 1u) << mOut;
        const Balloon& b = balloons[0];
        ASSERT_TRUE(b.showing) << mOut;
        ASSERT_EQ(b.drawn, c.drawn) << mOut;
        if (!c.drawn) continue;
        EXPECT_GE(b.l, 0);
        EXPECT_GE(b.t, 0);
        EXPECT_LE(b.r, 800);
        // (The cloud's outline starts a few pixels into its picture.)
        if (c.atLeft) {
            EXPECT_LT(b.x, 18) << "the head lies nearer the side than the tail's place in the balloon";
            EXPECT_LE(b.l, 4) << "pushed in against the side";
        }
        if (c.atTop) {
            EXPECT_LT(b.y, 84) << "the head lies less than a balloon's height from the top";
            EXPECT_LE(b.t, 8) << "pushed down against the top";
        }
        if (!c.atLeft && !c.atTop) {
            EXPECT_LE(b.b, b.y + 1) << "above the head";
            EXPECT_GE(b.x, b.l);
            EXPECT_LT(b.x, b.r);
        }
    }
}

}  // namespace
