// The content compiler's neighbourhood sources: family lines read or
// refused with the line that is wrong, and the starter families made on a
// data root as the game's own operations make them.
#include "tools/contentc/NeighborhoodSources.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

#include "gamedata/BodyStrings.h"
#include "gamedata/Neighbor.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodServices.h"
#include "resfile/IFFResFile2.h"
#include "resfile/StringSet.h"
#include "support/CopyDataRoot.h"
#include "support/CompileContent.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// One accepted source covers comments, a blank line, a quoted name holding a space, and keywords
// in different orders: "lot 5 members 2" for the first family, "funds 0 members 8 lot 0" for the
// second. ASSERT on the parse and on the family count stops the test before an index could run
// past the end of the vector.
TEST(NeighborhoodSource, FamilyLinesAreRead) {
    NeighborhoodSource source;
    std::string error;
    ASSERT_TRUE(ParseNeighborhoodSource("s.hood",
                                        "# families\n\nfamily Lark lot 5 members 2\n"
                                        "family \"Van Dyke\" funds 0 members 8 lot 0  # no house\n"
                                        "family Solo\n"
                                        "family Goodman tutorial funds 100\n",
                                        source, error))
        << error;
    ASSERT_EQ(source.families.size(), 4u);
    EXPECT_EQ(source.families[0].name, "Lark");
    EXPECT_EQ(source.families[0].lot, 5);
    EXPECT_EQ(source.families[0].members, 2);
    // Funds left out are an empty optional, not 0, so a family written with "funds 0" can be told
    // from one that names no sum. The second family checks the other side: value_or(-1) would give
    // -1 had its 0 not been read.
    EXPECT_FALSE(source.families[0].funds.has_value());
    EXPECT_EQ(source.families[0].line, 3);
    EXPECT_EQ(source.families[1].name, "Van Dyke");
    EXPECT_EQ(source.families[1].funds.value_or(-1), 0);
    EXPECT_EQ(source.families[1].members, 8);
    EXPECT_EQ(source.families[2].members, 0);
    EXPECT_FALSE(source.families[2].tutorial);
    // The tutorial lot's household: family 0, on no lot of its own.
    EXPECT_TRUE(source.families[3].tutorial);
    EXPECT_EQ(source.families[3].lot, 0);
    EXPECT_EQ(source.families[3].funds.value_or(-1), 100);
}

