// The game's family screens played by a script: a family of two made in the
// family bin through create-a-family and create-a-character, then moved
// onto a lot. Each run works on its own copy of the starter data, as the
// screens save the neighbourhood.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "gamedata/Neighbor.h"
#include "gamedata/UIStrings.h"
#include "gamedata/ZodiacSigns.h"
#include "platform/PngFile.h"
#include "support/CopyDataRoot.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/TovaScriptTest.h"

namespace {

namespace fs = std::filesystem;

class TovaFamilyScreens : public tova_test::TovaScriptTest {
protected:
    tova_test::ProgramRun Run(const std::string& script) { return PlayScript(script); }
    static bool Has(const std::string& out, const std::string& line) { return out.find(line + "\n") != std::string::npos; }
    // A line of `print persons`: its index, name and family, then the age
    // and personality the person's data holds.
    static bool HasPerson(const std::string& out, const std::string& start) {
        return out.find(start + " age ") != std::string::npos;
    }
};

struct NewMember {
    std::string name;
    std::string steps;  // what create-a-character is given before its Done
};

// Create-a-family opened from the bin: the family named, each member made in
// create-a-character, then the family's own Done.
std::string NewFamilyScript(const std::string& family, const std::vector<NewMember>& members) {
    std::string script = "press toolbin\nticks 5\npress new-family\nticks 5\nchar " + family + "\nticks 5\n";
    for (const NewMember& m : members)
        script += "press new-member\nticks 5\nchar " + m.name + "\nticks 5\n" + m.steps + "press done\nticks 5\n";
    return script + "press done\nticks 5\n";
}

const std::string kMakeTheBakers = NewFamilyScript("Baker", {{"Ann", ""}, {"Bob", ""}}) + "print families\nprint persons\n";

TEST_F(TovaFamilyScreens, AFamilyOfTwoIsMadeAndMovesOntoALot) {
    const tova_test::ProgramRun run = Run(std::string(kMakeTheBakers) +
                                          "press bin1\nticks 5\npress move-in\nticks 10\nprint nhood\n"
                                          "press lot2\nticks 200\nprint lot\nprint family\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string& out = run.out;
    const size_t at = out.find("\"Baker\" lot 0 members 2\n");
    ASSERT_NE(at, std::string::npos) << out;
    const size_t start = out.rfind("family ", at);
    const std::string number = out.substr(start + 7, at - 1 - (start + 7));
    // After the template, the nine starter people and the tutorial's two.
    EXPECT_TRUE(HasPerson(out, "person 12 \"Ann\" family " + number)) << out;
    EXPECT_TRUE(HasPerson(out, "person 13 \"Bob\" family " + number)) << out;
    EXPECT_TRUE(Has(out, "state nhood mode 1")) << "the chosen family waits for a lot\n" << out;
    EXPECT_TRUE(Has(out, "state lot 2")) << out;
    EXPECT_TRUE(Has(out, "family " + number + " \"Baker\" lot 2 members 2")) << out;
}

// A child made in create-a-character moves in with its family and lives on
// the lot as a child: chosen there, it plays the children's skills, while
// its grown-up mother plays the grown-ups'.
TEST_F(TovaFamilyScreens, AChildIsMadeAndMovesInWithItsFamily) {
    const tova_test::ProgramRun run = Run(
        NewFamilyScript("Baker", {{"Ann", "press age0\nticks 5\n"}, {"Tim", "press age1\nticks 5\n"}}) +
        "press bin1\nticks 5\npress move-in\nticks 10\npress lot4\nticks 100\n"
        "print family\npress face0\nticks 5\nprint person\nprint skill\npress face1\nticks 5\nprint person\n"
        "print skill\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "family 5 \"Baker\" lot 4 members 2")) << run.out;
    const std::regex mother("state person 12\nstate skill a2o-[a-z0-9]+\n"), child("state person 13\nstate skill c2o-[a-z0-9]+\n");
    EXPECT_TRUE(std::regex_search(run.out, mother)) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, child)) << run.out;
    // The saved neighbourhood keeps the child's age.
    const fs::path pages = DataRootInUse() / "pages";
    const tova_test::ProgramRun web = tova_test::RunProgram(
        "webexport", {"--data", DataRootInUse().string(), "--family", "5", "--out", pages.string()});
    ASSERT_EQ(web.code, 0) << web.out << web.err;
    EXPECT_NE(tova_test::ReadBytes(pages / "Baker" / "familymember1.html").find(", Adult</td>"), std::string::npos);
    EXPECT_NE(tova_test::ReadBytes(pages / "Baker" / "familymember2.html").find(", Child</td>"), std::string::npos);
}

