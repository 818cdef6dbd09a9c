// The web export over plain facts: the token tables and values, the pages
// written from the project's own templates (golden texts under
// tests/neighborhood/golden/web/, TOVA_BLESS=1 rewrites them), the pictures,
// the content file and the failures.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/Family.h"
#include "gamedata/Neighborhood.h"
#include "neighborhood/WebExport.h"
#include "neighborhood/WebTokens.h"
#include "platform/FifoReader.h"
#include "platform/FileDoor.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using tova_test::ReadBytes;
using tova_test::WriteBytes;

namespace {

// The templates come from the source tree, not from a copy kept with the tests, so editing a
// template also changes what the golden comparisons below see.
const fs::path kWebTemplateSource = fs::path(TOVA_SOURCE_DIR) / "content/UserData/Web Templates/english";
const fs::path kWebGolden = fs::path(TOVA_SOURCE_DIR) / "tests/neighborhood/golden/web";

// The words are matched by position. Swapping Small and Large here, for example, would change
// which size word the house values pick.
const WebWords kWebTestWords = {"Unemployed", "Male", "Female", "Small", "Medium", "Large", "Adult", "Child", "School"};

::testing::AssertionResult MatchesWebGolden(const std::string& text, const std::string& name) {
    const fs::path path = kWebGolden / name;
    const char* bless = std::getenv("TOVA_BLESS");
    // getenv gives null when the variable is not set, so the pointer is tested before a string is
    // made from it. Only the exact value 1 blesses. Such a run writes the new text and succeeds
    // without comparing, so the rewritten goldens have to be read before they are kept.
    if (bless && std::string(bless) == "1") {
        fs::create_directories(path.parent_path());
        WriteBytes(path, text);
        return ::testing::AssertionSuccess();
    }
    // A missing golden is a failure and is not created on the spot, so a newly listed page cannot
    // pass before someone has blessed it.
    if (!fs::exists(path)) return ::testing::AssertionFailure() << "no golden " << path << "; run with TOVA_BLESS=1";
    const std::string golden = ReadBytes(path);
    if (golden == text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " differs from its golden:\n" << text;
}

// The grown-up with a career, and the values picked for their edges. Traits come out as whole
// hundreds, cut down: 750 gives 7, 99 gives 0, 1000 gives 10 and 1099 still gives 10.
WebMemberFacts WebTestAdult() {
    WebMemberFacts m;
    m.name = "Tom";
    m.description = "Likes \"jazz\" & <loud> music";
    m.guid = 4242;
    m.career = "Science";
    m.job = "Lab Assistant";
    m.performance = -20;
    m.salary = 250;
    m.traits = {750, 310, 99, 1000, 0, 200, 0, 0, 450, 0, 1099};
    m.zodiac = "Leo";
    m.hasBody = true;
    // The fourth entry holds a quote, a CR LF and a text shaped like a key. If the line break
    // reached the content file, head_model=evil would stand there as a line of its own.
    m.body = {"skin_a", "fit", "head_a", "head\"x\r\nhead_model=evil", "lh", "lhm", "rh", "rhm"};
    return m;
}

// A child has a school grade in place of a career, job and salary, and is given no body here. The
// content file therefore counts two members but has a body line for the first alone.
WebMemberFacts WebTestChild() {
    WebMemberFacts m;
    m.name = "Ann";
    m.guid = 77;
    m.female = true;
    m.child = true;
    m.schoolGrade = "B+";
    m.zodiac = "Pisces";
    return m;
}

// Makes the facts and also writes the three album pictures into the given folder, since the export
// copies them from disk. The lot is left unset, so this family lives in no house until a test
// gives it a lot.
WebFamilyFacts WebTestFamily(const fs::path& pictures) {
    WebFamilyFacts f;
    f.number = 4;
    f.name = "<b>\"Tom\" & 'Ann'</b>";
    f.funds = 12345;
    f.days = 3;
    f.friends = 2;
    f.members = {WebTestAdult(), WebTestChild()};
    for (int p = 1; p <= 3; ++p) {
        const fs::path picture = pictures / ("page" + std::to_string(p) + ".jpg");
        WriteBytes(picture, "jpeg " + std::to_string(p));
        // Page 2 has a caption with a markup character and a line break, to check that the first
        // is escaped and the second becomes a break in the page.
        f.album.push_back({p == 2 ? "Dinner <3\nwith Ann" : "Page " + std::to_string(p), picture.string()});
    }
    f.floors = {"Oak"};
    f.walls = {"Stripes", "Brick"};
    f.objects = {"Chair.iff"};
    return f;
}

// A neighbourhood folder with the project's templates as every lot's.
class WebExportFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Ok());
        const fs::path english = templates / "english";
        fs::create_directories(english);
        // Lot 0 stands for a family without a house, lot 1 for a housed one. A housed family's
        // output folder ends in the same words, as in Smith_1_Vux_Lane, while an unhoused one is
        // plain Smith.
        for (int lot : {0, 1})
            fs::copy(kWebTemplateSource / "Lot", english / (std::to_string(lot) + "_Vux_Lane"),
                     fs::copy_options::recursive);
        // The target folder already holds the two lot folders. Without skip_existing, a source
        // file that meets one already there would make the copy throw.
        fs::copy(kWebTemplateSource, english, fs::copy_options::recursive | fs::copy_options::skip_existing);
        fs::create_directories(pictures);
    }
    // Each call gives a fresh export, so drawing hooks set on one do not carry over to the next.
    // Language 1 reads the english folder, the one language SetUp lays out.
    cWebExport Export(int32_t language = 1) {
        return cWebExport(templates.string(), pages.string(), content.string(), language);
    }
    // Has to stay the first member: members are initialised in the order they are declared, and
    // the paths below are built from it.
    tova_test::ScratchDir scratch;
    fs::path templates = scratch / "Web Templates";
    // SetUp makes neither this folder nor the content folder. The failure tests rely on that when
    // they check that neither exists afterwards.
    fs::path pages = scratch / "Web Pages";
    fs::path content = scratch / "Export";
    fs::path pictures = scratch / "album";
};

