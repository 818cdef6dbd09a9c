/*
 * Runs CharacterLibrary against real files that each test lays out in a temporary folder with the
 * project's own writers. A test usually writes any extra files first, builds a library on a clock
 * it controls, points it at folders, and then looks at the caches, the returned objects and the
 * report text. Together the tests follow an object from scan or index entry through loading on
 * demand, expiry and rereading, and through conversion to binary files. The report text and the
 * installed asset report live outside the library, so the fixture resets them around each test.
 */
#include "CharacterFixture.h"
#include "character/CharacterDump.h"
#include "character/CharacterIndexFile.h"
#include "character/CharacterLibrary.h"
#include "character/CharacterReport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace chartest;
using tova_test::TempFolder;

namespace {

// chars/: the test objects as text and the cube as a text mesh; anim/: the
// keyframes; idx/: the same objects as a binary file named by an index.
class CharacterLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.Write("chars/test.cmx", TestCharacterFile(true));
        t.Write("chars/cube.skn", WriteBodyMesh(MakeCubeMesh(), true));
        t.Write("anim/test-wave.cfp", TestKeyframeFile());
        t.Write("idx/test.bcf", TestCharacterFile(false));
        CharacterIndex index;
        // Each entry pairs an object's name with a file name that has no extension; the library is
        // expected to turn "test" into "test.bcf".
        index.skeletons = {{"test-skel", "test"}};
        index.suits = {{"test-suit", "test"}};
        index.skills = {{"test-wave", "test"}};
        t.Write("idx/test.ndx", WriteCharacterIndex(index));
        SetCharacterReportEnabled(true);
        // Taking the report also discards it, so text left by an earlier test cannot show up in
        // this one.
        TakeCharacterReport();
    }
    void TearDown() override {
        // A failed ASSERT leaves the test body at once and skips its own reset, which would keep a
        // pointer to a report object that lived on that test's stack.
        SetCharacterAssetReports(nullptr);
        SetCharacterReportEnabled(false);
        TakeCharacterReport();
    }
    std::string Folder(const char* name) const { return t / name + "/"; }
    // The semicolon ends the single folder entry in the search path string.
    cRZSearchPath Path(const char* name) const { return cRZSearchPath((Folder(name) + ";").c_str()); }

    TempFolder t;
    uint32_t now = 1000;
    // The lambda reads the member at each call, so changing now moves the time for a library that
    // already exists. It holds this, so a library must not outlive the fixture; the tests keep
    // theirs as locals.
    CharacterLibrary::Clock clock = [this] { return now; };
};

}  // namespace

// The scan of chars/ caches the skeleton from test.cmx first. The index then offers the same name
// from test.bcf, and the existing entry must win, keeping its file and its loaded state.
TEST_F(CharacterLibraryTest, AnIndexNamingACachedObjectAddsNothing) {
    CharacterLibrary library(nullptr, clock);
    library.SetCharacterFolders(Path("chars"));
    ASSERT_EQ(library.Skeletons().count("test-skel"), 1u);
    library.ReadIndexFiles({Folder("idx")});
    const LibraryEntry& entry = library.Skeletons().at("test-skel");
    EXPECT_EQ(entry.file, "test.cmx");
    EXPECT_TRUE(entry.loaded);
    EXPECT_EQ(library.Skeletons().size(), 1u);
}

TEST_F(CharacterLibraryTest, LoadingOneIndexEntryFillsTheOthersOfItsFile) {
    CharacterLibrary library(nullptr, clock);
    library.SetAnimationFolders(Path("idx"));
    ASSERT_EQ(library.Suits().count("test-suit"), 1u);
    // Reading an index only records which file holds which name; no object exists until someone
    // asks for one.
    EXPECT_FALSE(library.Suits().at("test-suit").loaded);
    EXPECT_EQ(library.Suits().at("test-suit").file, "test.bcf");
    EXPECT_FALSE(library.Skills().at("test-wave").loaded);

    // This one request reads test.bcf, which also holds the skeleton and the skill, so their
    // entries must be filled from the same read.
    Suit* suit = library.GetSuit("test-suit");
    ASSERT_NE(suit, nullptr);
    EXPECT_EQ(suit->sourceFile, "test.bcf");
    EXPECT_TRUE(library.Skills().at("test-wave").loaded);
    EXPECT_NE(library.Skills().at("test-wave").object, nullptr);
    EXPECT_NE(library.Skeletons().at("test-skel").object, nullptr);
    // The on-demand state must be over once the request returns.
    EXPECT_FALSE(library.LoadingOnDemand());
}

