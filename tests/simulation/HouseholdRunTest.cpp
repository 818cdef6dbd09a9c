// A household on the starter content: a family made with ngh and moved
// onto the fixture's lot 5 (support/FixtureLots.h) runs in simrun --family with its own funds, as the game
// enters its lot; its people print their motives every hour and the actions they
// start; --quiet drops those lines; a run saved with its people continues
// from --load alone, to the same end wherever the save fell; and
// lotobjects reads the saved lot, people included.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "StarterContent.h"
#include "resfile/IFFResFile2.h"
#include "resfile/MemHandle.h"
#include "resfile/TypeCode.h"
#include "support/CompileContent.h"
#include "support/FixtureLots.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

using tova_test::ProgramRun;
using tova_test::FirstLine;
using tova_test::RunProgram;

// The lines of `out` that match `line` whole.
int CountLines(const std::string& out, const std::regex& line) {
  int n = 0;
  for (size_t at = 0; at < out.size();) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    if (std::regex_match(out.begin() + static_cast<std::ptrdiff_t>(at), out.begin() + static_cast<std::ptrdiff_t>(end), line)) ++n;
    at = end + 1;
  }
  return n;
}

class HouseholdRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(tova_test::CompileStarterContent(root()));
    const std::string houses = std::string(TOVA_SOURCE_DIR) + "/content/UserData/Houses/";
    const ProgramRun built = tova_test::CompileContent({"--out", root(), tova_test::FixtureLotSource(5), houses + "House02.lot"});
    ASSERT_EQ(built.code, 0) << built.err;
    // The family as a player makes it: two new characters, both added, moved in.
    const std::vector<std::vector<std::string>> steps = {{"new-family", "Lark"}, {"new-character"},
                                                         {"new-character"},      {"add", "2", "1"},
                                                         {"add", "3", "1"},      {"move-in", "1", "5"}};
    for (const auto& step : steps) {
      std::vector<std::string> args = {"--data", root()};
      args.insert(args.end(), step.begin(), step.end());
      const ProgramRun run = RunProgram("ngh", args);
      ASSERT_EQ(run.code, 0) << step[0] << ": " << run.out << run.err;
    }
  }
  std::string root() const { return (dir / "data").string(); }
  ProgramRun Simrun(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--data", root()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram("simrun", args);
  }
  tova_test::ScratchDir dir;
};

