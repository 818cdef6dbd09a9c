#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/PngFile.h"
#include "support/ProgramDataRoot.h"
#include "support/GoldenImage.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/StarterLots.h"

namespace fs = std::filesystem;

namespace {

// famtool on a copy of the built data root, as the game works on its own.
class FamtoolProgram : public tova_test::ProgramDataRootTest {
protected:
    tova_test::ProgramRun Run(std::vector<std::string> args) { return RunOnRoot("famtool", std::move(args)); }
};

size_t CountLines(const std::string& text, const std::string& start) {
    size_t n = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        if (text.compare(at, start.size(), start) == 0) ++n;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return n;
}

TEST_F(FamtoolProgram, ANewFamilyWithANewMemberShowsInTheList) {
    const auto before = Run({"list"});
    ASSERT_EQ(before.code, 0) << before.err;
    const auto family = Run({"new-family", "Baker"});
    ASSERT_EQ(family.code, 0) << family.err;
    ASSERT_EQ(family.out.rfind("family ", 0), 0u);
    const std::string number = family.out.substr(7, family.out.find('\n') - 7);
    const auto person = Run({"new-person"});
    ASSERT_EQ(person.code, 0) << person.err;
    ASSERT_EQ(person.out.rfind("person ", 0), 0u);
    const std::string index = person.out.substr(7, person.out.find('\n') - 7);
    ASSERT_EQ(Run({"add", number, index}).code, 0);
    const auto after = Run({"list"});
    EXPECT_EQ(CountLines(after.out, "family "), CountLines(before.out, "family ") + 1);
    EXPECT_NE(after.out.find("family " + number + " \"Baker\" lot 0 worth "), std::string::npos);
    EXPECT_NE(after.out.find("\"Baker\" lot 0 worth 20000 members 1\n"), std::string::npos) << after.out;
    EXPECT_NE(after.out.find("person " + index + " \""), std::string::npos);
    EXPECT_NE(after.out.find("\" family " + number + "\n"), std::string::npos);
}

TEST_F(FamtoolProgram, OffersEachReadableFamilyFileAndMovesOneIn) {
    const auto family = Run({"new-family", "Baker"});
    ASSERT_EQ(family.code, 0);
    const std::string number = family.out.substr(7, family.out.find('\n') - 7);
    const fs::path exported = fs::path(root) / "UserData" / "Export" / ("Baker_" + number + ".FAM");
    ASSERT_TRUE(fs::exists(exported));
    const fs::path import = fs::path(root) / "UserData" / "Import";
    fs::create_directories(import);
    fs::copy_file(exported, import / "a.FAM");
    tova_test::WriteBytes(import / "b.fam", "not a family file");
    fs::copy_file(exported, import / "C.fam");
    const auto offers = Run({"offers"});
    ASSERT_EQ(offers.code, 0);
    // The starter root's own file from another player, and the two copies;
    // the unreadable file is not offered but said, in the game's words, and
    // left where it is.
    EXPECT_EQ(CountLines(offers.out, "offer "), 3u) << offers.out;
    EXPECT_NE(offers.err.find("famtool: The family file b.fam cannot be read. It is cut short or is no family file. It "
                              "is left where it is.\n"),
              std::string::npos)
        << offers.err;
    EXPECT_TRUE(fs::exists(import / "b.fam"));
    for (const auto& [file, name] : {std::pair{"a.FAM", "Baker"}, std::pair{"C.fam", "Baker"}, std::pair{"Jones.FAM", "Jones"}})
        EXPECT_NE(offers.out.find("offer \"" + (import / file).string() + "\" family \"" + name + "\"\n"), std::string::npos)
            << offers.out;
    const size_t families = CountLines(Run({"list"}).out, "family ");
    const auto moved = Run({"move-in", (import / "a.FAM").string()});
    ASSERT_EQ(moved.code, 0) << moved.out;
    ASSERT_EQ(moved.out.rfind("family ", 0), 0u);
    const std::string made = moved.out.substr(7, moved.out.find('\n') - 7);
    EXPECT_NE(made, number);
    const auto after = Run({"list"});
    EXPECT_EQ(CountLines(after.out, "family "), families + 1);
    EXPECT_NE(after.out.find("family " + made + " \"Baker\" lot 0 worth 20000 members 0\n"), std::string::npos) << after.out;
}

TEST_F(FamtoolProgram, TheStarterNeighbourhoodHasItsFamiliesAndFiles) {
    const auto list = Run({"list"});
    ASSERT_EQ(list.code, 0) << list.err;
    // A family with a lot is worth its funds and its house from the start.
    auto houseValue = [&](int lot) {
        const auto figures = Run({"lot", std::to_string(lot)});
        EXPECT_EQ(figures.code, 0) << figures.err;
        const size_t at = figures.out.find(" value ");
        return at == std::string::npos ? -1L : std::stol(figures.out.substr(at + 7));
    };
    const long smiths = houseValue(1), hollises = houseValue(3);
    EXPECT_GT(smiths, 0);
    EXPECT_GT(hollises, 0);
    EXPECT_NE(list.out.find("\"Smith\" lot 1 worth " + std::to_string(20000 + smiths) + " members 2\n"),
              std::string::npos) << list.out;
    EXPECT_NE(list.out.find("\"Newbie\" lot 0 worth 20000 members 1\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("\"Hollis\" lot 3 worth " + std::to_string(20000 + hollises) + " members 4\n"),
              std::string::npos) << list.out;
    // The people go by the names the neighbourhood's source gives them.
    for (const char* name : {"Colin", "Dora", "Ann", "Bert", "Nora", "Marta", "Leo", "Iris", "Sam"})
        EXPECT_NE(list.out.find(std::string(" \"") + name + "\" family "), std::string::npos) << name << "\n" << list.out;
    EXPECT_EQ(list.out.find("Jones"), std::string::npos);  // only its file is here
    EXPECT_TRUE(fs::exists(fs::path(root) / "UserData" / "Tutorial.FAM"));
    const auto lot = Run({"lot", "1"});
    EXPECT_EQ(lot.out.rfind("lot 1 house 1 family ", 0), 0u) << lot.out;
    // A lot nobody lives on names no family; an empty plot is worth the
    // land price its source gives, as nothing stands on it.
    EXPECT_EQ(Run({"lot", "9"}).out, "lot 9 house 1 family -1 value " + std::to_string(tova_test::StarterLandPrice(9)) + "\n");
    // A lot with a house and furniture is worth more than its land.
    const std::string three = Run({"lot", "3"}).out;
    const long price = std::stol(three.substr(three.rfind(' ') + 1));
    EXPECT_GT(price, tova_test::StarterLandPrice(3)) << three;
}

TEST_F(FamtoolProgram, PortraitsAreTheOnesThePersonsFileKeeps) {
    const std::string out = (scratch.Path() / "faces.png").string();
    const auto run = Run({"portrait", "0", "2002", out});
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    const auto image = platform::ReadPngFile(out);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 105);
    EXPECT_EQ(image->height, 41);
    EXPECT_TRUE(tova_test::MatchesGolden(*image, "neighborhood/golden/famtool_portrait_0_2002.png"));
    for (const char* kind : {"2001", "2008"}) EXPECT_EQ(Run({"portrait", "0", kind, out}).out, "refused portrait\n");
    EXPECT_EQ(Run({"portrait", "99", "2002", out}).out, "refused portrait\n");
}

