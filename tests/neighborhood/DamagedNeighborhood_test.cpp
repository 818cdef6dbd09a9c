// What the game does with a neighbourhood file it cannot take as it was,
// answered both ways: No leaves every byte where it was; Yes moves the file
// aside under a free name and begins a new neighbourhood; a mended file is
// copied aside and saved mended.
#include "neighborhood/DamagedNeighborhood.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/Family.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodConstants.h"
#include "gamedata/NeighborhoodFakes.h"
#include "resfile/IFFResFile2.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

struct Boxes {
    int answer = 4;
    std::vector<std::string> shown;
    tova::DamageBox Box() {
        return [this](const std::string& text, const std::string& caption, int kind) {
            shown.push_back(caption + ": " + text + (kind == 2 ? " [yes/no]" : ""));
            return kind == 2 ? answer : 3;
        };
    }
};

class DamagedNeighborhood : public ::testing::Test {
protected:
    void SetUp() override {
        tova::NeighborhoodConstants::Instance().Reset();
        services.AddPerson(0x100, "Ada");
        services.AddPerson(0x200, "Bo");
        path = (dir / "Neighborhood.iff").string();
        tova::Neighborhood hood(services);
        hood.SetPath(path.c_str());
        ASSERT_EQ(hood.Init(), 0);
        tova::Family* a = hood.NewFamily();
        a->SetName("Smith");
        ASSERT_EQ(hood.AddToFamily(*hood.FindNeighborByGUID(0x100), *a), 0);
        tova::Family* b = hood.NewFamily();
        b->SetName("Lark");
        ASSERT_EQ(hood.AddToFamily(*hood.FindNeighborByGUID(0x200), *b), 0);
        ASSERT_EQ(hood.MoveFamilyToLot(*a, 1), 0);
        ASSERT_EQ(hood.MoveFamilyToLot(*b, 5), 0);
        ASSERT_EQ(hood.Save(tova::Neighborhood::kDefaultSaveVersion), 0);
        good = tova_test::ReadBytes(path);
    }
    fs::path Aside(const char* name = "Neighborhood-damaged.iff") const { return dir / name; }

    tova_test::ScratchDir dir;
    tova_test::FakeNeighborhoodServices services;
    std::string path, good;
};

TEST_F(DamagedNeighborhood, NoLeavesTheFileWhereItWasAndYesBeginsANewOneBesideIt) {
    const std::string cut = good.substr(0, good.size() - 30);
    for (const int answer : {2, 4}) {
        SCOPED_TRACE(answer);
        tova_test::WriteBytes(path, cut);
        // A copy of an earlier damage keeps its own name.
        tova_test::WriteBytes(Aside(), "an earlier damaged file");
        Boxes boxes;
        boxes.answer = answer;
        tova::Neighborhood hood(services);
        hood.SetPath(path.c_str());
        const int status = hood.Init();
        ASSERT_NE(status, 0);
        const std::string problem = hood.GetLoadProblem();
        EXPECT_EQ(problem, "The file is cut short: its record list is gone.");
        const bool goesOn = tova::SettleNeighborhoodFile(hood, status, boxes.Box(), "");
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0], "Damaged neighbourhood: The neighbourhood file cannot be read. " + problem +
                                      " Start a new neighbourhood? The damaged file is kept as "
                                      "Neighborhood-damaged-2.iff. [yes/no]");
        EXPECT_EQ(tova_test::ReadBytes(Aside()), "an earlier damaged file");
        if (answer == 2) {
            EXPECT_FALSE(goesOn);
            EXPECT_EQ(tova_test::ReadBytes(path), cut);
            EXPECT_FALSE(fs::exists(Aside("Neighborhood-damaged-2.iff")));
        } else {
            EXPECT_TRUE(goesOn);
            EXPECT_EQ(tova_test::ReadBytes(Aside("Neighborhood-damaged-2.iff")), cut);
            EXPECT_FALSE(hood.RefusedItsFile());
            EXPECT_EQ(hood.FindFamily(1), nullptr) << "a new neighbourhood";
            fs::remove(Aside("Neighborhood-damaged-2.iff"));
        }
    }
}

TEST_F(DamagedNeighborhood, AMendedFileIsCopiedAsideToldAndSavedMended) {
    {
        IFFResFile2 file;
        ASSERT_EQ(file.Open(path), 0);
        tova::Family lark;
        ASSERT_TRUE(lark.Load(file, 2));
        lark.lot = 1;
        // A damaged file's name: a line break and a byte of no letter.
        lark.SetName("La\nrk\x90");
        ASSERT_TRUE(lark.Save(file));
        file.Close();
    }
    const std::string spoiled = tova_test::ReadBytes(path);
    Boxes boxes;
    tova::Neighborhood hood(services);
    hood.SetPath(path.c_str());
    ASSERT_EQ(hood.Init(), 0);
    ASSERT_EQ(hood.GetMends().size(), 1u);
    EXPECT_TRUE(tova::SettleNeighborhoodFile(hood, 0, boxes.Box(), ""));
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string mend = hood.GetMends()[0];
    const size_t name = mend.find("(La\nrk\x90)");
    ASSERT_NE(name, std::string::npos) << mend;
    EXPECT_EQ(boxes.shown[0], "Damaged neighbourhood: The neighbourhood file was damaged and has been mended. " +
                                  mend.substr(0, name) + "(La\\x0Ark\\x90)" + mend.substr(name + 8) +
                                  " The file as it was is kept as Neighborhood-damaged.iff.");
    EXPECT_EQ(tova_test::ReadBytes(Aside()), spoiled);
    tova::Neighborhood again(services);
    again.SetPath(path.c_str());
    ASSERT_EQ(again.Init(), 0);
    EXPECT_TRUE(again.GetMends().empty());
    ASSERT_NE(again.FindFamily(1), nullptr);
    ASSERT_NE(again.FindFamily(2), nullptr);
    EXPECT_EQ(again.FindFamily(1)->lot + again.FindFamily(2)->lot, 1) << "one keeps lot 1, the other has none";
}

}  // namespace