TEST_F(HouseholdRun, TheFamilyRunsOnItsLotWithItsOwnFunds) {
  const ProgramRun run = Simrun({"--family", "1", "--ticks", "3700"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::smatch m;
  const std::string before = FirstLine(run.out, "before ");
  ASSERT_TRUE(std::regex_match(before, m, std::regex("before 1997-06-15 07:00:00 tick 0 funds ([0-9]+)"))) << before;
  // The family lives on the lot already: entering it, as the game does from
  // the neighbourhood, charges nothing; its funds are those the
  // neighbourhood keeps for it (the new family's money).
  EXPECT_EQ(std::stoi(m[1]), 20000);
  const ProgramRun again = Simrun({"--family", "1", "--ticks", "0"});
  EXPECT_EQ(FirstLine(again.out, "before "), before) << "a second run charges nothing either";
  EXPECT_EQ(run.out.find("error "), std::string::npos) << run.out;
  // Two game hours began: two lines for each of the two people.
  const std::regex motives(
      "motives [0-9]+ hunger -?[0-9]+ comfort -?[0-9]+ hygiene -?[0-9]+ bladder -?[0-9]+ energy -?[0-9]+ fun "
      "-?[0-9]+ social -?[0-9]+");
  EXPECT_EQ(CountLines(run.out, motives), 4) << run.out;
  // They chose what to do on their own.
  EXPECT_GE(CountLines(run.out, std::regex("action [0-9]+ [^\"]+ \"[^\"]+\"")), 2) << run.out;

  // The lot's objects (the lot controller, two doors of two parts, two beds
  // of two halves, six more pieces of furniture, the sofa as its two seats,
  // the mailbox) and the two members, placed at the lot's entry.
  const ProgramRun first = Simrun({"--family", "1", "--ticks", "0"});
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(FirstLine(first.out, "objects "), "objects 20");

  const ProgramRun quiet = Simrun({"--family", "1", "--ticks", "3700", "--quiet"});
  ASSERT_EQ(quiet.code, 0) << quiet.err;
  EXPECT_EQ(quiet.out.find("motives "), std::string::npos);
  EXPECT_EQ(quiet.out.find("action "), std::string::npos);
  EXPECT_EQ(FirstLine(quiet.out, "hash "), FirstLine(run.out, "hash "));
}

TEST_F(HouseholdRun, ASavedRunWithItsPeopleContinuesFromTheFileAlone) {
  const std::string saved = (dir / "day.iff").string();
  const ProgramRun first = Simrun({"--family", "1", "--ticks", "200", "--save", saved, "--quiet"});
  ASSERT_EQ(first.code, 0) << first.err;
  const ProgramRun next = Simrun({"--load", saved, "--ticks", "300", "--quiet"});
  ASSERT_EQ(next.code, 0) << next.err;
  // The residents' own definitions come with the neighbourhood: their trees
  // go on where they stopped.
  EXPECT_EQ(next.out.find("error "), std::string::npos) << next.out;
  // The clock and the money go on from where the first run stopped.
  const std::string after = FirstLine(first.out, "after ");
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(FirstLine(next.out, "before "), "before" + after.substr(5));
  EXPECT_NE(after.find(" tick 200 "), std::string::npos) << after;
  EXPECT_EQ(FirstLine(next.out, "objects "), FirstLine(first.out, "objects "));

  // The two people are objects of the saved lot like any other, made from
  // their own characters (named as the neighbourhood lists them), not
  // stood in for by the template.
  const ProgramRun listed = RunProgram("lotobjects", {"--data", root(), "--load", saved});
  ASSERT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(FirstLine(listed.out, "objects "), FirstLine(first.out, "objects "));
  const ProgramRun neighbors = RunProgram("ngh", {"--data", root(), "list"});
  ASSERT_EQ(neighbors.code, 0) << neighbors.err;
  const std::regex member("neighbor [0-9]+ (\"[^\"]+\") family 1");
  int members = 0;
  for (auto it = std::sregex_iterator(neighbors.out.begin(), neighbors.out.end(), member); it != std::sregex_iterator();
       ++it) {
    ++members;
    const std::string name = (*it)[1];
    EXPECT_EQ(CountLines(listed.out, std::regex("object (19|20) " + name + " \\([0-9]+,[0-9]+\\) L1 dir [0-9] in 0/-1")), 1)
        << name << "\n" << listed.out;
  }
  EXPECT_EQ(members, 2) << neighbors.out;
}

// A whole day (07:00 to 07:00 the next morning, the night included): the family
// looks after itself. Hunger, energy, bladder and hygiene never stay at or
// below -80 for more than four game hours in a row, every piece of
// furniture is used, and they talk (to each other or on the telephone).
TEST_F(HouseholdRun, TheFamilyLooksAfterItselfThroughTheDay) {
  const ProgramRun run = Simrun({"--family", "1", "--ticks", "43200"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out.find("error "), std::string::npos) << run.out;
  EXPECT_EQ(FirstLine(run.out, "objects "), "objects 20") << "no step-aside marker is left behind";
  const std::regex motives(
      "motives ([0-9]+) hunger (-?[0-9]+) comfort -?[0-9]+ hygiene (-?[0-9]+) bladder (-?[0-9]+) energy (-?[0-9]+) "
      "fun -?[0-9]+ social -?[0-9]+");
  std::map<std::string, std::array<int, 4>> lowHours;
  int lines = 0;
  for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), motives); it != std::sregex_iterator(); ++it) {
    ++lines;
    const std::smatch& m = *it;
    std::array<int, 4>& low = lowHours[m[1]];
    for (size_t k = 0; k < 4; ++k) {
      low[k] = std::stoi(m[k + 2]) <= -80 ? low[k] + 1 : 0;
      EXPECT_LE(low[k], 4) << "person " << m[1] << " motive " << k << " low since " << low[k] << " hours\n" << run.out;
    }
  }
  EXPECT_EQ(lines, 2 * 24);
  for (const char* object : {"Single Bed - head", "Fridge", "Toilet", "Shower", "Sofa - (left|right)", "Television",
                             "Bookcase", "Telephone"}) {
    EXPECT_GE(CountLines(run.out, std::regex(std::string("action [0-9]+ ") + object + " \"[^\"]+\"")), 1)
        << object << "\n" << run.out;
  }
  EXPECT_GE(CountLines(run.out, std::regex("action [0-9]+ (User[0-9]+ \"Talk\"|Telephone \"Call a friend\")")), 1)
      << run.out;
}

