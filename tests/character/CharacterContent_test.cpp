// The starter content's character set: the description compiles into text,
// binary and index files that the library and the people read.
#include "character/CharacterLibrary.h"
#include "character/CharacterReport.h"
#include "character/PropertyList.h"
#include "character/Skill.h"
#include "character/Suit.h"
#include "framework/CTGFileManager.h"
#include "support/CompileContent.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace tova;

namespace {

// The trailing slash lets callers append a relative path directly.
const std::string kCharacterContent = std::string(TOVA_SOURCE_DIR) + "/content/";

// The entries of one string table of a resource source ("strings N ..."
// up to "end"), quotes removed, empty ones skipped.
std::vector<std::string> SourceStrings(const std::string& file, int id) {
    // A file that cannot be opened yields no lines and so an empty list, with no error here. The
    // tests catch that through the number of names they expect.
    std::ifstream in(kCharacterContent + file);
    std::string line;
    std::vector<std::string> out;
    bool inside = false;
    while (std::getline(in, line)) {
        // Searching back from position 0 matches only at the start of the line. The space after
        // the number keeps table 130 from also matching a line that starts with "strings 1300".
        if (line.rfind("strings " + std::to_string(id) + " ", 0) == 0) {
            inside = true;
        } else if (inside && line == "end") {
            // An "end" counts only once the wanted table has begun, so those closing earlier
            // tables are passed over.
            break;
        } else if (inside && line.size() > 2 && line.front() == '"') {
            // The first and last characters are cut off: a quoted a2o-wave has 10 characters, and
            // the 8 from position 1 are kept. The size test above drops an entry that is nothing
            // but its two quotes.
            out.push_back(line.substr(1, line.size() - 2));
        }
    }
    return out;
}

// The suit names of the template's body strings ("suit,BONE=texture").
std::vector<std::string> TemplateSuits() {
    std::vector<std::string> suits;
    for (const std::string& s : SourceStrings("GameData/Objects/PersonTemplate.res", 200)) {
        // Only the part before the first comma names the suit. An entry without a comma names none
        // here and is left out.
        const size_t comma = s.find(',');
        if (comma != std::string::npos) suits.push_back(s.substr(0, comma));
    }
    // The entries of this table are suit names as they stand, so they are taken whole.
    for (const std::string& s : SourceStrings("GameData/Objects/PersonTemplate.res", 304)) suits.push_back(s);
    suits.push_back("adult-censor");
    return suits;
}

// The smallest host that lets the global character data functions run: it makes the real library
// and adds no object folders. Files() hands out a reference to a member, so the host must stay
// alive for as long as it is set.
class StarterCharacterHost : public iCharacterDataHost {
public:
    std::unique_ptr<iLoadableCharacterLibrary> MakeLibrary(iDevice3D* context) override {
        return MakeCharacterLibrary(context);
    }
    std::vector<std::string> ObjectFolders() const override { return {}; }
    CTGFileManager& Files() override { return files; }
    CTGFileManager files;
};

// The content is compiled once for the whole suite, and each test reads the result from the shared
// folder. A test that needs a damaged or partial set of files builds its own temporary folder
// instead of changing this one.
class CharacterContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = new tova_test::TempFolder;
        const auto run = tova_test::CompileContent({"--out", *root / "data", kCharacterContent + "Skins/adult.chr"});
        ASSERT_EQ(run.code, 0) << run.err;
    }
    static void TearDownTestSuite() {
        delete root;
        root = nullptr;
    }
    static tova_test::TempFolder* root;
};
tova_test::TempFolder* CharacterContentTest::root = nullptr;

}  // namespace

