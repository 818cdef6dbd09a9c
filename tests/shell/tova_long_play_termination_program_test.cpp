// A game played a long while with its people busy, then ended by SIGTERM: the
// lot is saved, the game ends by itself with exit code 0, and the watchdog
// that ends a game stuck on its way out never has to speak.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

namespace fs = std::filesystem;
using tova_test::ProgramRun;

class TovaLongPlayTermination : public tova_test::TovaScriptTest {
protected:
    fs::path House1() const { return DataRootInUse() / "UserData" / "Houses" / "House01.iff"; }
    // "state clock DAY HH:MM" as minutes since the first day began, -1 when absent.
    static long ClockMinutes(const std::string& out) {
        int day = 0, hour = 0, minute = 0;
        const std::string line = tova_test::FirstLine(out, "state clock ");
        if (std::sscanf(line.c_str(), "state clock %d %d:%d", &day, &hour, &minute) != 3) return -1;
        return (day * 24L + hour) * 60 + minute;
    }
    // The number in the first `state actions N ...` line.
    static long ActionsStarted(const std::string& out) {
        const std::string line = tova_test::FirstLine(out, "state actions ");
        return line.empty() ? -1 : std::strtol(line.c_str() + 14, nullptr, 10);
    }
};

TEST_F(TovaLongPlayTermination, SavesAndEndsInOrderWithoutTheWatchdog) {
    const std::string before = tova_test::ReadBytes(House1());
    // At the fastest speed the family lives through hours of the day,
    // choosing what to do by themselves, before the signal comes.
    const auto [code, error] = SignalOnceShown("char 3\nticks 2500\nprint actions\nprint clock\nticks 1000000\n",
                                               {"-house:1"}, "state clock");
    const std::string out = tova_test::ReadBytes(mScratch / "out.txt");
    EXPECT_GE(ActionsStarted(out), 10) << out;
    EXPECT_EQ(code, "0\n") << error;
    EXPECT_NE(error.find("tova: SIGTERM received: saving the changes to this lot, then quitting\n"), std::string::npos)
        << error;
    EXPECT_NE(error.find("tova: the lot was saved\n"), std::string::npos) << error;
    EXPECT_EQ(error.find("has not ended"), std::string::npos) << error;
    EXPECT_NE(tova_test::ReadBytes(House1()), before);

    // The next start opens the lot as the signal left it: on the day and
    // hour the clock had reached, or later.
    const ProgramRun next = PlayScript("print clock\n", {"-house:1"});
    ASSERT_EQ(next.code, 0) << next.err;
    const long shown = ClockMinutes(out);
    ASSERT_GE(shown, 0) << out;
    EXPECT_GE(ClockMinutes(next.out), shown) << next.out;
}

}  // namespace
