// Work, money and the household's days on each starter family's lot, played
// in the game: over three days every resident with a job leaves with the car
// pool and comes back each day, the funds rise by the salaries the job tab
// shows, the budget counts them as wages, and the bills that come to the
// mailbox are paid from it; every resident keeps busy, meets its needs and
// never thrashes.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

using tova_test::ProgramRun;
using tova_test::StateValues;

// "$20,310" -> 20310.
long long Money(const std::string& text) {
    std::string digits;
    for (const char c : text)
        if ((c >= '0' && c <= '9') || c == '-') digits += c;
    return digits.empty() ? 0 : std::stoll(digits);
}

class TovaWork : public tova_test::TovaScriptTest {
protected:
    // Days of every household's life: its games keep the leak check at exit.
    bool LeakCheckedPlays() const override { return true; }
    void SetUp() override {
        TovaScriptTest::SetUp();
        ProgramRun listed;
        for (const auto& [family, lot] : tova_test::FamiliesOnLots(DataRootInUse().string(), listed))
            lots.push_back(lot);
        ASSERT_EQ(listed.code, 0) << listed.err;
        ASSERT_GE(lots.size(), 2u) << listed.out;
    }
    static constexpr int kSamples = 100;  // 50 to 100 game minutes apart at the fastest speed: past three days
    // Three days on the lot, sampled, played once per run of this program
    // (the plays are the same on every copy of the data root).
    const ProgramRun& ThreeDays(const std::string& lot) {
        static std::map<std::string, ProgramRun> played;
        if (const auto it = played.find(lot); it != played.end()) return it->second;
        // The days play undrawn: nothing here looks at the screen.
        std::string script =
            "press face0\nprint job\npress face1\nprint job\nprint funds\nprint clock\npress speed3\nticks 2\n";
        for (int i = 0; i < kSamples; ++i)
            script += "run 300\nprint clock\nprint workers\nprint funds\nprint residents\n";
        script += "print budget\nprint errors\n";
        return played[lot] = PlayScript(script, {"-house:" + lot});
    }
    std::vector<std::string> lots;
};

TEST_F(TovaWork, WorkersGoAndComeBackEachDayAndTheFundsRiseByTheirPay) {
    for (const std::string& lot : lots) {
        const ProgramRun& run = ThreeDays(lot);
        ASSERT_EQ(run.code, 0) << run.err;

        // The job tab's salaries of the two first residents; nobody else
        // works on the starter lots.
        long long salaries = 0;
        const std::regex job("\"[^\"]+\" ([0-9]+) ([0-9]+) ([0-9]+) -?[0-9]+ (home|away)");
        int jobs = 0;
        for (const std::string& shown : StateValues(run.out, "job")) {
            std::smatch m;
            if (std::regex_match(shown, m, job)) {
                salaries += std::stoll(m[1]);
                ++jobs;
            }
        }
        ASSERT_GE(jobs, 1) << "lot " << lot << ": nobody has a job\n" << run.out;

        const std::vector<std::string> clocks = StateValues(run.out, "clock");
        const std::vector<std::string> workers = StateValues(run.out, "workers");
        const std::vector<std::string> funds = StateValues(run.out, "funds");
        ASSERT_EQ(clocks.size(), static_cast<size_t>(kSamples + 1));
        ASSERT_EQ(workers.size(), static_cast<size_t>(kSamples));
        ASSERT_EQ(funds.size(), static_cast<size_t>(kSamples + 1));

        // Per worker, the days on which they came home from work (the day
        // of the last sample away before one at home), and the funds at the
        // first sample of the fourth day: every shift of the first three
        // paid, none of the fourth.
        std::map<std::string, std::set<int>> cameHome;
        std::map<std::string, int> awayOn;  // -1: at home
        std::string fundsAfterThreeDays;
        for (int i = 0; i < kSamples; ++i) {
            const int day = std::stoi(clocks[static_cast<size_t>(i + 1)]);
            if (day == 3 && fundsAfterThreeDays.empty()) fundsAfterThreeDays = funds[static_cast<size_t>(i + 1)];
            std::istringstream words(workers[static_cast<size_t>(i)]);
            for (std::string w; words >> w;) {
                if (w == "none") continue;
                const std::string name = w.substr(0, w.find(':'));
                const bool away = w.size() > 5 && w.compare(w.size() - 5, 5, ":away") == 0;
                if (!awayOn.count(name)) awayOn[name] = -1;
                if (awayOn[name] >= 0 && !away) cameHome[name].insert(awayOn[name]);
                awayOn[name] = away ? day : -1;
            }
        }
        ASSERT_FALSE(fundsAfterThreeDays.empty()) << "lot " << lot << ": the run did not reach the fourth day";
        ASSERT_EQ(cameHome.size(), static_cast<size_t>(jobs)) << "lot " << lot << "\n" << run.out;
        for (const auto& [name, days] : cameHome)
            for (const int day : {0, 1, 2})
                EXPECT_TRUE(days.count(day)) << "lot " << lot << ": " << name << " did not come home on day " << day;

        // Each shift paid the worker's salary: three days, three times the sum.
        EXPECT_EQ(Money(fundsAfterThreeDays) - Money(funds.front()), 3 * salaries) << "lot " << lot;
        EXPECT_EQ(StateValues(run.out, "errors"), std::vector<std::string>{"0"});
    }
}