TEST_F(CharacterContentTest, ThePeopleFindEverySkillAndSuitOfTheTemplate) {
    StarterCharacterHost host;
    // The host is a local object, so it is set before the load and cleared again at the end, after
    // the data is released.
    SetCharacterDataHost(&host);
    LoadCharacterData(nullptr, *root / "data/");
    iCharacterLibrary* library = GetCharacterLibrary();
    ASSERT_NE(library, nullptr);
    int names = 0;
    for (int table : {128, 130, 150, 154, 156}) {
        for (const std::string& name : SourceStrings("GameData/Global/Global.res", table)) {
            const iSkill* skill = library->GetSkill(name);
            // This must be an ASSERT, as the next line uses the pointer.
            ASSERT_NE(skill, nullptr) << name;
            EXPECT_GT(skill->FrameCount(), 0) << name;
            ++names;
        }
    }
    // Without a count, the loops would pass without checking anything if the tables could not be
    // read.
    EXPECT_EQ(names, 55);
    const iSkill* walk = library->GetSkill("a2o-walkingloop");
    EXPECT_TRUE(walk->Loops());
    EXPECT_GT(walk->Travel(), 0);
    EXPECT_FALSE(library->GetSkill("a2o-wave")->Loops());
    // The walk's feet are planted at its anchors.
    int anchors = 0;
    for (const SkillTrack& m : walk->Motions()) {
        // Only the first pair of each time property is looked at, so an anchor has to be listed
        // first to be counted.
        for (const TimeProperty& p : m.properties) anchors += p.pairs[0].name == "anchor" ? 1 : 0;
    }
    EXPECT_EQ(anchors, 2);
    const std::vector<std::string> suits = TemplateSuits();
    // Body, head, the two barefoot outfits, three hand kinds, the uniform
    // and its gloves; three suits of the animations; the censor.
    EXPECT_EQ(suits.size(), 17u);
    for (const std::string& suit : suits) EXPECT_TRUE(library->HasSuit(suit)) << suit;

    // The cast is unchecked. It relies on the host above having made the library through
    // MakeCharacterLibrary.
    auto* real = static_cast<CharacterLibrary*>(GetCharacterDataManager());
    // Kept only to compare addresses after the reload; it must not be dereferenced then, as the
    // suit it pointed to has been replaced.
    const Suit* before = real->GetSuit("apron");
    const size_t skills = real->Skills().size();
    ReloadCharacterData();
    // An equal count shows that the reload replaced the skills, neither adding them a second time
    // nor losing some.
    EXPECT_EQ(real->Skills().size(), skills);
    EXPECT_NE(real->GetSuit("apron"), nullptr);
    EXPECT_NE(real->GetSuit("apron"), before);
    // The interface pointer was fetched before the reload, so this also checks that the library
    // object itself stays in place while its contents change.
    EXPECT_TRUE(library->GetSkill("a2o-walkingloop")->Loops());
    ReleaseCharacterData();
    SetCharacterDataHost(nullptr);
}

TEST_F(CharacterContentTest, TheSkillsBinaryFileAndIndexHoldTheSameSkills) {
    // This library is used directly, without a host or the global functions.
    CharacterLibrary binary;
    binary.SetAnimationFolders(cRZSearchPath((*root / "data/cmx/" + ";" + *root / "data/Animation/;").c_str()));
    // Looking in the map does not load anything, so the skill is known here from the index alone.
    ASSERT_EQ(binary.Skills().count("a2o-wave"), 1u);
    EXPECT_FALSE(binary.Skills().at("a2o-wave").loaded);
    Skill* wave = binary.GetSkillData("a2o-wave");
    ASSERT_NE(wave, nullptr);
    // Asking for the wave reads the binary file that holds it, and the walk, which was not asked
    // for, becomes loaded along with it.
    EXPECT_TRUE(binary.Skills().at("a2o-walkingloop").loaded);
    // Keyframes are loaded in a step of their own, after the skill's data.
    ASSERT_TRUE(binary.LoadKeyframes(*wave));
    const Motion* hand = wave->FindMotion("R_HAND");
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(hand->Events(), nullptr);
    EXPECT_EQ(hand->Events()->Count(), 2);
}

TEST_F(CharacterContentTest, ChrviewDumpsTheSameAfterConversion) {
    const auto dump = tova_test::RunProgram("chrview", {"--data", *root / "data", "--dump"});
    ASSERT_EQ(dump.code, 0) << dump.out << dump.err;
    // These two lines make sure the dump has real content; otherwise two empty dumps would compare
    // equal at the end.
    EXPECT_NE(dump.out.find("skeleton adult bones 16\n"), std::string::npos);
    EXPECT_NE(dump.out.find("  bone ROOT parent NULL flags 1 1 1 wiggle 0 0.000000\n"), std::string::npos);
    const auto convert = tova_test::RunProgram("chrview", {"--data", *root / "data", "--convert", *root / "conv"});
    ASSERT_EQ(convert.code, 0) << convert.out << convert.err;
    EXPECT_NE(convert.out.find(*root / "conv/adult.bcf\n"), std::string::npos) << convert.out;
    EXPECT_NE(convert.out.find(*root / "conv/characters.ndx\n"), std::string::npos);
    EXPECT_NE(convert.out.find(*root / "conv/a2o-wave.cfp\n"), std::string::npos);
    // Only the converted folder is given here, so nothing can be picked up from the original data.
    const auto again = tova_test::RunProgram("chrview", {"--folders", *root / "conv", "--dump"});
    ASSERT_EQ(again.code, 0) << again.out << again.err;
    // The whole text is compared, so the order of the objects has to survive the conversion as
    // well.
    EXPECT_EQ(again.out, dump.out);
}