// Several triples write each picture as a run of its own would; the first
// that cannot be written refuses, and an incomplete triple is a usage error.
TEST_F(FamtoolProgram, SeveralPortraitsInOneRunAreTheSameAsOneByOne) {
    const std::string alone = (scratch.Path() / "alone.png").string();
    ASSERT_EQ(Run({"portrait", "1", "2004", alone}).code, 0);
    const std::string first = (scratch.Path() / "first.png").string();
    const std::string second = (scratch.Path() / "second.png").string();
    const auto both = Run({"portrait", "0", "2002", first, "1", "2004", second});
    ASSERT_EQ(both.code, 0) << both.out << both.err;
    EXPECT_TRUE(tova_test::ReadBytes(second) == tova_test::ReadBytes(alone));
    const auto image = platform::ReadPngFile(first);
    ASSERT_TRUE(image.has_value());
    EXPECT_TRUE(tova_test::MatchesGolden(*image, "neighborhood/golden/famtool_portrait_0_2002.png"));
    EXPECT_EQ(Run({"portrait", "0", "2002", first, "99", "2002", second}).out, "refused portrait\n");
    EXPECT_EQ(Run({"portrait", "0", "2002", first, "1", "2004"}).code, 2);
}

// The family from another player that every new game offers: its people
// come in under their own names, each with a body of its own, so their
// faces are neither the other's nor the template person's.
TEST_F(FamtoolProgram, TheJonesComeInAsTwoPeopleWithTheirOwnNamesAndFaces) {
    const auto moved = Run({"move-in", (fs::path(root) / "UserData" / "Import" / "Jones.FAM").string()});
    ASSERT_EQ(moved.code, 0) << moved.out << moved.err;
    const std::string family = moved.out.substr(7, moved.out.find('\n') - 7);
    const std::string list = Run({"list"}).out;
    EXPECT_NE(list.find("\"Jones\" lot 0 worth 20000 members 2\n"), std::string::npos) << list;
    std::vector<std::string> portraits;
    for (const char* name : {"Owen", "Rhia"}) {
        const std::string line = std::string(" \"") + name + "\" family " + family + "\n";
        const size_t at = list.find(line);
        ASSERT_NE(at, std::string::npos) << name << "\n" << list;
        const size_t start = list.rfind("person ", at) + 7;
        portraits.push_back(list.substr(start, at - start));
    }
    EXPECT_EQ(list.find("\"User0"), std::string::npos) << "nobody keeps a character file's name\n" << list;
    const auto face = [this](const std::string& index) -> std::optional<std::vector<uint8_t>> {
        const std::string out = (scratch.Path() / ("face" + index + ".png")).string();
        if (Run({"portrait", index, "2002", out}).code != 0) return std::nullopt;
        const auto image = platform::ReadPngFile(out);
        if (!image) return std::nullopt;
        return image->pixels;
    };
    const auto templateFace = face("0");
    ASSERT_TRUE(templateFace.has_value());
    // Each came with a body of its own: faces drawn from them differ.
    ASSERT_EQ(Run({"draw-portraits"}).code, 0);
    std::vector<std::vector<uint8_t>> faces = {*templateFace};
    for (const std::string& index : portraits) {
        const auto drawn = face(index);
        ASSERT_TRUE(drawn.has_value()) << index;
        faces.push_back(*drawn);
    }
    EXPECT_NE(faces[1], faces[0]) << "Owen wears the template's face";
    EXPECT_NE(faces[2], faces[0]) << "Rhia wears the template's face";
    EXPECT_NE(faces[1], faces[2]) << "the two share one face";
}

TEST_F(FamtoolProgram, RefusalsSayWhichOperation) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"lot", "12"}, {"lot", "0"}, {"delete-family", "999"}, {"add", "999", "0"}, {"move-in", "/nowhere.FAM"},
             {"export", "999"}}) {
        const auto run = Run(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "refused " + args[0] + "\n");
    }
}

}  // namespace

namespace {

// Refusals name their reason: family 0 and a family with a home stay, and a
// family needs a name.
TEST_F(FamtoolProgram, RefusalsSayWhyInASentence) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"delete-family", "0"}, "famtool: family 0 is the tutorial's household and is never deleted.\n"},
        {{"delete-family", "2"}, "famtool: family 2 lives on lot 1: it must move out before it is deleted.\n"},
        {{"delete-family", "99"}, "famtool: there is no family 99.\n"},
        {{"new-family", ""}, "famtool: a family needs a name.\n"},
    };
    for (const auto& [args, said] : cases) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const auto run = Run(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, said);
        EXPECT_EQ(run.out, "refused " + args[0] + "\n");
    }
}

}  // namespace