TEST_F(CharacterLibraryTest, AMissingFileIsTriedOnce) {
    CharacterIndex index;
    index.suits = {{"ghost", "missing"}};
    t.Write("lost/lost.ndx", WriteCharacterIndex(index));
    CharacterLibrary library(nullptr, clock);
    library.ReadIndexFiles({Folder("lost")});
    EXPECT_EQ(library.GetSuit("ghost"), nullptr);
    // The flag is set although no object came of it: it records that the file was tried, and that
    // is what stops a second attempt.
    EXPECT_TRUE(library.Suits().at("ghost").loaded);
    // The file turning up later does not count until the library is rebuilt.
    Suit* other = MakeTestSuit();
    other->name = "ghost";
    t.Write("lost/missing.bcf", WriteCharacterFile({{}, {other}, {}}, false));
    other->Release();
    // A readable file is now in place, so a null here shows that the earlier failure was
    // remembered. The next lookup differs: "nobody" has no entry at all.
    EXPECT_EQ(library.GetSuit("ghost"), nullptr);
    EXPECT_EQ(library.GetSuit("nobody"), nullptr);
}

TEST_F(CharacterLibraryTest, ASuitIdleJustOverTwoMinutesGoesAtTheNextCheckAndIsReadAgain) {
    CharacterLibrary library(nullptr, clock);
    library.SetCharacterFolders(Path("chars"));
    Suit* suit = library.GetSuit("test-suit");
    ASSERT_NE(suit, nullptr);
    suit->AddDressing();
    now += 5000;
    // The idle time counts from the time passed here, not from the loading five seconds earlier.
    suit->RemoveDressing(now);
    const uint32_t undressed = now;

    // The suit has been idle for exactly the limit, and only a longer time counts. This call still
    // matters, because it sets the time of the last check for the next step.
    now = undressed + CharacterLibrary::kIdleBeforeExpiry;  // not past 120 s yet
    library.ExpireUnused(now);
    EXPECT_NE(library.Suits().at("test-suit").object, nullptr);
    // The suit is now idle for 120001 ms and due to go, but only 1 ms has passed since the last
    // check, so this call must do nothing.
    now += 1;  // just over, but within 30 s of the last check
    library.ExpireUnused(now);
    EXPECT_NE(library.Suits().at("test-suit").object, nullptr);
    now += CharacterLibrary::kExpiryCheckInterval;
    library.ExpireUnused(now);
    EXPECT_EQ(library.Suits().at("test-suit").object, nullptr);
    // Clearing the flag along with the object lets a later lookup read the file again; left set,
    // the suit would look like one already tried.
    EXPECT_FALSE(library.Suits().at("test-suit").loaded);
    // Skeletons never expire.
    EXPECT_NE(library.Skeletons().at("test-skel").object, nullptr);

    Suit* again = library.GetSuit("test-suit");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->skins.size(), 1u);
}

TEST_F(CharacterLibraryTest, ASkillNeverPlayedExpiresCountedFromItsReading) {
    CharacterLibrary library(nullptr, clock);
    library.SetCharacterFolders(Path("chars"));
    ASSERT_NE(library.GetSkill("test-wave"), nullptr);
    // A played skill stays.
    library.GetSkillData("test-wave")->practices = 1;
    // 200 s is well past the idle limit, so only the practice count of 1 keeps the skill.
    now += 200000;
    library.ExpireUnused(now);
    EXPECT_NE(library.Skills().at("test-wave").object, nullptr);
    library.GetSkillData("test-wave")->practices = 0;
    // Another 40 s is needed because the previous call was itself a check, and the next one runs
    // only after the 30 s interval. The skill was never played, so its idle time runs from when it
    // was read.
    now += 40000;
    library.ExpireUnused(now);
    EXPECT_EQ(library.Skills().at("test-wave").object, nullptr);
    // The view the people kept answers on, and a lookup reads it again.
    const iSkill* view = library.GetSkill("test-wave");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->FrameCount(), 4);
}