// A day broken by a save and a load anywhere ends as the day run through:
// the family's, and lot 2's whose greeter asks questions that are answered
// (ticks 2 and 3 fall between an answer and the tree reading it). The day is
// saved and loaded again at every split in turn, each piece starting from
// the last one's save, so it is played twice rather than once for each
// split; each piece starts at the clock the last one ended at.
TEST_F(HouseholdRun, ADaySplitAnywhereEndsAsTheUnbrokenDay) {
  constexpr int kDay = 43200;
  struct Case {
    const char* name;
    std::vector<std::string> lot;   // what the first run loads
    std::vector<std::string> more;  // options of every run
  };
  const Case cases[] = {
      {"family", {"--family", "1"}, {}},
      {"lot 2 answered", {"--lot", "2"}, {"--answer", "1"}},
  };
  const std::vector<int> splits = {1, 2, 3, 100, 5000, kDay - 1};
  for (const Case& c : cases) {
    auto run = [&](std::vector<std::string> args, int ticks) {
      args.insert(args.end(), c.more.begin(), c.more.end());
      args.insert(args.end(), {"--ticks", std::to_string(ticks), "--quiet"});
      return Simrun(args);
    };
    const ProgramRun whole = run(c.lot, kDay);
    ASSERT_EQ(whole.code, 0) << c.name << ": " << whole.err;
    const std::string hash = FirstLine(whole.out, "hash ");
    ASSERT_FALSE(hash.empty()) << whole.out;
    std::vector<std::string> start = c.lot;
    int at = 0;
    ProgramRun last;
    for (const int split : splits) {
      const std::string saved = (dir / ("split" + std::to_string(split) + ".iff")).string();
      std::vector<std::string> args = start;
      args.insert(args.end(), {"--save", saved});
      const ProgramRun piece = run(args, split - at);
      ASSERT_EQ(piece.code, 0) << c.name << " " << at << " to " << split << ": " << piece.err;
      if (at > 0) EXPECT_EQ(FirstLine(piece.out, "before "), "before" + FirstLine(last.out, "after ").substr(5));
      EXPECT_EQ(piece.out.find("error "), std::string::npos) << piece.out;
      last = piece;
      start = {"--load", saved};
      at = split;
    }
    const ProgramRun end = run(start, kDay - at);
    ASSERT_EQ(end.code, 0) << c.name << ": " << end.err;
    EXPECT_EQ(FirstLine(end.out, "before "), "before" + FirstLine(last.out, "after ").substr(5));
    EXPECT_EQ(FirstLine(end.out, "hash "), hash) << c.name << " split at ticks 1, 2, 3, 100, 5000 and " << kDay - 1;
    EXPECT_EQ(end.out.find("error "), std::string::npos) << end.out;
  }
}

// A saved lot with people that was damaged is refused with a message:
// the file cut short, the object record (the people's with it) cut, the
// run state cut or naming an object the record did not make.
TEST_F(HouseholdRun, DamagedSavesWithPeopleAreRefused) {
  const std::string saved = (dir / "good.iff").string();
  const ProgramRun first = Simrun({"--family", "1", "--ticks", "400", "--save", saved, "--quiet"});
  ASSERT_EQ(first.code, 0) << first.err;
  const std::string bytes = tova_test::ReadBytes(saved);
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> damage;
  };
  // Rewrites one resource of the file with the change applied to its bytes.
  auto changeResource = [](ResType type, const std::function<void(MemHandle)>& change) {
    return [type, change](const std::string& path) {
      IFFResFile2 file;
      ASSERT_EQ(file.Open(path), 0);
      MemHandle h = file.GetResource(type, 1, nullptr);
      ASSERT_NE(h, nullptr) << type;
      change(h);
      ASSERT_EQ(file.WriteResource(h), 0);
      file.ReleaseResource(h);
      ASSERT_EQ(file.Close(), 0);
    };
  };
  auto cutHalf = [](MemHandle h) { ASSERT_EQ(SetMemHandleSize(h, GetMemHandleSize(h) / 2), 0); };
  const Case cases[] = {
      {"the file cut short",
       [&](const std::string& path) { tova_test::WriteBytes(path, bytes.substr(0, bytes.size() * 2 / 3)); }},
      {"the object record cut", changeResource(TypeCode("ObjM"), cutHalf)},
      {"the run state cut", changeResource(TypeCode("XRun"), cutHalf)},
      {"the run state of an object not made",
       changeResource(TypeCode("XRun"),
                      [](MemHandle h) {
                        // After the record's header, the serial and the count: the first id.
                        ASSERT_GT(GetMemHandleSize(h), 22);
                        GetMemHandleData(h)[20] = 0x7F;
                      })},
  };
  // Cut anywhere from the run state's chunk header to the map behind it:
  // the file lost its map with its run state and is no older file.
  const size_t runState = bytes.find("XRun");
  const size_t map = bytes.find("rsmp", runState);
  ASSERT_NE(runState, std::string::npos);
  ASSERT_NE(map, std::string::npos);
  std::vector<Case> all(std::begin(cases), std::end(cases));
  for (const size_t cut : {runState, runState + 8, (runState + map) / 2, map - 1}) {
    all.push_back({"the file cut in its run state",
                   [&bytes, cut](const std::string& path) { tova_test::WriteBytes(path, bytes.substr(0, cut)); }});
  }
  for (const Case& c : all) {
    const std::string damaged = (dir / "damaged.iff").string();
    tova_test::WriteBytes(damaged, bytes);
    ASSERT_NO_FATAL_FAILURE(c.damage(damaged)) << c.name;
    const ProgramRun run = Simrun({"--load", damaged, "--ticks", "10", "--quiet"});
    EXPECT_EQ(run.code, 1) << c.name << ": " << run.out;
    EXPECT_NE(run.err.find("holds no lot that loads"), std::string::npos) << c.name << ": " << run.err;
    EXPECT_EQ(run.out.find("hash "), std::string::npos) << c.name;
  }
}