// "DAY HH:MM" -> minutes since the first day began.
int Minutes(const std::string& clock) {
    int day = 0, hour = 0, minute = 0;
    return std::sscanf(clock.c_str(), "%d %d:%d", &day, &hour, &minute) == 3 ? (day * 24 + hour) * 60 + minute : -1;
}

TEST_F(TovaWork, ResidentsKeepBusyMeetTheirNeedsAndNeverThrash) {
    constexpr int kMostAnHour = 10;
    constexpr int kLeastADay = 15;
    constexpr int kLongestLowNeed = 4 * 60;  // minutes
    for (const std::string& lot : lots) {
        const ProgramRun& run = ThreeDays(lot);
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> clocks = StateValues(run.out, "clock");
        const std::vector<std::string> residents = StateValues(run.out, "residents");
        ASSERT_EQ(clocks.size(), static_cast<size_t>(kSamples + 1));
        ASSERT_EQ(residents.size(), static_cast<size_t>(kSamples));
        // Per person and need, the sample from which the need has been at
        // or below -80 at every sample since (-1: it is not).
        std::map<std::string, std::vector<int>> lowSince;
        const std::regex person("([0-9]+):([0-9/]+):([0-9]+):(-?[0-9]+):(-?[0-9]+):(-?[0-9]+):(-?[0-9]+)(?::-?[0-9]+){4}");
        for (int i = 0; i < kSamples; ++i) {
            const int now = Minutes(clocks[static_cast<size_t>(i + 1)]);
            std::istringstream words(residents[static_cast<size_t>(i)]);
            for (std::string w; words >> w;) {
                std::smatch m;
                ASSERT_TRUE(std::regex_match(w, m, person)) << w;
                std::vector<int>& since = lowSince.try_emplace(m[1], 4, -1).first->second;
                for (size_t n = 0; n < 4; ++n) {
                    if (std::stoi(m[4 + n]) > -80) {
                        since[n] = -1;
                        continue;
                    }
                    if (since[n] < 0) since[n] = now;
                    EXPECT_LE(now - since[n], kLongestLowNeed)
                        << "lot " << lot << ": person " << m[1] << "'s need " << n << " low since minute " << since[n];
                }
                if (i + 1 < kSamples) continue;
                // At the end: the most actions in an hour, and those of each
                // whole day (the first is from the lot's opening, the last
                // runs on).
                EXPECT_LE(std::stoi(m[3]), kMostAnHour) << "lot " << lot << ": person " << m[1];
                std::vector<int> days;
                std::istringstream counts(m[2]);
                for (std::string c; std::getline(counts, c, '/');) days.push_back(std::stoi(c));
                ASSERT_GE(days.size(), 4u) << w;
                for (size_t d = 1; d + 1 < days.size(); ++d)
                    EXPECT_GE(days[d], kLeastADay) << "lot " << lot << ": person " << m[1] << " on day " << d;
            }
        }
        ASSERT_FALSE(lowSince.empty()) << "lot " << lot << ": nobody lives there\n" << run.out;
    }
}

TEST_F(TovaWork, BillsComeToTheMailboxAndArePaidFromTheFunds) {
    // Lot 5's mailbox stands on tile (7, 15); the first bills come on the
    // morning after the first day.
    const std::string script =
        "press face0\nrun day\nrun day\nprint bills\nprint funds\ntileclick 7 15\nticks 5\nprint pie\n"
        "press pie0\nticks 2\nrun 3000\nprint bills\nprint funds\nprint budget\n";
    const ProgramRun run = PlayScript(script, {"-house:5"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> bills = StateValues(run.out, "bills");
    const std::vector<std::string> funds = StateValues(run.out, "funds");
    ASSERT_EQ(bills.size(), 2u) << run.out;
    ASSERT_EQ(funds.size(), 2u) << run.out;
    const long long owed = std::stoll(bills[0]);
    EXPECT_GT(owed, 0) << run.out;
    EXPECT_EQ(StateValues(run.out, "pie"), std::vector<std::string>{"\"Pay bills\""});
    EXPECT_EQ(bills[1], "0");
    EXPECT_EQ(Money(funds[0]) - Money(funds[1]), owed);
    // The budget in the dialog's order (jobs, sales, food, bills paid, ...;
    // money in positive): today's bills paid hold what was paid, and the
    // days before hold the pay from work under jobs.
    const std::vector<std::string> budget = StateValues(run.out, "budget");
    ASSERT_EQ(budget.size(), 1u);
    std::istringstream amounts(budget[0]);
    long long today[8] = {}, before[8] = {};
    std::string slash;
    for (long long& v : today) amounts >> v;
    amounts >> slash;
    for (long long& v : before) amounts >> v;
    ASSERT_EQ(slash, "/") << budget[0];
    EXPECT_EQ(today[3], -owed) << budget[0];
    EXPECT_GT(today[0] + before[0], 0) << "the wages under jobs: " << budget[0];
    EXPECT_EQ(before[3], 0) << "nothing paid as bills before: " << budget[0];
}

}  // namespace