// The clock starts 256 ms before the 32-bit limit, so adding 130000 leaves it at 129744. Unsigned
// subtraction still gives 130000 ms elapsed, more than the 120 s limit, whereas comparing the two
// times directly would put the reading in the future.
TEST_F(CharacterLibraryTest, IdleTimesSurviveTheClockWrapping) {
    now = 0xFFFFFF00u;
    CharacterLibrary library(nullptr, clock);
    library.SetCharacterFolders(Path("chars"));
    now += 130000;  // wrapped past zero
    library.ExpireUnused(now);
    EXPECT_EQ(library.Skills().at("test-wave").object, nullptr);
}

TEST_F(CharacterLibraryTest, MeshesComeFromBinaryFilesFirstThenText) {
    CharacterLibrary library(nullptr, clock);
    library.SetCharacterFolders(Path("chars"));
    Suit* suit = library.GetSuit("test-suit");
    ASSERT_NE(suit, nullptr);
    // Only cube.skn exists at this point, so the mesh has to come from the text form.
    library.LoadSuitMeshes(*suit);
    ASSERT_NE(suit->skins[0]->Mesh(), nullptr);
    // A loaded mesh must point back to the skin that wears it.
    EXPECT_EQ(suit->skins[0]->Mesh()->skin, suit->skins[0].get());
    EXPECT_EQ(suit->skins[0]->Mesh()->material, "checker");

    BodyMesh other = MakeCubeMesh();
    // The differing material is the only way to tell which file was read. With cube.bmf now beside
    // cube.skn, getting "from-bmf" proves that the binary file is tried first, and that LoadMesh
    // reads the disk instead of handing back the mesh already on the skin.
    other.material = "from-bmf";
    t.Write("chars/cube.bmf", WriteBodyMesh(other, false));
    auto mesh = library.LoadMesh(suit->searchList, "cube");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->material, "from-bmf");
    EXPECT_EQ(library.LoadMesh(suit->searchList, "nothing"), nullptr);
}

TEST_F(CharacterLibraryTest, SkillViewsCarryTravelEventsAndRootTranslations) {
    CharacterLibrary library(nullptr, clock);
    library.SetCharacterFolders(Path("chars"));
    library.SetAnimationFolders(Path("anim"));
    // The counter goes on from earlier tests in the same process, so only its growth can be
    // checked.
    const int64_t before = GetKeyframeCounters().filesLoaded;
    const iSkill* skill = library.GetSkill("test-wave");
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(GetKeyframeCounters().filesLoaded, before + 1);
    EXPECT_EQ(skill->GetName(), "test-wave");
    EXPECT_EQ(skill->FrameCount(), 4);
    EXPECT_FLOAT_EQ(skill->Duration(), 400);
    EXPECT_FLOAT_EQ(skill->Travel(), 3);
    EXPECT_FALSE(skill->Loops());
    ASSERT_EQ(skill->Motions().size(), 2u);
    const SkillTrack& root = skill->Motions()[0];
    EXPECT_EQ(root.bone, "ROOT");
    ASSERT_EQ(root.translations.size(), 4u);
    EXPECT_FLOAT_EQ(root.translations[2][0], 2);
    ASSERT_EQ(root.properties.size(), 2u);
    // An event's time becomes a frame by its share of the duration: 200 ms of 400 ms over four
    // frames is frame 2.
    EXPECT_EQ(root.properties[1].frame, 2);
    // Pairs keep the order in which they were set, so "sound" follows "anchor".
    EXPECT_EQ(root.properties[1].pairs[1].name, "sound");
    EXPECT_TRUE(library.HasSuit("test-suit"));
    EXPECT_FALSE(library.HasSuit("nothing"));
}

