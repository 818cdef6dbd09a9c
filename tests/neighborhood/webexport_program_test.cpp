// webexport on a copy of the starter data: the pages of a family and of the
// neighbourhood against golden texts (tests/neighborhood/golden/web/starter/,
// TOVA_BLESS=1 rewrites them), its "wrote" lines, the content file it
// decodes and its failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/ProgramDataRoot.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

::testing::AssertionResult MatchesStarterGolden(const std::string& text, const std::string& name) {
    // The golden lives in the source tree, not in the scratch folder, so a blessing run changes
    // files of the checkout itself.
    const fs::path path = fs::path(TOVA_SOURCE_DIR) / "tests/neighborhood/golden/web/starter" / name;
    const char* bless = std::getenv("TOVA_BLESS");
    // Just the value "1" blesses; with anything else set the texts are still compared. A blessing
    // run succeeds without comparing, so it proves nothing about the text it writes.
    if (bless && std::string(bless) == "1") {
        fs::create_directories(path.parent_path());
        tova_test::WriteBytes(path, text);
        return ::testing::AssertionSuccess();
    }
    if (!fs::exists(path)) return ::testing::AssertionFailure() << "no golden " << path << "; run with TOVA_BLESS=1";
    // The comparison is byte for byte, so a changed line ending or trailing blank fails as much as
    // a changed word.
    if (tova_test::ReadBytes(path) == text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " differs from its golden:\n" << text;
}

class WebexportProgram : public tova_test::ProgramDataRootTest {
protected:
    tova_test::ProgramRun Run(std::vector<std::string> args) { return tova_test::RunProgram("webexport", args); }
    // This initialiser runs while the fixture is constructed, before any SetUp, so the base class
    // must have set scratch by the end of its own construction. It names the folder without
    // creating it.
    fs::path out = scratch / "pages";
};

TEST_F(WebexportProgram, AFamilysPagesEqualTheirGoldens) {
    const auto run = Run({"--data", root, "--family", "1", "--out", out.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    const fs::path folder = out / "Lark_5_Vux_Lane";
    for (const char* page : {"family.html", "familymember1.html", "familymember2.html", "scrapbook1.html"}) {
        // The newline at the end of the searched text ties the match to the end of the printed
        // path, so a longer file name that merely begins the same way does not pass.
        EXPECT_NE(run.out.find("wrote " + (folder / page).string() + "\n"), std::string::npos) << run.out;
        EXPECT_TRUE(MatchesStarterGolden(tova_test::ReadBytes(folder / page), page));
    }
    // The Larks are two, so a third member page would mean the export made a page for nobody.
    EXPECT_FALSE(fs::exists(folder / "familymember3.html"));
    const fs::path pub = out / "Export" / "Lark_1.pub";
    EXPECT_NE(run.out.find("wrote " + pub.string() + "\n"), std::string::npos) << run.out;
    // The content file is not compared as raw bytes: a second run of the same program decodes it
    // to standard output, and the checks below read that text.
    const auto decoded = Run({"--pub", pub.string()});
    ASSERT_EQ(decoded.code, 0) << decoded.err;
    EXPECT_EQ(decoded.out.rfind("[Content]\r\nType=FamilyHouse\r\n", 0), 0u) << decoded.out;
    // The line breaks on both sides make this a match of one whole line, so neither a longer key
    // nor a longer value can satisfy it.
    EXPECT_NE(decoded.out.find("\r\ntova_family_name=Lark\r\n"), std::string::npos);
    EXPECT_NE(decoded.out.find("\r\nWebPages=Lark_5_Vux_Lane\r\n"), std::string::npos);
    // The family file it names lies beside it, named as written.
    const size_t famFile = decoded.out.find("\r\nFamFile=");
    ASSERT_NE(famFile, std::string::npos);
    // Ten characters are skipped: two for the line break and eight for "FamFile=". The assertion
    // above must come first, since adding to npos would wrap round to a small offset.
    const size_t nameAt = famFile + 10;
    const std::string named = decoded.out.substr(nameAt, decoded.out.find("\r\n", nameAt) - nameAt);
    EXPECT_EQ(named, "Lark_1.FAM");
    EXPECT_TRUE(fs::exists(out / "Export" / named)) << named;
    // The export writes nothing into the data root's pages.
    EXPECT_FALSE(fs::exists(fs::path(root) / "UserData" / "Web Pages"));
}

// Every starter person has an age of its own and the sex its body is: each
// member page shows the sex the neighbourhood source gives, a grown-up's
// page no school grade, and the Hollises' son's page a child at school
// with the grade his report card shows.
const std::map<std::string, std::string> kStarterSexes = {
    {"Colin", "Male"},   {"Dora", "Female"}, {"Ann", "Female"}, {"Bert", "Male"},  {"Nora", "Female"},
    {"Marta", "Female"}, {"Leo", "Male"},    {"Iris", "Female"}, {"Sam", "Male"},
};

TEST_F(WebexportProgram, StarterPeopleArePagedWithTheirAgesAndSexes) {
    int members = 0, children = 0;
    for (const char* family : {"1", "2", "3", "4"}) {
        SCOPED_TRACE(family);
        // Each family is exported to a folder of its own. In a shared one the walk below would
        // meet the earlier families' pages again and the total of nine would come out too high.
        const fs::path pages = out / family;
        const auto run = Run({"--data", root, "--family", family, "--out", pages.string()});
        ASSERT_EQ(run.code, 0) << run.err;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(pages)) {
            if (e.path().filename().string().rfind("familymember", 0) != 0) continue;
            ++members;
            const std::string page = tova_test::ReadBytes(e.path());
            const size_t title = page.find("<title>"), titleEnd = page.find("</title>");
            ASSERT_NE(titleEnd, std::string::npos) << page;
            // The 7 is the length of "<title>", so the name is exactly what stands between the two
            // tags; it is then the key into kStarterSexes.
            const std::string name = page.substr(title + 7, titleEnd - title - 7);
            const auto sex = kStarterSexes.find(name);
            ASSERT_NE(sex, kStarterSexes.end()) << name;
            if (name == "Sam") {
                ++children;
                EXPECT_NE(page.find("<td>" + sex->second + ", Child</td>"), std::string::npos) << page;
                EXPECT_NE(page.find("School"), std::string::npos) << page;
                EXPECT_NE(page.find(">C<"), std::string::npos) << "the grade a new pupil has\n" << page;
                continue;
            }
            EXPECT_NE(page.find("<td>" + sex->second + ", Adult</td>"), std::string::npos) << name << "\n" << page;
            EXPECT_EQ(page.find("School"), std::string::npos) << e.path() << "\n" << page;
        }
    }
    // Two Larks, two Smiths, Nora and four Hollises make nine. The count also keeps the test from
    // passing when the walk finds no member pages and so checks nothing.
    EXPECT_EQ(members, 9) << "the Larks, the Smiths, Nora and the Hollises";
    EXPECT_EQ(children, 1);
}

TEST_F(WebexportProgram, TheNeighborhoodPagesListItsFamilies) {
    const auto run = Run({"--data", root, "--neighborhood", "--out", out.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    // The prefix keeps these goldens apart from those of a family's own pages in the same folder:
    // family1.html is compared with hood_family1.html.
    for (const char* page : {"neighborhood.html", "family1.html", "family2.html", "family3.html", "family4.html"})
        EXPECT_TRUE(MatchesStarterGolden(tova_test::ReadBytes(out / page), std::string("hood_") + page));
    EXPECT_FALSE(fs::exists(out / "family5.html"));
    EXPECT_TRUE(fs::exists(out / "NeighborhoodGFX" / "lot10thumb.gif"));
}

// From the neighbourhood page a reader reaches every lot's picture and,
// through the page of each family it counts, that family's own pages.
TEST_F(WebexportProgram, TheNeighborhoodPageReachesEveryLotAndEveryFamily) {
    // The neighbourhood and all four families go into the same folder, because the links followed
    // below lead from the one export's pages to the other's.
    ASSERT_EQ(Run({"--data", root, "--neighborhood", "--out", out.string()}).code, 0);
    for (const char* family : {"1", "2", "3", "4"})
        ASSERT_EQ(Run({"--data", root, "--family", family, "--out", out.string()}).code, 0) << family;
    const std::string hood = tova_test::ReadBytes(out / "neighborhood.html");
    for (int lot = 1; lot <= 10; ++lot) {
        const std::string picture = "NeighborhoodGFX/lot" + std::to_string(lot) + "thumb.gif";
        EXPECT_NE(hood.find("src=\"" + picture + "\""), std::string::npos) << picture;
        EXPECT_TRUE(fs::exists(out / picture)) << picture;
    }
    // The list is text a reader sees without scripts: one item per family,
    // naming it, its people and its lot, linking its page.
    EXPECT_EQ(hood.find("<script"), std::string::npos) << hood;
    // The item's body is matched with [\s\S] because a dot does not match a line break here, and
    // lazily, so that it ends at the first </li> instead of swallowing the items after it.
    const std::regex item("<li><a href=\"([^\"]+)\">The ([^<]+) family</a>:([\\s\\S]*?)</li>");
    std::vector<std::string> listed;
    int families = 0;
    for (std::sregex_iterator it(hood.begin(), hood.end(), item), end; it != end; ++it) {
        ++families;
        EXPECT_TRUE(fs::is_regular_file(out / (*it)[1].str())) << "the list links " << (*it)[1];
        // What a reader sees: the marks unseen, blanks run together.
        std::string text = std::regex_replace((*it)[3].str(), std::regex("<!--[^>]*-->"), "");
        text = std::regex_replace(text, std::regex("\\s+"), " ");
        // This takes at most one blank from each end, so it relies on the line before having
        // shrunk every run to one. A body of "\n  2 members,\n living on lot 1.\n" becomes " 2
        // members, living on lot 1. " and then loses its outer blanks.
        text = std::regex_replace(text, std::regex("^ | $"), "");
        listed.push_back((*it)[2].str() + ": " + text);
    }
    EXPECT_EQ(families, 4) << hood;
    for (const char* family : {"Smith: 2 members, living on lot 1.", "Hollis: 4 members, living on lot 3.",
                               "Lark: 2 members, living on lot 5.", "Newbie: 1 member, living in no lot."})
        EXPECT_NE(std::find(listed.begin(), listed.end(), family), listed.end()) << family << "\n" << hood;
    std::vector<std::string> pageFacts;
    for (int j = 1; j <= families; ++j) {
        const std::string page = tova_test::ReadBytes(out / ("family" + std::to_string(j) + ".html"));
        const std::string link = "<a href=\"";
        // The first link on the page is taken as the one to the family's own pages; a link put in
        // front of it would be the one checked instead.
        const size_t href = page.find(link);
        ASSERT_NE(href, std::string::npos) << page;
        const size_t start = href + link.size();
        const std::string target = page.substr(start, page.find('"', start) - start);
        EXPECT_TRUE(fs::exists(out / target)) << "family" << j << ".html links " << target;
        // Its line about the family as a reader sees it: the count and the
        // lot said rightly for a family of one and one without a lot.
        std::string text = std::regex_replace(page, std::regex("<!--[^>]*-->"), "");
        text = std::regex_replace(text, std::regex("\\s+"), " ");
        // The match holds iterators into text, not copies, so text must outlive facts and stay
        // unchanged until the wanted words are copied out below.
        const std::smatch facts = [&text] {
            std::smatch m;
            std::regex_search(text, m, std::regex("<p>(Family [^<]*)</p>"));
            return m;
        }();
        ASSERT_FALSE(facts.empty()) << page;
        pageFacts.push_back(facts[1].str());
    }
    // The facts are looked for among all the pages, so the test does not fix which numbered page
    // tells of which family.
    for (const char* facts : {"Family 2, living on lot 1, 2 members.", "Family 4, living on lot 3, 4 members.",
                              "Family 1, living on lot 5, 2 members.", "Family 3, living in no lot, 1 member."})
        EXPECT_NE(std::find(pageFacts.begin(), pageFacts.end(), facts), pageFacts.end()) << facts;
}

TEST_F(WebexportProgram, FailuresExitWithAReason) {
    // Code 2 goes with arguments the program rejects, answered by its usage line; code 1 with
    // well-formed requests that fail on what they name. The err text need only occur somewhere in
    // the output.
    const struct {
        const char* what;
        std::vector<std::string> args;
        int code;
        const char* err;
    } cases[] = {
        {"no such family", {"--data", root, "--family", "99", "--out", out.string()}, 1, "webexport: no family 99\n"},
        {"family and neighbourhood", {"--data", root, "--family", "1", "--neighborhood", "--out", out.string()}, 2,
         "usage: webexport"},
        {"no output folder", {"--data", root, "--family", "1"}, 2, "usage: webexport"},
        {"a family number that is not one", {"--data", root, "--family", "1x", "--out", out.string()}, 2,
         "usage: webexport"},
        {"a content file that is not one", {"--pub", root + "/GameData/Tuning.txt"}, 1, "is not a content file"},
        {"a missing content file", {"--pub", root + "/none.pub"}, 1, "cannot read"},
    };
    for (const auto& c : cases) {
        const auto run = Run(c.args);
        EXPECT_EQ(run.code, c.code) << c.what;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.what << ": " << run.err;
    }
}

TEST_F(WebexportProgram, MissingTemplatesFailTheExport) {
    // Family 1 lives on lot 5, so removing this one folder takes away the templates its pages are
    // made from.
    fs::remove_all(fs::path(root) / "UserData" / "Web Templates" / "english" / "5_Vux_Lane");
    const auto run = Run({"--data", root, "--family", "1", "--out", out.string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("no templates in"), std::string::npos) << run.err;
    // The failure must leave no Export folder behind, since a content file there would name web
    // pages that were not made.
    EXPECT_FALSE(fs::exists(out / "Export"));
}

}  // namespace