// Create-a-character stands the new member on the neighbourhood's lot while
// it is designed, through an age change too, and takes it away at the end.
TEST_F(TovaFamilyScreens, TheDesignedPersonStandsOnTheLotWhileTheDialogIsOpen) {
    const tova_test::ProgramRun run = Run(
        "print objects\npress toolbin\nticks 5\npress new-family\nticks 5\nchar Eve\nticks 5\n"
        "press new-member\nticks 5\nprint objects\npress age1\nticks 5\nprint objects\n"
        "press cancel\nticks 20\nprint objects\n");
    ASSERT_EQ(run.code, 0) << run.err;
    std::string lines;
    for (size_t at = run.out.find("state objects "); at != std::string::npos; at = run.out.find("state objects ", at + 1))
        lines += run.out.substr(at, run.out.find('\n', at) + 1 - at);
    EXPECT_EQ(lines, "state objects 0\nstate objects 1\nstate objects 1\nstate objects 0\n") << run.out;
}

// Done in create-a-character saves the looks and makes the portraits in
// the new character's file, which the catalogue holds open: the file stays
// whole, with its new faces.
TEST_F(TovaFamilyScreens, TheNewCharactersFileKeepsItsPortraitsWhole) {
    std::set<fs::path> before;
    for (const auto& e : fs::directory_iterator(DataRootInUse() / "UserData" / "Characters")) before.insert(e.path());
    const tova_test::ProgramRun run = Run(std::string(kMakeTheBakers));
    ASSERT_EQ(run.code, 0) << run.err;
    int made = 0;
    for (const auto& e : fs::directory_iterator(DataRootInUse() / "UserData" / "Characters")) {
        if (before.count(e.path())) continue;
        ++made;
        const tova_test::ProgramRun dump = tova_test::RunProgram("iffdump", {e.path().string()});
        EXPECT_EQ(dump.code, 0) << dump.out << dump.err;
        EXPECT_NE(dump.out.find("'BMP_'   2002"), std::string::npos) << dump.out;
    }
    EXPECT_EQ(made, 2);
}