TEST(WebExportTables, NamesFollowTheTableOrder) {
    const std::vector<std::string>& names = FamilyWebTokenNames();
    // Asserted, not just expected, because the fixed indexes below would read past the end of a
    // shorter table.
    ASSERT_EQ(names.size(), size_t{kWebFamilyTokenCount});
    EXPECT_EQ(names[0], "^^^^tova_house_value^^^^");
    EXPECT_EQ(names[16], "^^^^tova_family_name^^^^");
    EXPECT_EQ(names[kWebTokenNextPage], "^^^^tova_scrapbook_nextpage^^^^");
    // Blocks and entries count from 0 but the names count members from 1: block 2, entry 5 is the
    // job of familymember3.
    EXPECT_EQ(names[kWebFirstMemberToken + 2 * kWebMemberTokenCount + 5], "^^^^tova_familymember3_job^^^^");
    EXPECT_EQ(names.back(), "^^^^tova_familymember8_zodiac^^^^");
    ASSERT_EQ(NeighborhoodWebTokenNames().size(), size_t{kWebNeighborhoodTokenCount});
    // This name keeps the letter X itself, where the member names above carry a number.
    EXPECT_EQ(NeighborhoodWebTokenNames()[2], "^^^^tova_neighborhood_familyX_targetURL^^^^");
}