TEST_F(CharacterContentTest, ChrviewListsIndexEntriesUntilTheyAreLookedUp) {
    tova_test::TempFolder t;
    // Only the index and the binary file are copied. The skills can be listed and loaded, but
    // their keyframe files are absent.
    t.Write("root/Animation/adult-skills.ndx", root->Read("data/cmx/adult-skills.ndx"));
    t.Write("root/Animation/adult-skills.bcf", root->Read("data/cmx/adult-skills.bcf"));
    const auto before = tova_test::RunProgram("chrview", {"--data", t / "root", "--list"});
    ASSERT_EQ(before.code, 0) << before.out;
    EXPECT_NE(before.out.find("skill a2o-wave adult-skills.bcf index\n"), std::string::npos) << before.out;
    // The dump looks up each skill before the list is printed, which turns its state from "index"
    // to "loaded".
    const auto after = tova_test::RunProgram("chrview", {"--data", t / "root", "--dump", "--list"});
    EXPECT_NE(after.out.find("skill a2o-wave adult-skills.bcf loaded\n"), std::string::npos);
    // The keyframes are missing there: each skill reports it and the exit is 1.
    EXPECT_EQ(after.code, 1);
    EXPECT_NE(after.err.find("The skill \"a2o-wave\" could not be loaded because the CFP file \"a2o-wave.cfp\" is "
                             "not present."),
              std::string::npos);
}

TEST_F(CharacterContentTest, ChrviewReportsAFileItCannotRead) {
    tova_test::TempFolder t;
    t.Write("bad/broken.cmx", "header\nheader\n1\nadult\n5\n");
    const auto run = tova_test::RunProgram("chrview", {"--folders", t / "bad", "--list"});
    EXPECT_EQ(run.code, 1);
    // Comparing all of standard error, not searching in it, is what shows that the report appears
    // once.
    EXPECT_EQ(run.err, "CMX file \"broken.cmx\" could not be read: the count 5 on line 5 is more than the file holds. \n")
        << "the report with its reason, once, on standard error";
    EXPECT_EQ(run.out, "");
}

TEST(CharacterSource, BadDescriptionsNameTheirLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"skeleton a\nbone ROOT - 0 0\n", "a.chr:2: "},
        {"skeleton a\nbone ROOT - 0 0 0\nskin ROOT m 0.1 t\n", "a.chr:3: "},
        {"skeleton a\nbone ROOT - 0 0 0\nskill s 0 100\n", "a.chr:3: "},
        {"skeleton a\nbone ROOT - 0 0 0\nskill s 4 100\nevent ROOT 4 a=1\n", "a.chr:4: "},
        {"skeleton a\nbone ROOT - 0 0 0\nskill s 4 100\nevent ROOT 1 novalue\n", "a.chr:4: "},
        {"bone ROOT - 0 0 0\n", "a.chr: no skeleton"},
        {"skeleton a\nwobble\n", "a.chr:2: "},
        // Shapes: corners need a skin; faces need three distinct corners that
        // exist and span some area; corners need faces.
        {"skeleton a\nbone ROOT - 0 0 0\nsuit s\ncorner 0 0 0\n", "a.chr:4: "},
        {"skeleton a\nbone ROOT - 0 0 0\nsuit s\nskin ROOT m 0 t\ncorner 0 nan 0\n", "a.chr:5: "},
        {"skeleton a\nbone ROOT - 0 0 0\nsuit s\nskin ROOT m 0 t\ncorner 0 1e30 0\n", "a.chr:5: "},
        {"skeleton a\nbone ROOT - 0 0 0\nsuit s\nskin ROOT m 0 t\ncorner 0 0 0\ncorner 1 0 0\ncorner 0 1 0\n"
         "face 0 1 3\n",
         "a.chr:8: "},
        {"skeleton a\nbone ROOT - 0 0 0\nsuit s\nskin ROOT m 0 t\ncorner 0 0 0\ncorner 1 0 0\ncorner 0 1 0\n"
         "face 0 1 -1\n",
         "a.chr:8: "},
        {"skeleton a\nbone ROOT - 0 0 0\nsuit s\nskin ROOT m 0 t\ncorner 0 0 0\ncorner 1 0 0\ncorner 0 1 0\n"
         "face 0 1 1\n",
         "a.chr:8: "},
        {"skeleton a\nbone ROOT - 0 0 0\nsuit s\nskin ROOT m 0 t\ncorner 0 0 0\ncorner 1 0 0\ncorner 2 0 0\n"
         "face 0 1 2\n",
         "a.chr:8: "},
        {"skeleton a\nbone ROOT - 0 0 0\nsuit s\nskin ROOT m 0 t\ncorner 0 0 0\ncorner 1 0 0\ncorner 0 1 0\n",
         "a.chr: the shape of m has corners but no faces"},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps the output of one from reaching the next.
        tova_test::TempFolder t;
        t.Write("a.chr", c.text);
        const auto run = tova_test::CompileContent({"--out", t / "root", t / "a.chr"});
        EXPECT_EQ(run.code, 1) << c.text;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.text << run.err;
    }
}
