// The game's web pages as a visitor follows them: the web button on the
// neighbourhood screen writes every family's pages and the neighbourhood
// page; every picture and page they link is a file that was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/TovaScriptTest.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A link target with its %XX escapes undone.
std::string Unescaped(const std::string& link) {
    std::string out;
    for (size_t i = 0; i < link.size(); ++i) {
        if (link[i] == '%' && i + 2 < link.size()) {
            out += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += link[i];
        }
    }
    return out;
}

class TovaWebPages : public tova_test::TovaScriptTest {};

TEST_F(TovaWebPages, EveryLinkOfTheExportedPagesLeadsToAWrittenFile) {
    const fs::path pages = DataRootInUse() / "UserData" / "Web Pages";
    fs::remove_all(pages);
    const tova_test::ProgramRun run = PlayScript("ticks 5\nanswer 4\npress toolweb\nticks 200\n");
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_TRUE(fs::exists(pages / "neighborhood.html")) << run.out;
    const std::regex link("(?:href|src)=\"([^\"#:]+)\"");
    size_t htmlPages = 0, links = 0;
    std::set<std::string> pictures;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(pages)) {
        if (e.path().extension() != ".html") continue;
        ++htmlPages;
        const std::string text = ReadText(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            const std::string target = Unescaped((*it)[1].str());
            ++links;
            const fs::path file = e.path().parent_path() / target;
            EXPECT_TRUE(fs::is_regular_file(file)) << e.path() << " links " << target;
            if (file.extension() == ".jpg") pictures.insert(file.filename().string());
        }
        // A member's heading names the person and the family once each.
        std::smatch heading;
        if (std::regex_search(text, heading, std::regex("<h1>([^<]*)</h1>"))) {
            std::istringstream words(heading[1].str());
            std::string previous, word;
            while (words >> word) {
                EXPECT_NE(word, previous) << e.path() << ": " << heading[1];
                previous = word;
            }
        }
    }
    EXPECT_GT(htmlPages, 5u);
    EXPECT_GT(links, htmlPages);
    // The pages of a housed family show its house and its members.
    for (const char* picture : {"house-thumb.jpg", "house-exterior.jpg", "house-floor1.jpg", "family1_face.jpg",
                                "family1_full.jpg"})
        EXPECT_EQ(pictures.count(picture), 1u) << picture;
}

// Each housed family's page counts the rooms its house has: a room with a
// bed is a bedroom, one with a toilet, shower or bath a bathroom.
TEST_F(TovaWebPages, AHousesPageCountsItsBedroomsAndBathrooms) {
    const fs::path pages = DataRootInUse() / "UserData" / "Web Pages";
    fs::remove_all(pages);
    const tova_test::ProgramRun run = PlayScript("ticks 5\nanswer 4\npress toolweb\nticks 200\n");
    ASSERT_EQ(run.code, 0) << run.err;
    struct Case {
        const char* family;
        int bedrooms, bathrooms;
    };
    for (const Case& c : {Case{"Smith_1_Vux_Lane", 1, 1}, Case{"Hollis_3_Vux_Lane", 2, 1}, Case{"Lark_5_Vux_Lane", 1, 1}}) {
        const std::string text = ReadText(pages / c.family / "family.html");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(text, m, std::regex("<th>Bedrooms</th><td>(\\d+)</td>.*\\n.*<th>Bathrooms</th><td>(\\d+)</td>")))
            << c.family << ":\n" << text;
        EXPECT_EQ(std::stoi(m[1].str()), c.bedrooms) << c.family;
        EXPECT_EQ(std::stoi(m[2].str()), c.bathrooms) << c.family;
    }
}

}  // namespace
