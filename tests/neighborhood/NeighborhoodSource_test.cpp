// The content compiler's neighbourhood sources: family lines read or
// refused with the line that is wrong, and the starter families made on a
// data root as the game's own operations make them.
#include "tools/contentc/NeighborhoodSources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/CopyDataRoot.h"
#include "support/CompileContent.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

TEST(NeighborhoodSource, FamilyLinesAreRead) {
    NeighborhoodSource source;
    std::string error;
    ASSERT_TRUE(ParseNeighborhoodSource("s.hood",
                                        "# families\n\nfamily Lark lot 5 members 2\n"
                                        "family \"Van Dyke\" funds 0 members 8 lot 0  # no house\n"
                                        "family Solo\n",
                                        source, error))
        << error;
    ASSERT_EQ(source.families.size(), 3u);
    EXPECT_EQ(source.families[0].name, "Lark");
    EXPECT_EQ(source.families[0].lot, 5);
    EXPECT_EQ(source.families[0].members, 2);
    EXPECT_FALSE(source.families[0].funds.has_value());
    EXPECT_EQ(source.families[0].line, 3);
    EXPECT_EQ(source.families[1].name, "Van Dyke");
    EXPECT_EQ(source.families[1].funds.value_or(-1), 0);
    EXPECT_EQ(source.families[1].members, 8);
    EXPECT_EQ(source.families[2].members, 0);
}

TEST(NeighborhoodSource, BadLinesAreRefusedWithTheirLine) {
    const struct {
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
        {"family \"\x01\"\n", "s.hood:1: a control character in the name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        NeighborhoodSource source;
        std::string error;
        EXPECT_FALSE(ParseNeighborhoodSource("s.hood", c.text, source, error));
        EXPECT_EQ(error, c.message);
    }
    NeighborhoodSource source;
    std::string error;
    EXPECT_FALSE(ParseNeighborhoodSource("s.hood", "family " + std::string(64, 'n') + "\n", source, error));
    EXPECT_EQ(error, "s.hood:1: a family name has at most 63 characters");
}

// The starter data root less its neighbourhood and characters.
class NeighborhoodSourceRoot : public ::testing::Test {
protected:
    void SetUp() override {
        const std::error_code copied = tova_test::CopyDataRoot(tova_test::StarterDataRoot(), root.Path());
        ASSERT_FALSE(copied) << copied.message();
        fs::remove(root.Path() / "UserData" / "Neighborhood.iff");
        fs::remove_all(root.Path() / "UserData" / "Characters");
        fs::create_directories(root.Path() / "UserData" / "Characters");
    }
    tova_test::ProgramRun Compile(const std::string& text) {
        const std::string path = (scratch / "families.hood").string();
        std::ofstream(path, std::ios::binary) << text;
        return tova_test::CompileContent({"--out", root.Path().string(), path});
    }
    std::string List(const fs::path& data) {
        const tova_test::ProgramRun run = tova_test::RunProgram("ngh", {"--data", data.string(), "list"});
        EXPECT_EQ(run.code, 0) << run.err;
        return run.out;
    }
    tova_test::ScratchDir root, scratch;
};

// The starter source makes the families, lots and members the starter data
// has.
TEST_F(NeighborhoodSourceRoot, TheStarterSourceMakesTheStarterFamilies) {
    std::ifstream in(fs::path(TOVA_SOURCE_DIR) / "content" / "UserData" / "Starter.hood", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const tova_test::ProgramRun run = Compile(text);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(List(root.Path()), List(fs::path(TOVA_BIN_DIR) / ".." / "data"));
    EXPECT_TRUE(fs::exists(root.Path() / "UserData" / "Characters" / "User00004.iff"));
}

TEST_F(NeighborhoodSourceRoot, FundsAreKeptAndAFamilyThatCannotMoveInIsReported) {
    const tova_test::ProgramRun run = Compile("family Rich funds 123456 members 1\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(List(root.Path()).find("family 1 \"Rich\" lot 0 funds 123456 members 1\n"), std::string::npos);

    // Lot 5 is taken by the first family of this source.
    const tova_test::ProgramRun taken = Compile("family A lot 5 members 1\nfamily B lot 5 members 1\n");
    EXPECT_EQ(taken.code, 1);
    EXPECT_NE(taken.err.find("families.hood:2: the family could not move into lot 5"), std::string::npos) << taken.err;
}

TEST(NeighborhoodSource, ARootWithoutGameDataIsRefused) {
    tova_test::ScratchDir root, scratch;
    const std::string path = (scratch / "f.hood").string();
    std::ofstream(path, std::ios::binary) << "family A\n";
    const tova_test::ProgramRun run = tova_test::CompileContent({"--out", root.Path().string(), path});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("f.hood: the data root has no game data"), std::string::npos) << run.err;
}

}  // namespace
