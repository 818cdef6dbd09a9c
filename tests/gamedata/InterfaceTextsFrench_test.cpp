// Every text of the game's interface text files (the windows' and the
// people panel's) that the English game shows has its French words: each
// set read from the built files as the game reads them, so a set added in
// English alone fails here by itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "resfile/MemHandle.h"
#include "resfile/SeqResFile.h"
#include "resfile/StringSet.h"
#include "resfile/TypeCode.h"

namespace {

constexpr int kEnglishSlot = 0;  // language 1
constexpr int kFrenchSlot = 2;   // language 3

class InterfaceTextsFrench : public ::testing::TestWithParam<const char*> {};

TEST_P(InterfaceTextsFrench, EveryEnglishTextHasItsFrenchWords) {
    const std::filesystem::path path = std::filesystem::path(TOVA_BIN_DIR) / ".." / "data" / "GameData" / GetParam();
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
        EXPECT_EQ(set.GetCount(kFrenchSlot), set.GetCount(kEnglishSlot));
        for (int n = 1; n <= set.GetCount(kEnglishSlot); ++n) {
            const char* english = set.GetString(n, kEnglishSlot);
            if (english == nullptr || *english == '\0') continue;
            EXPECT_EQ(set.GetOrigin(n, kFrenchSlot), kFrenchSlot) << "text " << n << " \"" << english << "\" has no French";
        }
    }
    file.Close();
}

INSTANTIATE_TEST_SUITE_P(Files, InterfaceTextsFrench, ::testing::Values("UIText.iff", "live.iff", "Careers.iff", "Credits.iff"));

}  // namespace
