// Every family of the starter neighbourhood that lives on a lot, run by
// simrun on a copy of the build's data root: a day broken anywhere by a
// save and a load ends as the day run through, and over three days the
// residents meet their needs, keep busy, talk to each other when lonely and
// never thrash.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
  // The day is saved and loaded again at every split in turn, each piece
  // starting from the last one's save: the state must come through each
  // split whole for the day to end as it does unbroken, and the day is
  // played twice rather than once for each split.
  const std::vector<int> splits = {1, 2, 3, 100, 5000, kDay - 1};
  for (const auto& [family, name] : families) {
    const ProgramRun whole = Simrun({"--family", family, "--ticks", std::to_string(kDay), "--quiet"});
    ASSERT_EQ(whole.code, 0) << name << ": " << whole.err;
    const std::string hash = FirstLine(whole.out, "hash ");
    ASSERT_FALSE(hash.empty()) << whole.out;
    std::vector<std::string> start = {"--family", family};
    int at = 0;
    ProgramRun piece;
    for (const int split : splits) {
      const std::string saved = (dir / ("split" + family + "_" + std::to_string(split) + ".iff")).string();
      std::vector<std::string> args = start;
      args.insert(args.end(), {"--ticks", std::to_string(split - at), "--save", saved, "--quiet"});
      piece = Simrun(args);
      ASSERT_EQ(piece.code, 0) << name << " " << at << " to " << split << ": " << piece.err;
      EXPECT_EQ(piece.out.find("error "), std::string::npos) << piece.out;
      start = {"--load", saved};
      at = split;
    }
    start.insert(start.end(), {"--ticks", std::to_string(kDay - at), "--quiet"});
    piece = Simrun(start);
    ASSERT_EQ(piece.code, 0) << name << ": " << piece.err;
    EXPECT_EQ(FirstLine(piece.out, "hash "), hash) << name << " split at ticks 1, 2, 3, 100, 5000 and " << kDay - 1;
    EXPECT_EQ(piece.out.find("error "), std::string::npos) << piece.out;
  }
}

// What simrun's lines tell of each person, hour by hour from the run's
// start (each person's motives line opens its next hour): the actions it
// started of its own, the step asides others' walks asked of it (also by
// the object of its last own action, where it stood in their way), the
// hours in which it started a "Talk", and its four bodily needs as each
// hour turned.
struct Household {
  std::map<std::string, std::map<int, int>> ownPerHour, asidesPerHour;
  std::map<std::string, std::map<std::pair<int, std::string>, int>> asidesPerHourAndObject;
  std::map<std::string, std::vector<std::array<int, 4>>> needs;  // hunger, energy, bladder, hygiene
  std::vector<int> talkHours;
};

Household ReadHousehold(const std::string& out) {
  Household h;
  std::map<std::string, int> hour;
  std::map<std::string, std::string> lastObject;
  const std::regex motives("motives ([0-9]+) hunger (-?[0-9]+) comfort -?[0-9]+ hygiene (-?[0-9]+) bladder (-?[0-9]+) "
                           "energy (-?[0-9]+) .*");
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
      h.needs[m[1]].push_back({std::stoi(m[2]), std::stoi(m[5]), std::stoi(m[4]), std::stoi(m[3])});
    } else if (std::regex_match(line, m, action)) {
      const bool aside = m[3] == "*!Step aside";
      ++(aside ? h.asidesPerHour : h.ownPerHour)[m[1]][hour[m[1]]];
      if (aside) {
        ++h.asidesPerHourAndObject[m[1]][{hour[m[1]], lastObject[m[1]]}];
      } else {
        lastObject[m[1]] = m[2];
      }
      if (m[3] == "Talk") h.talkHours.push_back(hour[m[1]]);
    }
  }
  return h;
}

// The longest run of hours in which one of the needs was at or below -80
// as the hour turned.
int LongestLowNeed(const std::vector<std::array<int, 4>>& hours) {
  int longest = 0;
  std::array<int, 4> run{};
  for (const std::array<int, 4>& needs : hours) {
    for (size_t n = 0; n < needs.size(); ++n) {
      run[n] = needs[n] <= -80 ? run[n] + 1 : 0;
      longest = std::max(longest, run[n]);
    }
  }
  return longest;
}

TEST_F(StarterHouseholds, ResidentsLiveThreeDaysMeetingTheirNeedsTalkingAndNeverThrashing) {
  // Three days from 07:00; hour 3 of the second day is 20 hours on.
  constexpr int kDays = 3;
  constexpr int kSecondDayHour3 = 17 + 3;
  constexpr int kMostAnHour = 10;
  constexpr int kMostAsidesAnHourByOneObject = 2;
  constexpr int kLeastADay = 15;
  constexpr int kLongestLowNeed = 4;
  for (const auto& [family, name] : families) {
    const ProgramRun run = Simrun({"--family", family, "--ticks", std::to_string(kDays * 43200)});
    ASSERT_EQ(run.code, 0) << name << ": " << run.err;
    EXPECT_EQ(run.out.find("error "), std::string::npos) << name;
    const Household h = ReadHousehold(run.out);
    ASSERT_FALSE(h.needs.empty()) << name << ": nobody lives there\n" << run.out.substr(0, 2000);
    for (const auto& [person, hours] : h.needs) {
      std::array<int, kDays> perDay{};
      const auto own = h.ownPerHour.find(person);
      if (own != h.ownPerHour.end()) {
        for (const auto& [hour, count] : own->second) {
          EXPECT_LE(count, kMostAnHour) << name << ": person " << person << " started " << count << " actions in hour "
                                        << hour;
          if (hour / 24 < kDays) perDay[static_cast<size_t>(hour / 24)] += count;
        }
      }
      for (int day = 0; day < kDays; ++day) {
        EXPECT_GE(perDay[static_cast<size_t>(day)], kLeastADay)
            << name << ": person " << person << " started too few actions on day " << day + 1;
      }
      const auto asides = h.asidesPerHour.find(person);
      if (asides != h.asidesPerHour.end()) {
        for (const auto& [hour, count] : asides->second) {
          EXPECT_LE(count, kMostAnHour) << name << ": person " << person << " stepped aside " << count
                                        << " times in hour " << hour;
        }
      }
      const auto byObject = h.asidesPerHourAndObject.find(person);
      if (byObject != h.asidesPerHourAndObject.end()) {
        for (const auto& [at, count] : byObject->second) {
          EXPECT_LE(count, kMostAsidesAnHourByOneObject)
              << name << ": person " << person << " stepped aside " << count << " times in hour " << at.first
              << " after its last own action at " << at.second;
        }
      }
      EXPECT_LE(LongestLowNeed(hours), kLongestLowNeed)
          << name << ": person " << person << " had a need at or below -80 for too many hours";
    }
    bool talkedLater = false;
    for (int hour : h.talkHours) talkedLater |= hour > kSecondDayHour3;
    EXPECT_TRUE(talkedLater) << name << ": no talk after the second day's third hour\n" << run.out.substr(0, 4000);
  }
}

}  // namespace