// No animation folder is set and chars/ holds no keyframes. The skill must still be returned, with
// empty translations, and the loss is told in the report instead.
TEST_F(CharacterLibraryTest, MissingKeyframesAreReported) {
    CharacterLibrary library(nullptr, clock);
    library.SetCharacterFolders(Path("chars"));
    const iSkill* skill = library.GetSkill("test-wave");
    ASSERT_NE(skill, nullptr);
    EXPECT_TRUE(skill->Motions()[0].translations.empty());
    EXPECT_FALSE(library.GetSkillData("test-wave")->motionDataLoaded);
    // The sentence ends with a space so that another can follow it directly.
    EXPECT_EQ(TakeCharacterReport(),
              "The skill \"test-wave\" could not be loaded because the CFP file \"test-wave.cfp\" is not present. ");
}

TEST_F(CharacterLibraryTest, ConversionWritesFilesThatReadToTheSameObjects) {
    std::string before;
    std::vector<std::string> written;
    {
        CharacterLibrary library(nullptr, clock);
        // chars/ has no keyframes, so their folder must be set before the scan that writes them
        // out as test-wave.cfp.
        library.SetAnimationFolders(Path("anim"));
        library.ScanCharacterFiles({Folder("chars")}, true, "all", Folder("out"));
        written = library.WrittenFiles();
        // The dumps are taken inside this scope because the objects belong to the library, which
        // ends with it.
        for (const auto& [n, e] : library.Skeletons()) before += DumpSkeleton(*library.GetSkeleton(n));
        for (const auto& [n, e] : library.Suits()) before += DumpSuit(*library.GetSuit(n));
    }
    ASSERT_EQ(written.size(), 4u);
    // The order is part of the check: the mesh, the keyframes, the character file, and last the
    // index that names its objects.
    EXPECT_EQ(written[0], Folder("out") + "cube.bmf");
    EXPECT_EQ(written[1], Folder("out") + "test-wave.cfp");
    EXPECT_EQ(written[2], Folder("out") + "test.bcf");
    EXPECT_EQ(written[3], Folder("out") + "all.ndx");

    // This library sees only the converted folder, so everything it returns must come from the
    // files just written.
    CharacterLibrary converted(nullptr, clock);
    converted.SetCharacterFolders(Path("out"));
    std::string after;
    for (const auto& [n, e] : converted.Skeletons()) after += DumpSkeleton(*converted.GetSkeleton(n));
    for (const auto& [n, e] : converted.Suits()) {
        Suit* suit = converted.GetSuit(n);
        converted.LoadSuitMeshes(*suit);
        after += DumpSuit(*suit);
    }
    EXPECT_EQ(after, before);
    // The source was test.cmx, so this name shows that the skill now comes from the binary file.
    EXPECT_EQ(converted.Skills().at("test-wave").file, "test.bcf");
    EXPECT_EQ(converted.GetSkill("test-wave")->Travel(), 3);
}

TEST_F(CharacterLibraryTest, EmptyingTheCachesAndSettingTheFoldersAgainRefills) {
    CharacterLibrary library(nullptr, clock);
    library.SetCharacterFolders(Path("chars"));
    Suit* suit = library.GetSuit("test-suit");
    suit->AddDressing();
    EXPECT_EQ(library.ActiveSuits(), (std::vector<std::pair<std::string, int32_t>>{{"test-suit", 1}}));
    // The dressing is taken off before the caches are emptied, so no suit is in use when its
    // object goes. The suit pointer must not be used after that.
    suit->RemoveDressing(now);
    library.EmptyCaches();
    EXPECT_TRUE(library.Suits().empty());
    // The path is the same as before, yet setting it must scan again, or the caches would stay
    // empty.
    library.SetCharacterFolders(Path("chars"));
    EXPECT_NE(library.GetSuit("test-suit"), nullptr);
    // Building a library makes it the shared instance.
    EXPECT_EQ(CharacterLibrary::Instance(), &library);
}