// A lot source's person line makes a new character of the neighbourhood,
// copied from the template and named, standing where the line says; the
// lot runs with it.
TEST_F(HouseholdRun, ALotSourcePlacesNewCharacters) {
  struct Case {
    const char* statement;
    const char* error;  // null: compiles
  };
  const Case cases[] = {
      {"person 0x7FD96B54 5 5 \"Ada Quill\"\nperson 0x7FD96B54 7 5 1 \"Bo Quill\"", nullptr},
      {"person 0x4C3A1071 5 5 \"Ada Quill\"", "copied from the template person"},
      {"person 0x7FD96B54 5 5 Ada", "ends with its name in quotes"},
      {"person 0x7FD96B54 5 5 \"\"", "1 to 63 characters"},
      {"person 0x7FD96B54 70 5 \"Ada Quill\"", "on a tile of the lot"},
      {"person 0x7FD96B54 5 5 3 \"Ada Quill\"", "on level 1 or 2"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path source = dir / "People.lot";
    tova_test::WriteBytes(source, std::string("lot UserData/Houses/House06.iff\nsize 16\nground 10\nmargin 1\n") +
                                      c.statement + "\n");
    const ProgramRun built = tova_test::CompileContent({"--out", root(), source.string()});
    if (c.error != nullptr) {
      EXPECT_NE(built.code, 0) << c.statement;
      EXPECT_NE(built.err.find(c.error), std::string::npos) << c.statement << ": " << built.err;
      continue;
    }
    ASSERT_EQ(built.code, 0) << built.err;
    const ProgramRun listed = RunProgram("ngh", {"--data", root(), "list"});
    EXPECT_EQ(CountLines(listed.out, std::regex("neighbor [0-9]+ \"(Ada|Bo) Quill\" family 0")), 2) << listed.out;
    const ProgramRun run = Simrun({"--lot", "6", "--ticks", "3600"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.find("error "), std::string::npos) << run.out;
    // The lot's controller and the two people, who decay (two game hours
    // began) and act.
    EXPECT_EQ(FirstLine(run.out, "objects "), "objects 3");
    EXPECT_EQ(CountLines(run.out, std::regex("motives [0-9]+ hunger .*")), 4) << run.out;
    EXPECT_GE(CountLines(run.out, std::regex("action [0-9]+ .*")), 1) << run.out;
  }
}

// The template person placed by lotobjects is a person of the lot: saved
// with it, it lives in simrun, decaying and choosing what to do.
TEST_F(HouseholdRun, ATemplatePersonPlacedByLotobjectsLives) {
  const std::string saved = (dir / "placed.iff").string();
  const ProgramRun placed = RunProgram(
      "lotobjects", {"--data", root(), "--load", root() + "/UserData/Houses/House05.iff", "--place", "0x7FD96B54",
                     "16", "14", "--save", saved});
  ASSERT_EQ(placed.code, 0) << placed.err;
  ASSERT_NE(placed.out.find("place 0x7FD96B54 (16,14) L1 -> id "), std::string::npos) << placed.out;
  EXPECT_EQ(CountLines(placed.out, std::regex("object [0-9]+ \"Template Person\" \\(16,14\\) L1 dir 0 in 0/-1")), 1)
      << placed.out;
  const ProgramRun run = Simrun({"--load", saved, "--ticks", "3600"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out.find("error "), std::string::npos) << run.out;
  EXPECT_EQ(CountLines(run.out, std::regex("motives [0-9]+ hunger .*")), 2) << run.out;
  EXPECT_GE(CountLines(run.out, std::regex("action [0-9]+ .*")), 1) << run.out;
}

TEST_F(HouseholdRun, BadFamiliesAndOptionsAreRefused) {
  const ProgramRun none = Simrun({"--family", "7", "--ticks", "1"});
  EXPECT_EQ(none.code, 1);
  EXPECT_NE(none.err.find("no family 7"), std::string::npos) << none.err;
  // A family and a lot number at once name two lots.
  EXPECT_EQ(Simrun({"--family", "1", "--lot", "5", "--ticks", "1"}).code, 2);
  EXPECT_EQ(Simrun({"--ticks", "1"}).code, 2);
}

}  // namespace