// Each new person's thumbnail and web picture are drawn from its own head:
// neither is the template's, and a second person with another skin gets
// other pictures again.
TEST_F(TovaFamilyScreens, NewPeopleGetThumbnailsAndWebPicturesOfTheirOwnFaces) {
    const tova_test::ProgramRun run =
        Run(NewFamilyScript("Baker", {{"Ann", ""}, {"Bob", "press skin2\nticks 5\n"}}) + "print persons\n");
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_TRUE(HasPerson(run.out, "person 13 \"Bob\" family 5")) << run.out;
    auto portrait = [this](int person, int kind) {
        const fs::path out = DataRootInUse() / ("portrait" + std::to_string(person) + "_" + std::to_string(kind) + ".png");
        const tova_test::ProgramRun tool = tova_test::RunProgram(
            "famtool", {"--data", DataRootInUse().string(), "portrait", std::to_string(person), std::to_string(kind),
                        out.string()});
        EXPECT_EQ(tool.code, 0) << tool.out << tool.err;
        return tova_test::ReadBytes(out);
    };
    for (const int kind : {2004, 2007}) {
        SCOPED_TRACE(kind);
        const std::string templ = portrait(0, kind), ann = portrait(12, kind), bob = portrait(13, kind);
        ASSERT_FALSE(templ.empty());
        ASSERT_FALSE(ann.empty());
        ASSERT_FALSE(bob.empty());
        EXPECT_NE(ann, templ);
        EXPECT_NE(bob, templ);
        EXPECT_NE(ann, bob);
    }
    // The head fills its face cell as the template's painted face does: the
    // hair just below the top, the head over half the cell's width.
    ASSERT_FALSE(portrait(12, 2002).empty());
    const std::optional<platform::Image> strip =
        platform::ReadPngFile((DataRootInUse() / "portrait12_2002.png").string());
    ASSERT_TRUE(strip.has_value());
    const uint8_t* background = strip->At(0, 0);
    int left = 35, right = -1, top = strip->height;
    for (int y = 0; y < strip->height; ++y)
        for (int x = 0; x < 35; ++x)
            if (!std::equal(background, background + 3, strip->At(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
            }
    EXPECT_GE(right - left + 1, 18) << "the head's width in its 35-pixel cell";
    EXPECT_GE(top, 1) << "the hair stays inside the cell";
    EXPECT_LE(top, 8) << "the head sits at the top, not low in the cell";
    // The speech pictures are the speech balloons with the face in their
    // top-left corner: the balloon's white shows right of the face.
    for (const int kind : {2005, 2006}) {
        SCOPED_TRACE(kind);
        ASSERT_FALSE(portrait(10, kind).empty());
        const std::optional<platform::Image> speech = platform::ReadPngFile(
            (DataRootInUse() / ("portrait10_" + std::to_string(kind) + ".png")).string());
        ASSERT_TRUE(speech.has_value());
        EXPECT_EQ(speech->width, 74);
        EXPECT_EQ(speech->height, 37);
        const uint8_t* sky = speech->At(0, speech->height - 1);
        const int face = kind == 2005 ? 16 : 32;
        EXPECT_FALSE(std::equal(sky, sky + 3, speech->At(60, 18))) << "the balloon";
        EXPECT_TRUE(std::equal(sky, sky + 3, speech->At(face + 1, 1))) << "sky between the face and the balloon";
        EXPECT_FALSE(std::equal(sky, sky + 3, speech->At(face / 2, face / 2))) << "the face";
    }
}

// The choices of create-a-character outlive the game: a woman with the
// personality 4/10/3/4/3 is made, the family saved, and a second program
// reading the saved neighbourhood (webexport) finds her sex, age, traits and
// the sign those traits give.
TEST_F(TovaFamilyScreens, ANewPersonsTraitsSexAgeAndSignAreSavedAndReadBack) {
    // Each widget's bar starts at x 228, one row every 32 pixels from y 131;
    // a click right of the filled bar adds a point.
    const int traits[5] = {4, 10, 3, 4, 3};
    std::string choices = "press sex1\nticks 5\npress age0\nticks 5\n";
    for (int w = 0; w < 5; ++w)
        for (int n = 0; n < traits[w]; ++n) choices += "click 286 " + std::to_string(140 + 32 * w) + "\nticks 2\n";
    const tova_test::ProgramRun run = Run(NewFamilyScript("Baker", {{"Ann", choices}}) + "print families\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const size_t at = run.out.find("\"Baker\" lot 0 members 1\n");
    ASSERT_NE(at, std::string::npos) << run.out;
    const size_t start = run.out.rfind("family ", at);
    const std::string number = run.out.substr(start + 7, at - 1 - (start + 7));

    const fs::path pages = DataRootInUse() / "pages";
    const tova_test::ProgramRun web = tova_test::RunProgram(
        "webexport", {"--data", DataRootInUse().string(), "--family", number, "--out", pages.string()});
    ASSERT_EQ(web.code, 0) << web.out << web.err;
    const std::string page = tova_test::ReadBytes(pages / "Baker" / "familymember1.html");
    EXPECT_NE(page.find("<td>Female, Adult</td>"), std::string::npos) << page;
    const char* names[5] = {"Neat", "Outgoing", "Active", "Playful", "Nice"};
    const int fields[5] = {7, 6, 3, 5, 2};
    int16_t data[tova::kPersonDataCount] = {};
    for (int w = 0; w < 5; ++w) {
        EXPECT_NE(page.find(std::string("<tr><th>") + names[w] + "</th><td>" + std::to_string(traits[w]) + "</td></tr>"),
                  std::string::npos)
            << names[w] << "\n" << page;
        data[fields[w]] = static_cast<int16_t>(traits[w] * 100);
    }
    tova::SetUIDirectory((DataRootInUse() / "GameData").string());
    const std::string sign = tova::GetZodiacName(tova::GetZodiacSign(data)).c_str();
    ASSERT_FALSE(sign.empty());
    EXPECT_NE(page.find("<tr><th>Sign</th><td>" + sign + "</td></tr>"), std::string::npos) << page;
}

// The eviction question gives the family's worth as money, and a "no" leaves
// the family where it lives.
TEST_F(TovaFamilyScreens, TheEvictionQuestionShowsTheWorthAsMoney) {
    const tova_test::ProgramRun run = Run("press toolbulldoze\nticks 3\nanswer 5\npress lot1\nticks 10\nprint families\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(std::regex_search(run.out, std::regex("box \"Evict the Smith family \\(worth \\$[1-9][0-9]{0,2}(,[0-9]{3})*\\) "
                                                      "from this lot\\?\"")))
        << run.out;
    EXPECT_TRUE(Has(run.out, "family 2 \"Smith\" lot 1 members 2")) << run.out;
}

TEST_F(TovaFamilyScreens, CancellingCreateAFamilyLeavesNoPersonBehind) {
    const tova_test::ProgramRun run = Run(
        "press toolbin\nticks 5\npress new-family\nticks 5\nchar Cole\nticks 5\n"
        "press new-member\nticks 5\nchar Dee\nticks 5\npress done\nticks 5\n"
        "press cancel\nticks 5\npress cancel\nticks 5\nprint families\nprint persons\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.find("Cole"), std::string::npos) << run.out;
    EXPECT_TRUE(HasPerson(run.out, "person 11 \"Owen\" family 0")) << "the last starter person\n" << run.out;
    EXPECT_EQ(run.out.find("person 12 "), std::string::npos) << "the member made was deleted again\n" << run.out;
}

}  // namespace