TEST_F(CharacterLibraryTest, KeyframeCountsAFileCouldNeverHoldAreRefused) {
    Skill* skill = MakeTestSkill("huge");
    // The count claims over two billion translations while the file holds four. LoadKeyframes has
    // to refuse it before making room for them.
    skill->translationCount = 0x7FFFFFF0;
    t.Write("big/huge.bcf", WriteCharacterFile({{}, {}, {skill}}, false));
    skill->Release();
    // The keyframe file does exist under the skill's name, so the refusal comes from the count and
    // not from a missing file.
    t.Write("big/huge.cfp", TestKeyframeFile());
    CharacterLibrary library(nullptr, clock);
    library.SetCharacterFolders(Path("big"));
    Skill* read = library.GetSkillData("huge");
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(library.LoadKeyframes(*read));
    EXPECT_FALSE(read->motionDataLoaded);
}

TEST_F(CharacterLibraryTest, AShortCompressedFileStillCountsAsLoaded) {
    // Six bytes remain, too few for the twelve keyframes the skill expects. The file is replaced
    // before the library is built.
    t.Write("anim/test-wave.cfp", TestKeyframeFile().substr(0, 6));
    CharacterLibrary library(nullptr, clock);
    library.SetCharacterFolders(Path("chars"));
    library.SetAnimationFolders(Path("anim"));
    Skill* skill = library.GetSkillData("test-wave");
    ASSERT_TRUE(library.LoadKeyframes(*skill));
    EXPECT_TRUE(skill->motionDataLoaded);
    // The last translation and the last rotation are looked at because the cut data cannot reach
    // them; they must hold zero and a w of 1, not leftover memory.
    EXPECT_EQ(skill->translations[3], (Vector3{0, 0, 0}));
    EXPECT_EQ(skill->rotations[7].w, 1.0f);
}

TEST_F(CharacterLibraryTest, AnUpperCaseCmxFileIsScannedAsText) {
    // This is the only file in the folder, so the skeleton can be found only if the extension is
    // matched without regard to case. The empty report below shows that it was not refused on the
    // way.
    t.Write("upper/TEST.CMX", TestCharacterFile(true));
    CharacterLibrary library(nullptr, clock);
    library.SetCharacterFolders(Path("upper"));
    ASSERT_NE(library.GetSkeleton("test-skel"), nullptr);
    EXPECT_EQ(library.Skeletons().at("test-skel").file, "TEST.CMX");
    EXPECT_EQ(TakeCharacterReport(), "");
}

namespace {

// Notes each call as one line, so a test can compare both what was told and in what order. The
// value returned tells the library whether the user has already been informed; on true it leaves
// the sentence out of its own report.
class RecordingAssetReports : public iCharacterAssetReports {
public:
    bool ReportUnreadCmx(const std::string& file) override {
        lines.push_back("unread " + file);
        return tells;
    }
    bool ReportMissingCfp(const std::string& skill, const std::string& file) override {
        lines.push_back("no keyframes " + skill + " " + file);
        return tells;
    }
    std::vector<std::string> lines;
    bool tells = false;  // whether the missing-assets report is switched on
};

}  // namespace

// The game's asset report hears of a character file the library could not
// read and of a played skill whose keyframes are absent, even with the box
// of refused files switched off; with no report installed nobody is told.
TEST_F(CharacterLibraryTest, TheAssetReportHearsOfUnreadFilesAndMissingKeyframes) {
    // Cut after 40 characters, the file cannot be read as a character file, while the intact
    // test.cmx beside it still supplies the skill used below.
    t.Write("chars/broken.cmx", TestCharacterFile(true).substr(0, 40));
    SetCharacterReportEnabled(false);
    RecordingAssetReports reports;
    SetCharacterAssetReports(&reports);
    {
        CharacterLibrary library(nullptr, clock);
        library.SetCharacterFolders(Path("chars"));
        // The unread file is told during the folder scan, before any object is asked for.
        EXPECT_EQ(reports.lines, std::vector<std::string>{"unread broken.cmx"});
        ASSERT_NE(library.GetSkill("test-wave"), nullptr);
        // The keyframe file is named without its extension here, unlike in the sentence for the
        // report text.
        EXPECT_EQ(reports.lines, (std::vector<std::string>{"unread broken.cmx", "no keyframes test-wave test-wave"}));
    }
    SetCharacterAssetReports(nullptr);
    reports.lines.clear();
    // The second library meets the same two problems with no report installed and the report text
    // switched off, so it must pass over both quietly.
    CharacterLibrary library(nullptr, clock);
    library.SetCharacterFolders(Path("chars"));
    ASSERT_NE(library.GetSkill("test-wave"), nullptr);
    EXPECT_TRUE(reports.lines.empty());
    EXPECT_EQ(TakeCharacterReport(), "");
}