// Each row is a complete source that must fail with exactly this message, so the wording, the file
// name and the line number are all fixed here. An empty source has no line to blame and reports 0.
// Where two lines clash, as with two looks lines for Ann, the later one is named. Options that
// exclude each other, such as tutorial and lot, are refused at whichever comes second and share
// the message for unknown or repeated words.
TEST(NeighborhoodSource, BadLinesAreRefusedWithTheirLine) {
    const struct {
        // The whole source text. Rows that break a limit mostly stand one step outside it: lot 12
        // against 0 to 11, members 9 against 0 to 8, relationship 101 against 100. The rows with a
        // child's job come in both orders, "age 9 job 1 0" and "job 1 0 age 17", so the check must
        // not depend on which option is read first.
        const char* text;
        const char* message;
    } cases[] = {
        {"", "s.hood:0: no family"},
        {"house 1\n", "s.hood:1: unknown keyword \"house\""},
        {"family\n", "s.hood:1: family needs a name"},
        {"family \"Open\n", "s.hood:1: family needs a name"},
        {"family A\nfamily B lot 12\n", "s.hood:2: lot is 0 to 11"},
        {"family B lot -1\n", "s.hood:1: lot is 0 to 11"},
        {"family B lot 1x\n", "s.hood:1: lot is 0 to 11"},
        {"family B members 9\n", "s.hood:1: members are 0 to 8"},
        {"family B funds -5\n", "s.hood:1: funds are 0 or more"},
        {"family B funds 99999999999\n", "s.hood:1: funds are 0 or more"},
        {"family B members 1 members 2\n", "s.hood:1: unknown or repeated \"members\""},
        {"family B colour red\n", "s.hood:1: unknown or repeated \"colour\""},
        {"family B tutorial lot 3\n", "s.hood:1: unknown or repeated \"lot\""},
        {"family B lot 3 tutorial\n", "s.hood:1: unknown or repeated \"tutorial\""},
        {"family B tutorial tutorial\n", "s.hood:1: unknown or repeated \"tutorial\""},
        {"family \"\x01\"\n", "s.hood:1: a control character in the name"},
        {"member Ann\n", "s.hood:1: a member comes after its family"},
        {"family A\nmember\n", "s.hood:2: member needs a name"},
        {"family A\nmember Ann\nmember Ann\n", "s.hood:3: two members named Ann"},
        {"family A\nmember Ann personality 1 2 3 4\n", "s.hood:2: a personality is five points of 0 to 10"},
        {"family A\nmember Ann personality 1 2 3 4 11\n", "s.hood:2: a personality is five points of 0 to 10"},
        {"family A\nmember Ann personality 1 2 3 4 5 personality 1 1 1 1 1\n",
         "s.hood:2: unknown or repeated \"personality\""},
        {"family A\nmember Ann job 11 0\n", "s.hood:2: a job is a career id of 1 to 10 and a level of 0 to 9"},
        {"family A\nmember Ann job 1 10\n", "s.hood:2: a job is a career id of 1 to 10 and a level of 0 to 9"},
        {"family A\nmember Ann job 1\n", "s.hood:2: a job is a career id of 1 to 10 and a level of 0 to 9"},
        {"family A\nmember Ann job 1 0 job 2 0\n", "s.hood:2: unknown or repeated \"job\""},
        {"family A\nmember Ann age 0\n", "s.hood:2: an age is 1 to 99 years"},
        {"family A\nmember Ann age 100\n", "s.hood:2: an age is 1 to 99 years"},
        {"family A\nmember Ann age\n", "s.hood:2: an age is 1 to 99 years"},
        {"family A\nmember Ann age 30 age 31\n", "s.hood:2: unknown or repeated \"age\""},
        {"family A\nmember Ann age 9 job 1 0\n", "s.hood:2: a child goes to school, not to a job"},
        {"family A\nmember Ann job 1 0 age 17\n", "s.hood:2: a child goes to school, not to a job"},
        {"family A\nmember Ann sex\n", "s.hood:2: a sex is female or male"},
        {"family A\nmember Ann sex Female\n", "s.hood:2: a sex is female or male"},
        {"family A\nmember Ann sex male sex male\n", "s.hood:2: unknown or repeated \"sex\""},
        {"family A members 8\nmember Ann\n", "s.hood:2: a family has at most 8 members"},
        {"family A\nmember Ann\nmember Bo\nrelationship Ann Bo 101\n", "s.hood:4: a relationship is -100 to 100"},
        {"family A\nmember Ann\nrelationship Ann Ann 5\n", "s.hood:3: a relationship joins two members"},
        {"family A\nmember Ann\nrelationship Ann Cy 5\n",
         "s.hood:3: a relationship names a member no family has"},
        {"family A\nmember Ann\nmember Bo\nrelationship Ann Bo 5 7\n", "s.hood:4: unknown \"7\""},
        {"family A\nmember Ann\nlooks Cy skin lgt\n", "s.hood:3: looks for a member no family has"},
        {"looks Ann skin lgt\nfamily A\nmember Ann\n", "s.hood:1: looks for a member no family has"},
        {"family A\nmember Ann\nlooks Ann\n", "s.hood:3: looks give a skin tone, a head or both"},
        {"family A\nmember Ann\nlooks Ann skin\n", "s.hood:3: a skin tone is a key of 1 to 3 letters"},
        {"family A\nmember Ann\nlooks Ann skin dark\n", "s.hood:3: a skin tone is a key of 1 to 3 letters"},
        {"family A\nmember Ann\nlooks Ann head\n", "s.hood:3: a head is a word of 1 to 20 letters"},
        {"family A\nmember Ann\nlooks Ann head ../x\n", "s.hood:3: a head is a word of 1 to 20 letters"},
        {"family A\nmember Ann\nlooks Ann skin lgt skin med\n", "s.hood:3: unknown or repeated \"skin\""},
        {"family A\nmember Ann\nlooks Ann hair red\n", "s.hood:3: unknown or repeated \"hair\""},
        {"family A\nmember Ann\nlooks Ann skin lgt\nlooks Ann head dark\n", "s.hood:4: two looks lines for Ann"},
        {"family A\nmember Ann\ninterests Cy 1 2 3 4 5 6 7 8 9 10\n", "s.hood:3: interests for a member no family has"},
        {"family A\nmember Ann\ninterests Ann 1 2 3 4 5 6 7 8 9\n", "s.hood:3: interests are ten points of 0 to 10"},
        {"family A\nmember Ann\ninterests Ann 1 2 3 4 5 6 7 8 9 11\n", "s.hood:3: interests are ten points of 0 to 10"},
        {"family A\nmember Ann\ninterests Ann 1 2 3 4 5 6 7 8 9 -1\n", "s.hood:3: interests are ten points of 0 to 10"},
        {"family A\nmember Ann\ninterests Ann 1 2 3 4 5 6 7 8 9 10 11\n", "s.hood:3: unknown \"11\""},
        {"family A\nmember Ann\ninterests Ann 0 0 0 0 0 0 0 0 0 0\ninterests Ann 1 1 1 1 1 1 1 1 1 1\n",
         "s.hood:4: two interests lines for Ann"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Source and error are made anew for each row, so families or a message left by an earlier
        // row cannot make a later one pass or fail.
        NeighborhoodSource source;
        std::string error;
        EXPECT_FALSE(ParseNeighborhoodSource("s.hood", c.text, source, error));
        EXPECT_EQ(error, c.message);
    }
    // This case is built at run time, which the table of plain literals cannot hold. 64 letters
    // are one more than the 63 allowed, so it tests the first length that is refused.
    NeighborhoodSource source;
    std::string error;
    EXPECT_FALSE(ParseNeighborhoodSource("s.hood", "family " + std::string(64, 'n') + "\n", source, error));
    EXPECT_EQ(error, "s.hood:1: a family name has at most 63 characters");
}

// Named members are kept in a list beside the bare count, and their options may come in different
// orders: Ann gives personality, job, age. Values left out stay empty optionals, so that later
// steps can fall back on the template body instead of on a zero.
TEST(NeighborhoodSource, MembersAndRelationshipsAreRead) {
    NeighborhoodSource source;
    std::string error;
    ASSERT_TRUE(ParseNeighborhoodSource("s.hood",
                                        "family Smith lot 1 members 1\nmember Ann personality 8 4 3 5 5 job 3 1 age 31\n"
                                        "member \"Bert Jr\" sex male  # no personality given\n"
                                        "family Lark\nmember Cy\nrelationship Ann Cy -40\n",
                                        source, error))
        << error;
    ASSERT_EQ(source.families.size(), 2u);
    // "members 1" followed by two member lines gives a count of 1 and two named, three people
    // together. The sum is what the limit of 8 applies to: the refused source with "members 8" and
    // one named member fails for that reason.
    EXPECT_EQ(source.families[0].members, 1) << "unnamed members stay counted apart";
    ASSERT_EQ(source.families[0].named.size(), 2u);
    EXPECT_EQ(source.families[0].named[0].name, "Ann");
    EXPECT_EQ(source.families[0].named[0].personality, (std::array<int32_t, 5>{8, 4, 3, 5, 5}));
    EXPECT_EQ(source.families[0].named[1].name, "Bert Jr");
    EXPECT_FALSE(source.families[0].named[1].personality.has_value());
    // The career id comes first and the level second, so "job 3 1" is career 3 at level 1.
    EXPECT_EQ(source.families[0].named[0].job, (std::array<int32_t, 2>{3, 1}));
    EXPECT_FALSE(source.families[0].named[1].job.has_value());
    EXPECT_EQ(source.families[0].named[0].age.value_or(-1), 31);
    EXPECT_FALSE(source.families[0].named[1].age.has_value());
    EXPECT_FALSE(source.families[0].named[0].female.has_value());
    // Compared with a filled optional holding false: an empty one would not be equal, so this
    // tells "sex male" from no sex given, which a plain test for false would not do on its own.
    EXPECT_EQ(source.families[0].named[1].female, std::optional<bool>(false));
    ASSERT_EQ(source.families[1].named.size(), 1u);
    // Relationships are held by the source, not by a family, as they may join members of two
    // families: here Ann of the first and Cy of the second. The value keeps its sign, within -100
    // to 100.
    ASSERT_EQ(source.relationships.size(), 1u);
    EXPECT_EQ(source.relationships[0].a, "Ann");
    EXPECT_EQ(source.relationships[0].b, "Cy");
    EXPECT_EQ(source.relationships[0].value, -40);
}

// The starter data root less its neighbourhood and characters.
class NeighborhoodSourceRoot : public ::testing::Test {
protected:
    // Works on a scratch copy, so the starter data itself is never written. The neighbourhood file
    // and the characters go, leaving an empty Characters directory, and new character files
    // therefore start at User00000, which the tests name directly. A failed copy is a fatal
    // failure, after which the test body does not run.
    void SetUp() override {
        const std::error_code copied = tova_test::CopyDataRoot(tova_test::StarterDataRoot(), root.Path());
        ASSERT_FALSE(copied) << copied.message();
        fs::remove(root.Path() / "UserData" / "Neighborhood.iff");
        fs::remove_all(root.Path() / "UserData" / "Characters");
        fs::create_directories(root.Path() / "UserData" / "Characters");
    }
    // Writes the text as families.hood, the name the expected messages begin with, and compiles it
    // into this test's data root. The stream is a temporary, closed at the end of its statement,
    // so the file is complete before the compiler opens it. A second call replaces the source but
    // works on the root as the first call left it.
    tova_test::ProgramRun Compile(const std::string& text) {
        const std::string path = (scratch / "families.hood").string();
        std::ofstream(path, std::ios::binary) << text;
        return tova_test::CompileContent({"--out", root.Path().string(), path});
    }
    // The body strings of a character file the source made.
    StringSet Body(const char* file) {
        // The checks here are EXPECT because gtest's fatal ASSERT needs a function returning void.
        // After a failed open or load the test goes on with whatever the set holds, so the first
        // failure reported is the one to look at.
        IFFResFile2 character;
        StringSet strings;
        EXPECT_EQ(character.Open((root.Path() / "UserData" / "Characters" / file).string()), 0);
        EXPECT_EQ(strings.LoadFromFile(&character, 200, false), 0);
        character.Close();
        return strings;
    }
    // Returns the listing as text, so that two data roots can be compared whole with one string
    // comparison.
    std::string List(const fs::path& data) {
        const tova_test::ProgramRun run = tova_test::RunProgram("ngh", {"--data", data.string(), "list"});
        EXPECT_EQ(run.code, 0) << run.err;
        return run.out;
    }
    // The data root and the place of the source file are kept apart, so the source never lies
    // among the game data. gtest makes a new fixture object for each test, and with it two new
    // directories.
    tova_test::ScratchDir root, scratch;
};

// The starter source makes the families, lots and members the starter data
// has.
TEST_F(NeighborhoodSourceRoot, TheStarterSourceMakesTheStarterFamilies) {
    std::ifstream in(fs::path(TOVA_SOURCE_DIR) / "content" / "UserData" / "Starter.hood", std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const tova_test::ProgramRun run = Compile(text);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(List(root.Path()), List(fs::path(TOVA_BIN_DIR) / ".." / "data"));
    // Files are numbered from 0, so User00004 is the fifth character made.
    EXPECT_TRUE(fs::exists(root.Path() / "UserData" / "Characters" / "User00004.iff"));
}

// A named member is the name the player sees: in the person list of the
// family screens (famtool's), on the character's definition, and its
// personality and relationships are the neighbour record's.
TEST_F(NeighborhoodSourceRoot, NamedMembersKeepTheirNamesPersonalitiesAndRegard) {
    // Ann gives nearly everything and Bert just his sex, so the checks below can set a written
    // value beside a missing one in the same neighbourhood. The interests skip from 8 to 10, which
    // puts the top of the range in the last place.
    const tova_test::ProgramRun run = Compile("family Smith\nmember Ann age 42 personality 8 4 3 5 10 job 2 1\nmember Bert sex male\n"
                                              "relationship Ann Bert 65\ninterests Ann 0 1 2 3 4 5 6 7 8 10  # all ten\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const tova_test::ProgramRun people =
        tova_test::RunProgram("famtool", {"--data", root.Path().string(), "list"});
    ASSERT_EQ(people.code, 0) << people.err;
    // The person list counts from 1 while character files count from 0: person 1 is User00000.iff
    // and person 2 is User00001.iff.
    EXPECT_NE(people.out.find("person 1 \"Ann\" family 1\n"), std::string::npos) << people.out;
    EXPECT_NE(people.out.find("person 2 \"Bert\" family 1\n"), std::string::npos) << people.out;
    const tova_test::ProgramRun dump =
        tova_test::RunProgram("iffdump", {(root.Path() / "UserData" / "Characters" / "User00000.iff").string()});
    ASSERT_EQ(dump.code, 0) << dump.err;
    EXPECT_NE(dump.out.find(" Ann\n"), std::string::npos) << "the definition carries the name\n" << dump.out;
    {
        // The live person reads its age from the body strings on its lot.
        IFFResFile2 character;
        ASSERT_EQ(character.Open((root.Path() / "UserData" / "Characters" / "User00000.iff").string()), 0);
        StringSet body;
        ASSERT_EQ(body.LoadFromFile(&character, 200, false), 0);
        EXPECT_EQ(tova::BodyStrings::Get(body, tova::kBodyAge), "42");
        EXPECT_EQ(tova::BodyStrings::Get(body, tova::kBodySex), "female") << "the rest of the body is the template's";
        character.Close();
    }
    {
        // A man's body: his sex and a man's build for every suit and texture.
        IFFResFile2 character;
        ASSERT_EQ(character.Open((root.Path() / "UserData" / "Characters" / "User00001.iff").string()), 0);
        StringSet body;
        ASSERT_EQ(body.LoadFromFile(&character, 200, false), 0);
        EXPECT_EQ(tova::BodyStrings::Get(body, tova::kBodySex), "male");
        EXPECT_EQ(tova::BodyStrings::Get(body, 2), "b001ma_fit,BODY=b001ma_lgt");
        EXPECT_EQ(tova::BodyStrings::Get(body, 3), "c001ma_round,HEAD-HEAD=c001ma_lgt");
        // Body strings are numbered from 1 to the count inclusive. The template is a woman's, so
        // one "fa_" left over would show a suit or texture that was not changed to the man's
        // build.
        for (int n = 1; n <= body.GetCount(); ++n)
            EXPECT_EQ(tova::BodyStrings::Get(body, n).find("fa_"), std::string::npos) << n;
        character.Close();
    }
    // The neighbour records, read back as the game reads them.
    struct KeepEveryone : tova::NeighborhoodServices {
        // Answers any GUID with a filled definition, so no neighbour read from the file is without
        // one when the neighbourhood asks. The object is declared before the neighbourhood that
        // uses it and therefore outlives it.
        std::optional<tova::PersonDefinitionInfo> FindPersonDefinition(int32_t guid) override {
            return tova::PersonDefinitionInfo{guid, "", false, ""};
        }
    } services;
    tova::Neighborhood hood(services);
    hood.SetPath((root.Path() / "UserData" / "Neighborhood.iff").string().c_str());
    ASSERT_EQ(hood.Init(), 0);
    const tova::Neighbor* ann = nullptr;
    const tova::Neighbor* bert = nullptr;
    // The walk starts from 0 and ends when 0 comes back, so 0 stands for no neighbour and cannot
    // be a real id.
    for (int32_t id = hood.GetNextNeighborIndex(0); id != 0; id = hood.GetNextNeighborIndex(id)) {
        const tova::Neighbor* n = hood.GetNeighbor(id);
        if (n != nullptr && std::string(n->name.c_str()) == "Ann") ann = n;
        if (n != nullptr && std::string(n->name.c_str()) == "Bert") bert = n;
    }
    ASSERT_NE(ann, nullptr);
    ASSERT_NE(bert, nullptr);
    // Neat, outgoing, active, playful and nice, by their person-data words.
    const std::pair<int32_t, int16_t> traits[] = {{7, 800}, {6, 400}, {3, 300}, {5, 500}, {2, 1000}};
    // Points are stored times 100: "personality 8 4 3 5 10" becomes 800, 400, 300, 500 and 1000.
    // The words do not follow the order of the source, which is why each value is paired with its
    // own word.
    for (const auto& [word, value] : traits) EXPECT_EQ(ann->personData[word], value) << word;
    EXPECT_EQ(bert->personData[7], 0) << "no personality given";
    // Politics to spooky stuff, words 46 to 55.
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(ann->personData[46 + i], i * 100) << 46 + i;
    EXPECT_EQ(ann->personData[55], 1000);
    for (int32_t word = 46; word <= 55; ++word) EXPECT_EQ(bert->personData[word], 0) << "no interests given";
    // The job's career and level words, kept for the live person.
    EXPECT_EQ(ann->personData[56], 2);
    EXPECT_EQ(ann->personData[57], 1);
    EXPECT_GE(ann->personDataVersion, 2);
    EXPECT_EQ(bert->personData[56], 0) << "no job given";
    EXPECT_EQ(ann->personData[58], 42) << "the age in years";
    EXPECT_EQ(bert->personData[58], 0) << "no age given: the template body's";
    EXPECT_EQ(ann->personData[65], 1) << "no sex given: the template body's, a woman's";
    EXPECT_EQ(bert->personData[65], 0) << "a man";
    // A 0 in word 65 means a man, but 0 is also what Bert's words hold where nothing was given.
    // The record's version has to be high enough to show that this word was really kept.
    EXPECT_GE(bert->personDataVersion, tova::Neighbor::KeptFromVersion(65)) << "the record keeps the sex";
    // One relationship line sets both values, 0 and 1, and works both ways: Ann's record towards
    // Bert and Bert's towards Ann.
    EXPECT_EQ(ann->relationships.GetValue(bert->id, 0), 65);
    EXPECT_EQ(ann->relationships.GetValue(bert->id, 1), 65);
    EXPECT_EQ(bert->relationships.GetValue(ann->id, 0), 65);
}

// A looks line dresses the member in a skin tone and a head as
// create-a-character names them: every texture of the old tone takes the
// new one, the head is the build's suit of that word in that tone. A head
// or tone the root has no pictures of is refused with its line.
TEST_F(NeighborhoodSourceRoot, LooksDressTheMemberInTheSkinToneAndHead) {
    const tova_test::ProgramRun run = Compile("family Smith lot 1\nmember Ann\nmember Bert sex male\n"
                                              "looks Bert skin drk head dark\nlooks Ann head ginger\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const StringSet bert = Body("User00001.iff");
    EXPECT_EQ(tova::BodyStrings::Get(bert, tova::kBodySkinKey), "drk");
    EXPECT_EQ(tova::BodyStrings::Get(bert, 2), "b001ma_fit,BODY=b001ma_drk");
    // The head word and the tone are separate parts of the name: "da" comes from head dark and
    // "drk" from skin drk. The suit c003ma_dark carries no tone; its texture carries both.
    EXPECT_EQ(tova::BodyStrings::Get(bert, 3), "c003ma_dark,HEAD-HEAD=c003ma_dadrk_plain");
    EXPECT_EQ(tova::BodyStrings::Get(bert, 18), "h_l,HAND=hu_drk");
    // No string may still hold the template's tone, which catches a texture that the checks on
    // single strings above do not look at.
    for (int n = 1; n <= bert.GetCount(); ++n)
        EXPECT_EQ(tova::BodyStrings::Get(bert, n).find("lgt"), std::string::npos) << n;
    const StringSet ann = Body("User00000.iff");
    EXPECT_EQ(tova::BodyStrings::Get(ann, tova::kBodySkinKey), "lgt") << "no tone given: the template's";
    EXPECT_EQ(tova::BodyStrings::Get(ann, 2), "b001fa_fit,BODY=b001fa_lgt");
    EXPECT_EQ(tova::BodyStrings::Get(ann, 3), "c002fa_ginger,HEAD-HEAD=c002fa_gilgt_plain");

    const struct {
        const char* looks;
        const char* message;
    } refused[] = {
        {"looks Ann head bald", "families.hood:3: no head \"bald\" of the woman's build in the skin tone lgt"},
        {"looks Ann skin xyz", "families.hood:3: no body texture in the skin tone xyz"},
        {"looks Ann skin xyz head dark", "families.hood:3: no body texture in the skin tone xyz"},
    };
    for (const auto& c : refused) {
        const tova_test::ProgramRun bad = Compile(std::string("family Smith\nmember Ann\n") + c.looks + "\n");
        EXPECT_EQ(bad.code, 1) << c.looks;
        // The compiler is given a full path, so the message is searched for within the output
        // instead of compared with all of it.
        EXPECT_NE(bad.err.find(c.message), std::string::npos) << bad.err;
    }
}

// A member younger than 18 is a child: the child's skeleton, a girl's or
// boy's build for every suit and texture, the child's hands, and looks
// chosen among the child's heads.
TEST_F(NeighborhoodSourceRoot, AYoungMemberWearsAChildsBody) {
    const tova_test::ProgramRun run = Compile("family Hollis\nmember Sam age 9 sex male\nmember Pia age 17\n"
                                              "looks Sam skin med head ginger\n");
    ASSERT_EQ(run.code, 0) << run.err;
    const struct {
        const char* file;
        const char* build;
        // Builds that must not occur in any body string: both adult ones and that of the other
        // child.
        const char* other[3];
        const char* sex;
        const char* age;
        const char* body;
        const char* head;
        const char* hand;
    } children[] = {
        {"User00000.iff", "mc_", {"fa_", "ma_", "fc_"}, "male", "9", "b001mc_fit,BODY=b001mc_med",
         "c002mc_ginger,HEAD-HEAD=c002mc_gimed_plain", "hc_l,HAND=hu_med"},
        {"User00001.iff", "fc_", {"fa_", "ma_", "mc_"}, "female", "17", "b001fc_fit,BODY=b001fc_lgt",
         "c001fc_round,HEAD-HEAD=c001fc_lgt", "hc_l,HAND=hu_lgt"},
    };
    for (const auto& c : children) {
        SCOPED_TRACE(c.file);
        const StringSet child = Body(c.file);
        EXPECT_EQ(tova::BodyStrings::Get(child, tova::kBodyAgeClass), "child") << "the child's skeleton";
        EXPECT_EQ(tova::BodyStrings::Get(child, tova::kBodySex), c.sex);
        EXPECT_EQ(tova::BodyStrings::Get(child, tova::kBodyAge), c.age);
        EXPECT_EQ(tova::BodyStrings::Get(child, 2), c.body);
        EXPECT_EQ(tova::BodyStrings::Get(child, 3), c.head);
        // The hand's mesh changes with age, hc_l here against h_l for the adult Bert, while the
        // texture hu_ plus tone is named alike for both.
        EXPECT_EQ(tova::BodyStrings::Get(child, 18), c.hand);
        // In a name such as b001mc_fit a letter and three digits come before the build, so the
        // build is found at index 4.
        EXPECT_EQ(tova::BodyStrings::Get(child, 28).find(c.build), 4u) << "the uniform is the child's too";
        for (int n = 1; n <= child.GetCount(); ++n)
            for (const char* other : c.other) EXPECT_EQ(tova::BodyStrings::Get(child, n).find(other), std::string::npos) << n;
    }
    // A head the child's builds do not have is refused for a child.
    const tova_test::ProgramRun bald = Compile("family Hollis\nmember Sam age 9 sex male\nlooks Sam head bald\n");
    EXPECT_EQ(bald.code, 1);
    // The tone is lgt although the first source gave Sam med: this looks line names no skin, so
    // the template's tone applies and nothing is carried over from the earlier run.
    EXPECT_NE(bald.err.find("families.hood:3: no head \"bald\" of the boy's build in the skin tone lgt"),
              std::string::npos)
        << bald.err;
}

TEST_F(NeighborhoodSourceRoot, FundsAreKeptAndAFamilyThatCannotMoveInIsReported) {
    const tova_test::ProgramRun run = Compile("family Rich funds 123456 members 1\n");
    ASSERT_EQ(run.code, 0) << run.err;
    // A family without a lot is listed on lot 0.
    EXPECT_NE(List(root.Path()).find("family 1 \"Rich\" lot 0 funds 123456 members 1\n"), std::string::npos);

    // Lot 5 is taken by the first family of this source.
    const tova_test::ProgramRun taken = Compile("family A lot 5 members 1\nfamily B lot 5 members 1\n");
    EXPECT_EQ(taken.code, 1);
    EXPECT_NE(taken.err.find("families.hood:2: the family could not move into lot 5"), std::string::npos) << taken.err;
}

// The source is valid and the root is an empty directory, so the refusal can come from the root
// alone. Its message has the file name but no line number, since no line is at fault.
TEST(NeighborhoodSource, ARootWithoutGameDataIsRefused) {
    tova_test::ScratchDir root, scratch;
    const std::string path = (scratch / "f.hood").string();
    std::ofstream(path, std::ios::binary) << "family A\n";
    const tova_test::ProgramRun run = tova_test::CompileContent({"--out", root.Path().string(), path});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("f.hood: the data root has no game data"), std::string::npos) << run.err;
}

}  // namespace
