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
#include "platform/FifoReader.h"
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
    // The neighbourhood file written as `bytes` and opened by `hood`, as the
    // game opens it at start-up; the status the opening gave.
    int Open(tova::Neighborhood& hood, const std::string& bytes) const {
        tova_test::WriteBytes(path, bytes);
        hood.SetPath(path.c_str());
        return hood.Init();
    }

    tova_test::ScratchDir dir;
    tova_test::FakeNeighborhoodServices services;
    std::string path, good;
};

TEST_F(DamagedNeighborhood, NoLeavesTheFileWhereItWasAndYesBeginsANewOneBesideIt) {
    const std::string cut = good.substr(0, good.size() - 30);
    for (const int answer : {2, 4}) {
        SCOPED_TRACE(answer);
        // A copy of an earlier damage keeps its own name.
        tova_test::WriteBytes(Aside(), "an earlier damaged file");
        Boxes boxes{answer, {}};
        tova::Neighborhood hood(services);
        const int status = Open(hood, cut);
        ASSERT_NE(status, 0);
        const std::string problem = hood.GetLoadProblem();
        EXPECT_EQ(problem, "The file is cut short: its record list is gone.");
        const bool goesOn = tova::SettleNeighborhoodFile(hood, status, boxes.Box(), "");
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0], "Damaged neighbourhood: The neighbourhood file cannot be read. " + problem +
                                      " Start a new neighbourhood? If you do, the damaged file is kept as "
                                      "Neighborhood-damaged-2.iff; if not, the game ends and leaves the file as it "
                                      "is. [yes/no]");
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

// The record's body (after `skip` bytes) overwritten with `fill`, found by
// walking the file's chunks; the chunk chain and map stay whole.
std::string Spoil(std::string bytes, const char* type, int id, size_t skip, char fill) {
    constexpr size_t kFileHeader = 64, kChunkHeader = 76;
    for (size_t at = kFileHeader; at + kChunkHeader <= bytes.size();) {
        const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])); };
        const size_t size = byte(4) << 24 | byte(5) << 16 | byte(6) << 8 | byte(7);
        const int chunkId = static_cast<int16_t>(byte(8) << 8 | byte(9));
        if (size < kChunkHeader) break;
        if (bytes.compare(at, 4, type) == 0 && chunkId == id) {
            for (size_t i = at + kChunkHeader + skip; i < at + size; ++i) bytes[i] = fill;
            return bytes;
        }
        at += size;
    }
    ADD_FAILURE() << "no " << type << " " << id;
    return bytes;
}

// Every damage the reader could not see: each is refused and told, the file
// kept aside byte for byte on Yes and left as it was on No, and no
// character file goes with the new neighbourhood's save.
TEST_F(DamagedNeighborhood, EachUnseenDamageIsRefusedKeptAsideAndNoCharacterFileGoes) {
    const std::string ada = (dir / "Characters" / "User00000.iff").string();
    fs::create_directories(dir / "Characters");
    tova_test::WriteBytes(ada, "Ada's character");
    services.AddPerson(0x100, "Ada", true, ada);
    // The people's data as the game keeps it: each names his own family.
    const std::string kept = [&] {
        tova::Neighborhood hood(services);
        hood.SetPath(path.c_str());
        EXPECT_EQ(hood.Init(), 0);
        for (const int32_t guid : {0x100, 0x200}) hood.FindNeighborByGUID(guid)->personDataVersion = tova::Neighbor::kPersonDataVersion;
        EXPECT_EQ(hood.Save(tova::Neighborhood::kDefaultSaveVersion), 0);
        return tova_test::ReadBytes(path);
    }();
    const std::string removed = [&] {
        tova_test::WriteBytes(path, kept);
        IFFResFile2 file;
        EXPECT_EQ(file.Open(path), 0);
        MemHandle h = file.GetResource(tova::kFamilyChunk, 2, nullptr);
        EXPECT_NE(h, nullptr);
        EXPECT_EQ(file.DeleteResource(h), 0);
        file.Close();
        return tova_test::ReadBytes(path);
    }();
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"'FAMI' 2 zeroed", Spoil(kept, "FAMI", 2, 0, 0)},
        {"'FAMI' 2's fields zeroed", Spoil(kept, "FAMI", 2, 12, 0)},
        {"'FAMI' 2 filled with 0xFF", Spoil(kept, "FAMI", 2, 0, '\xFF')},
        {"'NBRS' 1 zeroed", Spoil(kept, "NBRS", 1, 0, 0)},
        {"'NGBH' 1 zeroed", Spoil(kept, "NGBH", 1, 0, 0)},
        {"'NGBH' 1 filled with 0xFF", Spoil(kept, "NGBH", 1, 0, '\xFF')},
        {"'FAMI' 2 removed", removed},
    };
    // Each answered both ways, held to the question's words: Yes keeps the
    // file aside under the name the box gives; No ends the game with the
    // file where and as it was.
    for (const auto& [what, bytes] : cases) {
        for (const int answer : {4, 2}) {
            SCOPED_TRACE(std::string(what) + (answer == 4 ? ", Yes" : ", No"));
            ASSERT_NE(bytes, kept);
            Boxes boxes{answer, {}};
            tova::Neighborhood hood(services);
            const int status = Open(hood, bytes);
            ASSERT_NE(status, 0);
            EXPECT_TRUE(hood.RefusedItsFile());
            const std::string problem = hood.GetLoadProblem();
            EXPECT_FALSE(problem.empty());
            EXPECT_EQ(tova::SettleNeighborhoodFile(hood, status, boxes.Box(), ""), answer == 4);
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_NE(boxes.shown[0].find("cannot be read. " + problem), std::string::npos) << boxes.shown[0];
            EXPECT_NE(boxes.shown[0].find(" If you do, the damaged file is kept as Neighborhood-damaged.iff; if not, "
                                          "the game ends and leaves the file as it is. [yes/no]"),
                      std::string::npos)
                << boxes.shown[0];
            if (answer == 4) {
                EXPECT_TRUE(tova_test::ReadBytes(Aside()) == bytes) << "kept aside as the box says";
            } else {
                EXPECT_TRUE(tova_test::ReadBytes(path) == bytes) << "left as it is";
                EXPECT_FALSE(fs::exists(Aside()));
            }
            EXPECT_EQ(tova_test::ReadBytes(ada), "Ada's character");
            fs::remove(Aside());
        }
    }
}

// A named pipe where the neighbourhood file belongs is told as what it is
// and never opened: opened, it would wait for a writer for ever.
TEST_F(DamagedNeighborhood, APipeInPlaceOfTheFileIsToldAndNeverOpened) {
    fs::remove(path);
    ASSERT_TRUE(tova_test::MakeFifo(path));
    tova::Neighborhood hood(services);
    hood.SetPath(path.c_str());
    const int status = hood.Init();
    ASSERT_NE(status, 0);
    EXPECT_TRUE(hood.RefusedItsFile());
    EXPECT_EQ(hood.GetLoadProblem(), "It is a named pipe, not a file.");
    EXPECT_EQ(tova::KeepDamagedCopy(path), "");
    Boxes boxes;
    boxes.answer = 2;
    EXPECT_FALSE(tova::SettleNeighborhoodFile(hood, status, boxes.Box(), ""));
    EXPECT_TRUE(fs::is_fifo(path));
}

}  // namespace