// Two missing keyframe files make two sentences; with the missing-assets
// report on, they are told there alone, not a second time in the box of
// refused files.
TEST_F(CharacterLibraryTest, MissingKeyframesAreToldAsSentencesInOneReport) {
    {
        // The name also becomes the keyframe file name, so the two skills lack two different files
        // and give two separate sentences.
        Skill* nod = MakeTestSkill("test-nod");
        CharacterFileContents c{{}, {}, {nod}};
        t.Write("chars/second.cmx", WriteCharacterFile(c, true));
        nod->Release();
    }
    for (const bool assetsReport : {false, true}) {
        SCOPED_TRACE(assetsReport);
        RecordingAssetReports reports;
        reports.tells = assetsReport;
        SetCharacterAssetReports(&reports);
        {
            CharacterLibrary library(nullptr, clock);
            library.SetCharacterFolders(Path("chars"));
            ASSERT_NE(library.GetSkill("test-wave"), nullptr);
            ASSERT_NE(library.GetSkill("test-nod"), nullptr);
        }
        SetCharacterAssetReports(nullptr);
        // Both losses reach the asset report in either round; only the report text depends on its
        // answer.
        EXPECT_EQ(reports.lines.size(), 2u);
        // Taking the text empties it, so the second round does not see the sentences of the first.
        const std::string report = TakeCharacterReport();
        if (assetsReport) {
            EXPECT_EQ(report, "");
        } else {
            // The end of one sentence and the start of the next must be parted by a space, which
            // shows only when two are joined.
            EXPECT_NE(report.find("is not present. The skill"), std::string::npos) << report;
            EXPECT_EQ(report.find("present.The"), std::string::npos) << report;
        }
    }
}

// A skill's length and its events' times come from its file: an event whose
// frame lies past what a number holds is at the last (or first) frame there
// is, never at the skill's start.
TEST_F(CharacterLibraryTest, AnEventPastAnyFrameStopsAtTheEnd) {
    // The frame is time times frame count over duration: 200 * 4 / 400 is 2. With 1e-30 the result
    // is about 8e32, which a float holds but an int does not. With the smallest float it passes
    // even a float's range. Converting such values to int directly is undefined in C++, so they
    // must be limited first.
    const struct {
        float duration;
        int before, after;
    } cases[] = {
        {400, -2, 2},
        {1e-30f, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
        {std::numeric_limits<float>::denorm_min(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        Skill* skill = MakeTestSkill();
        // The motions keep their own 400 ms, so the expected limits also show that frames are
        // worked out from the skill's duration.
        skill->duration = c.duration;
        auto* events = new TimePropertyList;
        PropertyList* step = Props({{"sound", "step"}});
        // One list serves both events; the event list takes a reference for each, so the single
        // local one can be released.
        events->Insert(-200, step);
        events->Insert(200, step);
        step->Release();
        skill->motions[0]->SetEvents(events);
        events->Release();
        CharacterFileContents contents{{}, {}, {skill}};
        // Each case overwrites the same file, so the library has to be built after it, inside the
        // loop.
        t.Write("short/test.cmx", WriteCharacterFile(contents, true));
        skill->Release();

        CharacterLibrary library(nullptr, clock);
        library.SetCharacterFolders(Path("short"));
        library.SetAnimationFolders(Path("anim"));
        const iSkill* read = library.GetSkill("test-wave");
        ASSERT_NE(read, nullptr);
        ASSERT_FLOAT_EQ(read->Duration(), c.duration);
        const SkillTrack& root = read->Motions()[0];
        ASSERT_EQ(root.properties.size(), 2u);
        EXPECT_EQ(root.properties[0].frame, c.before);
        EXPECT_EQ(root.properties[1].frame, c.after);
    }
}
