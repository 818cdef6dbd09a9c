// Every text of our own content's text files that the English game shows has
// its French words: each file the content's GameData sources compile string
// sets into, each set read from the built file as the game reads it, so a
// file or a set added in English alone fails here by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "gamedata/Careers.h"
#include "resfile/MemHandle.h"
#include "resfile/ReconObject.h"
#include "resfile/SeqResFile.h"
#include "resfile/StringSet.h"
#include "resfile/TypeCode.h"

namespace {

constexpr int kEnglishSlot = 0;  // language 1
constexpr int kFrenchSlot = 2;   // language 3

// The built files (their paths under the data root) that the GameData
// sources put string sets into.
std::vector<std::string> TextFiles() {
    std::set<std::string> files;
    const std::filesystem::path folder = std::filesystem::path(TOVA_SOURCE_DIR) / "content" / "GameData";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".res") continue;
        std::ifstream in(entry.path());
        std::string line, file;
        while (std::getline(in, line)) {
            if (line.rfind("file ", 0) == 0) file = line.substr(5);
            if (line.rfind("strings ", 0) == 0 && !file.empty()) files.insert(file);
        }
    }
    return {files.begin(), files.end()};
}

// Numbers, prices and signs read alike in every language.
bool HasWords(const char* text) {
    return std::any_of(text, text + std::char_traits<char>::length(text),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

// The price of a catalogue entry "name|price|description", or empty.
std::string PriceField(const std::string& text) {
    const size_t first = text.find('|');
    if (first == std::string::npos) return {};
    const size_t second = text.find('|', first + 1);
    return text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

class InterfaceTextsFrench : public ::testing::TestWithParam<std::string> {};

TEST(InterfaceTextsFrenchFiles, TheSourcesNameTheirTextFiles) {
    const std::vector<std::string> files = TextFiles();
    for (const char* file : {"GameData/UIText.iff", "GameData/behavior.iff", "GameData/build.iff", "GameData/Careers.iff"})
        EXPECT_NE(std::find(files.begin(), files.end(), file), files.end()) << file;
}

TEST_P(InterfaceTextsFrench, EveryEnglishTextHasItsFrenchWords) {
    const std::filesystem::path path = std::filesystem::path(TOVA_BIN_DIR) / ".." / "data" / GetParam();
    StdResFile file;
    ASSERT_EQ(file.Open(path.string()), 0) << path;
    std::set<ResId> ids;
    for (const ResType type : {TypeCode("STR#"), kCaretTextType})
        for (int i = 1; i <= file.CountResources(type); ++i) {
            MemHandle h = file.GetIndexedResource(type, i, nullptr);
            ResId id = 0;
            if (h && file.GetId(h, id) == 0) ids.insert(id);
            if (h) file.ReleaseResource(h);
        }
    ASSERT_FALSE(ids.empty()) << "the file's sets are read";
    for (const ResId id : ids) {
        SCOPED_TRACE("set " + std::to_string(id));
        StringSet set;
        ASSERT_EQ(set.LoadFromFile(&file, id, true), 0);
        bool worded = false;
        for (int n = 1; n <= set.GetCount(kEnglishSlot); ++n) {
            const char* english = set.GetString(n, kEnglishSlot);
            if (english == nullptr || !HasWords(english)) continue;
            worded = true;
            EXPECT_EQ(set.GetOrigin(n, kFrenchSlot), kFrenchSlot) << "text " << n << " \"" << english << "\" has no French";
            if (set.GetOrigin(n, kFrenchSlot) == kFrenchSlot)
                EXPECT_EQ(PriceField(set.GetString(n, kFrenchSlot)), PriceField(english))
                    << "text " << n << " \"" << english << "\" costs the same in French";
        }
        if (worded) EXPECT_EQ(set.GetCount(kFrenchSlot), set.GetCount(kEnglishSlot));
    }
    file.Close();
}

// A level's title in a career record is English only: the people panel shows
// it in the player's language only when the career's title set names it.
TEST(InterfaceTextsFrenchCareers, EveryNamedCareersTitlesComeFromItsTitleSet) {
    const std::filesystem::path path = std::filesystem::path(TOVA_BIN_DIR) / ".." / "data" / "GameData" / "Careers.iff";
    StdResFile file;
    ASSERT_EQ(file.Open(path.string()), 0) << path;
    const ResType careerType = TypeCode("CARR");
    ASSERT_GT(file.CountResources(careerType), 0);
    for (int i = 1; i <= file.CountResources(careerType); ++i) {
        MemHandle h = file.GetIndexedResource(careerType, i, SwapReconHeader);
        ASSERT_TRUE(h);
        ResId id = 0;
        file.GetId(h, id);
        tova::cCareer career;
        SimpleReconObject<tova::cCareer> record(&career, careerType);
        ASSERT_EQ(ReconObject::ReadFromHandle(record, h), 0);
        file.ReleaseResource(h);
        StringSet own;
        if (own.LoadFromFile(&file, id, true) != 0) continue;  // a career the game gives no texts
        SCOPED_TRACE(career.name);
        StringSet titles;
        ASSERT_EQ(titles.LoadFromFile(&file, static_cast<ResId>(id + 1000), true), 0) << "the career has its title set";
        for (size_t j = 0; j < career.levels.size(); ++j) {
            const char* title = titles.GetString(4 + 2 * static_cast<int>(j), kEnglishSlot);
            EXPECT_TRUE(title != nullptr && *title != '\0') << "level " << j << " \"" << career.levels[j].title << "\" has its title";
        }
    }
    file.Close();
}

INSTANTIATE_TEST_SUITE_P(Files, InterfaceTextsFrench, ::testing::ValuesIn(TextFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = std::filesystem::path(info.param).stem().string();
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

}  // namespace
