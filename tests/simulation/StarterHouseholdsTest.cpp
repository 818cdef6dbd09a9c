// Every family of the starter neighbourhood that lives on a lot, run by
// simrun on a copy of the build's data root: a day broken anywhere by a
// save and a load ends as the day run through, and over three days the
// residents talk to each other when lonely and never thrash.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/CopyDataRoot.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

using tova_test::ProgramRun;
using tova_test::FirstLine;
using tova_test::RunProgram;

class StarterHouseholds : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tova_test::CopyDataRoot(tova_test::StarterDataRoot(), root()));
    const ProgramRun listed = RunProgram("famtool", {"--data", root(), "list"});
    ASSERT_EQ(listed.code, 0) << listed.err;
    const std::regex family("family ([0-9]+) \"([^\"]*)\" lot ([0-9]+) ");
    for (auto it = std::sregex_iterator(listed.out.begin(), listed.out.end(), family); it != std::sregex_iterator();
         ++it) {
      if (std::stoi((*it)[3]) > 0) families.emplace_back((*it)[1], (*it)[2]);
    }
    ASSERT_GE(families.size(), 2u) << listed.out;
  }
  std::string root() const { return (dir / "data").string(); }
  ProgramRun Simrun(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--data", root()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram("simrun", args);
  }
  tova_test::ScratchDir dir;
  std::vector<std::pair<std::string, std::string>> families;  // number, name
};

TEST_F(StarterHouseholds, ADaySplitAnywhereEndsAsTheUnbrokenDay) {
  constexpr int kDay = 43200;
  for (const auto& [family, name] : families) {
    const ProgramRun whole = Simrun({"--family", family, "--ticks", std::to_string(kDay), "--quiet"});
    ASSERT_EQ(whole.code, 0) << name << ": " << whole.err;
    const std::string hash = FirstLine(whole.out, "hash ");
    ASSERT_FALSE(hash.empty()) << whole.out;
    for (const int split : {1, 2, 3, 100, 5000, kDay - 1}) {
      const std::string saved = (dir / ("split" + family + "_" + std::to_string(split) + ".iff")).string();
      const ProgramRun before =
          Simrun({"--family", family, "--ticks", std::to_string(split), "--save", saved, "--quiet"});
      ASSERT_EQ(before.code, 0) << name << " " << split << ": " << before.err;
      const ProgramRun after = Simrun({"--load", saved, "--ticks", std::to_string(kDay - split), "--quiet"});
      ASSERT_EQ(after.code, 0) << name << " " << split << ": " << after.err;
      EXPECT_EQ(FirstLine(after.out, "hash "), hash) << name << " split at tick " << split;
      EXPECT_EQ(after.out.find("error "), std::string::npos) << after.out;
    }
  }
}

// Per person and game hour the actions started; the hours (from the run's
// start) in which a resident started a "Talk" with another.
struct Actions {
  std::map<std::string, std::map<int, int>> perHour;
  std::vector<int> talkHours;
};

Actions ReadActions(const std::string& out) {
  Actions a;
  std::map<std::string, int> hour;  // each person's motives line opens its next hour
  const std::regex motives("motives ([0-9]+) .*");
  const std::regex action("action ([0-9]+) (.*) \"(.*)\"");
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(at, end - at);
    at = end + 1;
    std::smatch m;
    if (std::regex_match(line, m, motives)) {
      ++hour[m[1]];
    } else if (std::regex_match(line, m, action)) {
      ++a.perHour[m[1]][hour[m[1]]];
      if (m[3] == "Talk") a.talkHours.push_back(hour[m[1]]);
    }
  }
  return a;
}

TEST_F(StarterHouseholds, ResidentsTalkWhenLonelyAndNeverThrash) {
  // Three days from 07:00; hour 3 of the second day is 20 hours on.
  constexpr int kThreeDays = 3 * 43200;
  constexpr int kSecondDayHour3 = 17 + 3;
  for (const auto& [family, name] : families) {
    const ProgramRun run = Simrun({"--family", family, "--ticks", std::to_string(kThreeDays)});
    ASSERT_EQ(run.code, 0) << name << ": " << run.err;
    EXPECT_EQ(run.out.find("error "), std::string::npos) << name;
    const Actions a = ReadActions(run.out);
    for (const auto& [person, hours] : a.perHour) {
      for (const auto& [hour, count] : hours) {
        EXPECT_LE(count, 10) << name << ": person " << person << " started " << count << " actions in hour " << hour;
      }
    }
    bool talkedLater = false;
    for (int h : a.talkHours) talkedLater |= h > kSecondDayHour3;
    EXPECT_TRUE(talkedLater) << name << ": no talk after the second day's third hour\n" << run.out.substr(0, 4000);
  }
}

}  // namespace