TEST(WebExportTables, HouseValuesDependOnTheLotAndTheLanguage) {
    WebFamilyFacts f;
    f.houseValue = 90000;
    f.house = {100, 3, 2, 1, 55, 10, 20, 30, 40, true};
    // One set of house facts is used for all rows. French turns the floor area of 100 into 9,
    // while both kinds of English keep 100. Without a lot even the house value of 90000 comes out
    // as 0, and the size word is empty.
    const struct {
        const char* what;
        int32_t lot;
        int32_t language;
        std::vector<std::string> house;  // entries 0-11
    } cases[] = {
        {"housed, US English", 4, 1, {"90000", "4", "Medium", "100", "2", "3", "2", "10", "20", "30", "40", "55"}},
        {"housed, French: square metres", 4, 3, {"90000", "4", "Medium", "9", "2", "3", "2", "10", "20", "30", "40", "55"}},
        {"housed, UK English", 4, 2, {"90000", "4", "Medium", "100", "2", "3", "2", "10", "20", "30", "40", "55"}},
        {"no lot", 0, 3, {"0", "0", "", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
    };
    for (const auto& c : cases) {
        f.lot = c.lot;
        const std::vector<std::string> v = FamilyWebTokenValues(f, kWebTestWords, c.language);
        EXPECT_EQ(std::vector<std::string>(v.begin(), v.begin() + 12), c.house) << c.what;
    }
    // A size class beyond the three size words gives the last word, Large, and does not read past
    // them.
    f.house.lotSizeClass = 7;
    // The last row of the table left the lot at 0, which would blank the size word checked next.
    f.lot = 1;
    EXPECT_EQ(FamilyWebTokenValues(f, kWebTestWords, 1)[2], "Large");
    // Entries 17 and 18 depend on the language alone: the character set and the language code,
    // here for language 15.
    EXPECT_EQ(FamilyWebTokenValues(f, kWebTestWords, 15)[17], "Shift-JIS");
    EXPECT_EQ(FamilyWebTokenValues(f, kWebTestWords, 15)[18], "ja");
}

TEST(WebExportTables, MemberValuesForAdultsChildrenAndTheJobless) {
    WebFamilyFacts f;
    // A copy of the adult with career and job emptied. Those two empty texts are what bring in the
    // word Unemployed at entries 4 and 5.
    WebMemberFacts jobless = WebTestAdult();
    jobless.career.clear();
    jobless.job.clear();
    f.members = {WebTestAdult(), WebTestChild(), jobless};
    const std::vector<std::string> v = FamilyWebTokenValues(f, kWebTestWords, 1);
    // Both arguments count from 0, so member 1 is the second one, while entry 1 of its block holds
    // the number from 1, here 2.
    auto member = [&v](size_t p, size_t k) { return v[kWebFirstMemberToken + p * kWebMemberTokenCount + k]; };
    // Entries 10 to 20 are the eleven traits in order, so entry 12 is the third, 99 cut to 0, and
    // entry 20 the last, 1099 cut to 10. The last row asks for a fourth member of a family of
    // three and gets an empty text.
    const struct {
        size_t member, entry;
        const char* value;
    } cases[] = {
        {0, 0, "Tom"},     {0, 1, "1"},          {0, 2, "Male"},          {0, 3, "Adult"},   {0, 4, "Science"},
        {0, 5, "Lab Assistant"}, {0, 6, "-20"},  {0, 7, "250"},           {0, 9, "4242"},    {0, 10, "7"},
        {0, 12, "0"},      {0, 13, "10"},        {0, 20, "10"},           {0, 21, "Leo"},    {1, 1, "2"},
        {1, 2, "Female"},  {1, 3, "Child"},      {1, 4, "School"},        {1, 5, "School"},  {1, 6, "B+"},
        {2, 4, "Unemployed"}, {2, 5, "Unemployed"}, {3, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(member(c.member, c.entry), c.value) << "member " << c.member + 1 << " entry " << c.entry;
    EXPECT_EQ(v[14], "3");
    // A caption belongs to a single album page, and no page is being written here.
    EXPECT_EQ(v[kWebTokenCaption], "");
}

TEST(WebExportNames, StemsAndLinksAreSafe) {
    // Blanks, dots and slashes become underscores, so ../evil/x turns into ___evil_x, a single
    // folder name. Quotes, angle brackets and & stay in the stem and are left for the link
    // encoding. An empty name becomes one underscore, as an empty stem would name no folder at
    // all.
    const struct {
        const char* name;
        const char* stem;
        const char* url;
    } cases[] = {
        {"The Smiths", "The_Smiths", "The_Smiths"},
        {"../evil/x", "___evil_x", "___evil_x"},
        {"<b>\"Tom\" & 'Ann'</b>", "<b>\"Tom\"_&_'Ann'<_b>", "%3Cb%3E%22Tom%22_%26_%27Ann%27%3C_b%3E"},
        {"", "_", "_"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebNameStem(c.name), c.stem) << c.name;
        // The stem is encoded, not the name, because a link has to lead to the folder that was
        // written under the stem.
        EXPECT_EQ(WebUrlEncode(WebNameStem(c.name)), c.url) << c.name;
    }
}

TEST_F(WebExportFolder, AFamilyWithMarkupInItsNameExportsEscapedPages) {
    // No drawing hooks are set, so the family page golden holds no links to drawn faces.
    cWebExport web = Export();
    const WebFamilyFacts family = WebTestFamily(pictures);
    ASSERT_TRUE(web.WriteFamily(family, &kWebTestWords)) << web.Error();
    const fs::path folder = pages / "<b>\"Tom\"_&_'Ann'<_b>";
    // Asserted because all the checks below read from this folder. FamilyFolder ends its answer
    // with a slash, which fs::path does not add.
    ASSERT_EQ(web.FamilyFolder(family), folder.string() + "/");
    for (const char* page : {"family.html", "familymember1.html", "familymember2.html", "scrapbook1.html",
                             "scrapbook2.html", "scrapbook3.html"})
        EXPECT_TRUE(MatchesWebGolden(ReadBytes(folder / page), std::string("tom_ann/") + page));
    // The template for the member pages and the ones for the album are not
    // pages of their own, nor is a member that does not exist.
    for (const char* absent : {"familymemberX.html", "scrapbookX.html", "familymember3.html", "scrapbook4.html"})
        EXPECT_FALSE(fs::exists(folder / absent)) << absent;
    EXPECT_EQ(ReadBytes(folder / "StockGFX/style.css"), ReadBytes(kWebTemplateSource / "Lot/StockGFX/style.css"));
    // The picture is renamed on the way: page2.jpg in the album becomes scrapbook2.jpg, numbered
    // by its place in the album.
    EXPECT_EQ(ReadBytes(folder / "FamilyGFX/scrapbook2.jpg"), "jpeg 2");
    // No house pictures for a family that lives in no lot.
    EXPECT_FALSE(fs::exists(folder / "FamilyGFX/house-thumb.jpg"));
}

TEST_F(WebExportFolder, TheAlbumPagesLinkInACircle) {
    cWebExport web = Export();
    ASSERT_TRUE(web.WriteFamily(WebTestFamily(pictures), &kWebTestWords)) << web.Error();
    const fs::path folder = pages / "<b>\"Tom\"_&_'Ann'<_b>";
    // With three pages the ends join up: the first page's previous is page 3 and the last page's
    // next is page 1.
    const struct {
        const char* page;
        const char* previous;
        const char* next;
    } cases[] = {
        {"scrapbook1.html", "scrapbook3.html", "scrapbook2.html"},
        {"scrapbook2.html", "scrapbook1.html", "scrapbook3.html"},
        {"scrapbook3.html", "scrapbook2.html", "scrapbook1.html"},
    };
    for (const auto& c : cases) {
        const std::string text = ReadBytes(folder / c.page);
        // The target is searched together with the link's word, so a Next link to the same page
        // cannot stand in for the Previous one.
        EXPECT_NE(text.find(std::string("<a href=\"") + c.previous + "\">Previous"), std::string::npos) << c.page;
        EXPECT_NE(text.find(std::string("<a href=\"") + c.next + "\">Next"), std::string::npos) << c.page;
    }
    // Escaping has to come before the line break is turned into a br tag. The other way round, the
    // tag itself would be escaped and shown as text.
    EXPECT_NE(ReadBytes(folder / "scrapbook2.html").find("<p>Dinner &lt;3<br>with Ann</p>"), std::string::npos);
}

TEST_F(WebExportFolder, AnEmptyAlbumGivesOnePageWithoutAPicture) {
    WebFamilyFacts family = WebTestFamily(pictures);
    family.album.clear();
    cWebExport web = Export();
    ASSERT_TRUE(web.WriteFamily(family, &kWebTestWords)) << web.Error();
    const std::string text = ReadBytes(pages / "<b>\"Tom\"_&_'Ann'<_b>" / "scrapbook1.html");
    EXPECT_NE(text.find("<h1>Photo 0 of 0</h1>"), std::string::npos) << text;
    // No photo to show: the page links none rather than a file never written.
    EXPECT_EQ(text.find("<img"), std::string::npos) << text;
    EXPECT_EQ(text.find("No Image"), std::string::npos) << text;
    // With a single page the circle closes on itself, so Next leads back to page 1.
    EXPECT_NE(text.find("<a href=\"scrapbook1.html\">Next</a>"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(pages / "<b>\"Tom\"_&_'Ann'<_b>" / "scrapbook2.html"));
}

// The family page links the members the family has and the house pictures
// drawn for it, nothing else.
TEST_F(WebExportFolder, TheFamilyPageLinksOnlyWhatIsWritten) {
    // Each row gives the number of members, the lot, whether there is a second floor and whether
    // the hooks are set, then the targets that must and must not be linked. A house with two
    // floors but no hooks links no house picture, so having a floor is not enough.
    const struct {
        const char* what;
        size_t members;
        int32_t lot;
        bool secondFloor;
        bool drawers;
        std::vector<std::string> linked, unlinked;
    } cases[] = {
        {"one member, no lot", 1, 0, false, true, {"familymember1.html", "FamilyGFX/family1_face.jpg"},
         {"familymember2.html", "FamilyGFX/family2_face.jpg", "FamilyGFX/house-thumb.jpg",
          "FamilyGFX/house-exterior.jpg", "FamilyGFX/house-floor1.jpg"}},
        {"three members, one storey", 3, 1, false, true,
         {"familymember3.html", "FamilyGFX/house-thumb.jpg", "FamilyGFX/house-exterior.jpg",
          "FamilyGFX/house-floor1.jpg"},
         {"familymember4.html", "FamilyGFX/house-floor2.jpg"}},
        {"eight members, two storeys", 8, 1, true, true, {"familymember8.html", "FamilyGFX/house-floor2.jpg"}, {}},
        {"nothing drawn", 2, 1, true, false, {"familymember2.html"},
         {"FamilyGFX/family1_face.jpg", "FamilyGFX/house-thumb.jpg", "FamilyGFX/house-floor2.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last three rows share the folder Smith_1_Vux_Lane. Pictures left by the row with
        // eight members would still be there for the row where nothing is drawn.
        fs::remove_all(pages);
        WebFamilyFacts family = WebTestFamily(pictures);
        family.name = "Smith";
        family.lot = c.lot;
        family.house.secondFloor = c.secondFloor;
        // Starts from Tom and Ann: one member drops Ann, while three or eight add copies of Tom.
        family.members.resize(c.members, WebTestAdult());
        // The copies of Tom would all have guid 4242, so each member gets its own, from 100
        // upwards.
        for (size_t i = 0; i < family.members.size(); ++i) family.members[i].guid = static_cast<int32_t>(100 + i);
        cWebExport web = Export();
        if (c.drawers) {
            // The hook has to leave a file at the path it is given and return true. The file's
            // content does not matter here.
            web.drawHouse = [](const std::string& path, int32_t, bool) {
                WriteBytes(path, "jpeg");
                return true;
            };
            web.drawMember = [](const std::string& face, const std::string& body, size_t) {
                WriteBytes(face, "face");
                WriteBytes(body, "body");
                return true;
            };
        }
        ASSERT_TRUE(web.WriteFamily(family, &kWebTestWords)) << web.Error();
        const std::string folder = c.lot > 0 ? "Smith_1_Vux_Lane" : "Smith";
        const std::string text = ReadBytes(pages / folder / "family.html");
        // The equals sign and both quotes are part of the search, so it finds href and src alike,
        // and only when the whole target matches.
        for (const std::string& target : c.linked) EXPECT_NE(text.find("=\"" + target + "\""), std::string::npos) << target;
        for (const std::string& target : c.unlinked) EXPECT_EQ(text.find("=\"" + target + "\""), std::string::npos) << target;
        EXPECT_NE(text.find("Photo album (3 pages)"), std::string::npos);
    }
}

// The content file names the family file the neighbourhood writes for the
// family, blanks and all.
TEST_F(WebExportFolder, TheContentFileNamesTheFamilyFileWritten) {
    for (const char* name : {"Smith", "Van Dyke", "a/b..c"}) {
        SCOPED_TRACE(name);
        WebFamilyFacts family = WebTestFamily(pictures);
        family.name = name;
        // The wanted name comes from the routine that names the family files, given the same
        // number and name, so this test follows any change to that rule.
        tova::Family record(static_cast<int16_t>(family.number));
        record.SetName(name);
        const std::string text = Export().ContentText(family, FamilyWebTokenValues(family, kWebTestWords, 1), "pages");
        // The leading CR LF makes the key match only at the start of a line.
        const std::string want = "\r\nFamFile=" + tova::Neighborhood::FamilyFileStem(record) + ".FAM\r\n";
        EXPECT_NE(text.find(want), std::string::npos) << text.substr(0, 200);
    }
}

TEST_F(WebExportFolder, TheContentFileRoundTripsAndNoValueAddsAKey) {
    cWebExport web = Export();
    WebFamilyFacts family = WebTestFamily(pictures);
    // The name tries to start a second FamFile line and also holds quotes. The checks below want
    // it kept on one line, with its quotes escaped.
    family.name = "Bad\r\nFamFile=x \"q\"";
    ASSERT_TRUE(web.WriteFamily(family, &kWebTestWords)) << web.Error();
    // The file is named from the web stem and the family's number, 4 in these facts.
    const fs::path pub = content / (WebNameStem(family.name) + "_4.pub");
    ASSERT_TRUE(fs::exists(pub)) << pub;
    std::string text;
    ASSERT_TRUE(UnscrambleContentFile(ReadBytes(pub), text));
    EXPECT_EQ(text, web.ContentText(family, FamilyWebTokenValues(family, kWebTestWords, 1),
                                    WebNameStem(family.name)));
    // Every line ends in CR LF and no value starts a line of its own.
    size_t famFiles = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        // Asserted because npos plus 2 wraps round to 1: the loop would start again near the
        // beginning and might never end.
        ASSERT_NE(end, std::string::npos) << "a line without CR LF";
        const std::string line = text.substr(at, end - at);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // rfind from position 0 asks whether the line starts with the key. The real lines start
        // with head_model1= and so do not match.
        EXPECT_NE(line.rfind("head_model=", 0), 0u) << line;
        if (line.rfind("FamFile=", 0) == 0) ++famFiles;
        at = end + 2;
    }
    EXPECT_EQ(famFiles, 1u);
    // The CR LF is dropped, not replaced, so Bad and FamFile run together in one value, and each
    // quote gets a backslash.
    EXPECT_NE(text.find("tova_family_name=BadFamFile=x \\\"q\\\"\r\n"), std::string::npos);
    // The count covers both members, but Ann has no body, so the section ends after the first
    // line.
    EXPECT_NE(text.find("[skin_model]\r\nnum=2\r\nskin_model1=\"fit\"\r\n\r\n"), std::string::npos);
    EXPECT_NE(text.find("[head_model]\r\nnum=2\r\nhead_model1=\"head\\\"xhead_model=evil\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("[walls]\r\nnum=2\r\nwalls1=\"Stripes\"\r\nwalls2=\"Brick\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("[objects]\r\nnum=1\r\nobjects1=\"Chair.iff\"\r\n"), std::string::npos);
}

TEST_F(WebExportFolder, AHousedFamilyGetsItsHousePicturesAndItsLotFolder) {
    WebFamilyFacts family = WebTestFamily(pictures);
    family.name = "Smith";
    family.lot = 1;
    std::vector<std::string> drawn;
    // The second round writes into the folder the first one filled, and still expects each picture
    // to be drawn again. House pictures are not kept from an earlier export the way member
    // pictures are.
    for (bool second : {false, true}) {
        family.house.secondFloor = second;
        drawn.clear();
        cWebExport web = Export();
        web.drawHouse = [&drawn](const std::string& path, int32_t storey, bool thumb) {
            drawn.push_back(fs::path(path).filename().string() + " " + std::to_string(storey) + (thumb ? " thumb" : ""));
            WriteBytes(path, "jpeg");
            return true;
        };
        ASSERT_TRUE(web.WriteFamily(family, &kWebTestWords)) << web.Error();
        // The order of the calls is checked too. Storey 0 is the view from outside, asked for once
        // as a thumb and once in full, then come the floors from 1.
        std::vector<std::string> expected = {"house-thumb.jpg 0 thumb", "house-exterior.jpg 0", "house-floor1.jpg 1"};
        if (second) expected.push_back("house-floor2.jpg 2");
        EXPECT_EQ(drawn, expected);
        EXPECT_TRUE(fs::exists(pages / "Smith_1_Vux_Lane/FamilyGFX/house-floor1.jpg"));
    }
}

TEST_F(WebExportFolder, MembersDrawnOnceAreNotDrawnAgain) {
    const WebFamilyFacts family = WebTestFamily(pictures);
    std::vector<size_t> drawn;
    // Each round uses a new export, so what was drawn before can only be known from the files the
    // first round left on disk.
    for (int round = 0; round < 2; ++round) {
        cWebExport web = Export();
        web.drawMember = [&drawn](const std::string& face, const std::string& body, size_t index) {
            drawn.push_back(index);
            WriteBytes(face, "face");
            WriteBytes(body, "body");
            return true;
        };
        ASSERT_TRUE(web.WriteFamily(family, &kWebTestWords)) << web.Error();
    }
    EXPECT_EQ(drawn, (std::vector<size_t>{0, 1}));
    const fs::path gfx = pages / "<b>\"Tom\"_&_'Ann'<_b>" / "FamilyGFX";
    // The marker's name holds the member's number from 1 and the guid, here 1 and 4242 for Tom.
    EXPECT_TRUE(fs::exists(gfx / "faminfo_1_4242"));
    EXPECT_TRUE(fs::exists(gfx / "faminfo_2_77"));
    EXPECT_EQ(ReadBytes(gfx / "family2_full.jpg"), "body");
}

TEST_F(WebExportFolder, FailuresWriteNothingAndSayWhy) {
    const WebFamilyFacts family = WebTestFamily(pictures);
    {
        cWebExport web = Export();
        // Without the words the export stops before it makes any folder, as the checks at the end
        // show.
        EXPECT_FALSE(web.WriteFamily(family, nullptr));
        EXPECT_EQ(web.Error(), "the web words are missing");
        EXPECT_TRUE(web.Written().empty());
    }
    {
        // A language without templates of its own.
        cWebExport web = Export(3);
        EXPECT_FALSE(web.WriteFamily(family, &kWebTestWords));
        EXPECT_NE(web.Error().find("no templates in"), std::string::npos) << web.Error();
        EXPECT_TRUE(web.Written().empty());
        // The neighbourhood pages need the language's templates as well, so they fail even with no
        // families to list.
        EXPECT_FALSE(web.WriteNeighborhood({}, {}));
    }
    EXPECT_FALSE(fs::exists(pages));
    EXPECT_FALSE(fs::exists(content));
}

TEST_F(WebExportFolder, APagesFolderThatCannotBeMadeFails) {
    // A file where the pages folder should be: no folder can be made there.
    WriteBytes(pages, "not a folder");
    // Both kinds of export have to notice the file in the way, report it and leave its bytes as
    // they were.
    cWebExport web = Export();
    EXPECT_FALSE(web.WriteFamily(WebTestFamily(pictures), &kWebTestWords));
    EXPECT_NE(web.Error().find("cannot make"), std::string::npos) << web.Error();
    EXPECT_FALSE(web.WriteNeighborhood({{1, 1, 2, "Smith"}}, {}));
    EXPECT_NE(web.Error().find("cannot make"), std::string::npos) << web.Error();
    EXPECT_EQ(ReadBytes(pages), "not a folder");
    EXPECT_FALSE(fs::exists(content));
}

TEST_F(WebExportFolder, TheNeighborhoodPagesListEveryFamily) {
    cWebExport web = Export();
    // The array counts lots from 0, so places 0 and 4 are lots 1 and 5, the lots of the two housed
    // families below.
    std::array<bool, 10> housed{};
    housed[0] = housed[4] = true;
    // The second value is the lot, with 0 for none, and the third the number of members. The first
    // values 2, 1 and 7 do not number the pages, which run from family1 to family3.
    const std::vector<WebFamilyEntry> families = {{2, 1, 2, "Smith"}, {1, 5, 3, "The Larks"}, {7, 0, 1, "A&B"}};
    ASSERT_TRUE(web.WriteNeighborhood(families, housed)) << web.Error();
    for (const char* page : {"neighborhood.html", "family1.html", "family2.html", "family3.html"})
        EXPECT_TRUE(MatchesWebGolden(ReadBytes(pages / page), std::string("hood/") + page));
    EXPECT_FALSE(fs::exists(pages / "family4.html"));
    EXPECT_FALSE(fs::exists(pages / "familyX.html"));
    const std::string house = ReadBytes(kWebTemplateSource / "NeighborhoodGFX/StockGFX/onestoryhouse.gif");
    const std::string empty = ReadBytes(kWebTemplateSource / "NeighborhoodGFX/StockGFX/emptylot.gif");
    // If the two stock pictures were the same, the loop below would pass whichever one was copied.
    ASSERT_NE(house, empty);
    for (int lot = 1; lot <= 10; ++lot)
        EXPECT_EQ(ReadBytes(pages / "NeighborhoodGFX" / ("lot" + std::to_string(lot) + "thumb.gif")),
                  lot == 1 || lot == 5 ? house : empty)
            << lot;
}

// A pipe where a page goes is named in the export's own words and left
// there; the box of files out of reach does not name it again.
TEST_F(WebExportFolder, APageThatIsAPipeIsToldOnceByTheExport) {
    fs::create_directories(pages);
    ASSERT_TRUE(tova_test::MakeFifo(pages / "neighborhood.html"));
    // Empties what earlier tests may have left in the box, so that the check below sees this
    // export's refusals alone.
    platform::TakeRefusals();
    cWebExport web = Export();
    std::array<bool, 10> housed{};
    EXPECT_FALSE(web.WriteNeighborhood({{2, 1, 2, "Smith"}}, housed));
    EXPECT_NE(web.Error().find("neighborhood.html is a named pipe, not a file: the page was not written."),
              std::string::npos)
        << web.Error();
    EXPECT_TRUE(platform::TakeRefusals().empty());
    // Looks at the kind of file without opening it, since reading a pipe that has no writer would
    // wait.
    EXPECT_EQ(fs::symlink_status(pages / "neighborhood.html").type(), fs::file_type::fifo);
}

}  // namespace

// A template's per-family block takes whatever line ends it is written
// with; one left open is copied as it stands rather than lost.
TEST_F(WebExportFolder, TheFamilyBlockKeepsTheLinesThatFitEachFamily) {
    struct Case {
        const char* name;
        std::string page;
        std::string expected;
    };
    // Conditional lines are dropped when they do not fit the family, and kept with their marker
    // when they do. The line for many members starts with a blank and must still be recognised.
    const std::string block = "<!--each family-->\r\n^^^^tova_neighborhood_familyX_name^^^^:\r\n"
                              "<!--one member--> one;\r\n <!--many members--> many;\r\n"
                              "<!--housed--> lot ^^^^tova_neighborhood_familyX_lot^^^^\r\n"
                              "<!--unhoused--> no lot\r\n<!--end each family-->\r\n";
    // Smith has two members and lot 1, so the many and housed lines stay. A&B has one member and
    // no lot and keeps the other two. Without an end marker the start line stays in the page, the
    // family count is still filled in, and the per-family name comes out empty.
    const Case cases[] = {
        {"crlf", "<ol>\r\n" + block + "</ol>\r\n",
         "<ol>\r\nSmith:\r\n <!--many members--> many;\r\n<!--housed--> lot 1\r\n"
         "A&amp;B:\r\n<!--one member--> one;\r\n<!--unhoused--> no lot\r\n</ol>\r\n"},
        {"unclosed", "<!--each family-->\n^^^^tova_neighborhood_numfamilies^^^^ ^^^^tova_neighborhood_familyX_name^^^^\n",
         "<!--each family-->\n2 \n"},
    };
    for (const Case& c : cases) {
        // Overwrites the template in the scratch folder, so the project's own file is not touched.
        WriteBytes(templates / "english" / "neighborhood.html", c.page);
        cWebExport web = Export();
        ASSERT_TRUE(web.WriteNeighborhood({{2, 1, 2, "Smith"}, {7, 0, 1, "A&B"}}, {})) << web.Error();
        EXPECT_EQ(ReadBytes(pages / "neighborhood.html"), c.expected) << c.name;
    }
}
