// What the neighbourhood screen asks or tells as the game starts with a
// family file waiting in the import folder, held to its words: each kind of
// file (whole, bringing a house, with its family or its house's clock
// record damaged, on a lot that is none) answered Yes and No. A file that
// would be refused is told at once and never asked about; a question's
// promise (the bin, the lot, the family moving out) is what the families
// then show, and every file not taken in is on disk byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gamedata/Family.h"
#include "gamedata/FamilyExport.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ReconObject.h"
#include "support/FileChunks.h"
#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kStarterFamilies[] = {
    "family 1 \"Lark\" lot 5 members 2",
    "family 2 \"Smith\" lot 1 members 2",
    "family 3 \"Newbie\" lot 0 members 1",
    "family 4 \"Hollis\" lot 3 members 4",
};

// One box as the headless game prints it: its words and its caption.
struct Shown {
    std::string text, caption;
    bool operator==(const Shown& o) const { return text == o.text && caption == o.caption; }
};

std::ostream& operator<<(std::ostream& os, const Shown& s) { return os << "[" << s.caption << "] " << s.text; }

std::vector<Shown> BoxesIn(const std::string& out) {
    std::vector<Shown> boxes;
    for (size_t at = out.find("box \""); at != std::string::npos; at = out.find("\nbox \"", at)) {
        if (at != 0 && out[at] == '\n') ++at;
        const size_t text = at + 5;
        const size_t split = out.find("\" \"", text);
        const size_t end = split == std::string::npos ? std::string::npos : out.find("\"\n", split + 3);
        if (end == std::string::npos) break;
        boxes.push_back({out.substr(text, split - text), out.substr(split + 3, end - split - 3)});
        at = end;
    }
    return boxes;
}

const std::string kArrived = " family has arrived with their belongings. Shall they join the neighborhood?\n\n";

Shown Question(const std::string& family, const std::string& second) {
    return {"The " + family + kArrived + second, "New family"};
}

Shown Told(const std::string& file, const std::string& problem) {
    return {"The family file " + file + " cannot be read. " + problem + " It is kept as Import/Damaged/" + file + ".",
            "Damaged family file"};
}

class TovaStartupQuestions : public tova_test::TovaScriptTest {
protected:
    void SetUp() override {
        TovaScriptTest::SetUp();
        for (const auto& entry : fs::directory_iterator(Import())) fs::remove_all(entry.path());
    }
    fs::path UserData() const { return DataRootInUse() / "UserData"; }
    fs::path Import() const { return UserData() / "Import"; }
    fs::path House1() const { return UserData() / "Houses" / "House01.iff"; }
    std::string Goodmans() const { return tova_test::ReadBytes(UserData() / "Tutorial.FAM"); }
    // The Smiths' own family file with their house of lot 1, as ngh writes it.
    std::string Smiths() {
        const fs::path out = mScratch / "export";
        fs::create_directories(out);
        const tova_test::ProgramRun run =
            tova_test::RunProgram("ngh", {"--data", DataRootInUse().string(), "export", "2", out.string()});
        EXPECT_EQ(run.code, 0) << run.err;
        return tova_test::ReadBytes(out / "Smith_2.FAM");
    }
    static std::string Zeroed(std::string bytes, const char* type, int id) {
        const auto [begin, end] = tova_test::FindChunk(bytes, type, id);
        EXPECT_LT(begin, end) << type;
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(begin + tova_test::kChunkHeaderBytes),
                  bytes.begin() + static_cast<std::ptrdiff_t>(end), '\0');
        return bytes;
    }
    // The family file's family put on lot `lot`, nothing else changed.
    std::string OnLot(const std::string& bytes, int32_t lot) {
        const fs::path path = mScratch / "lot.FAM";
        tova_test::WriteBytes(path, bytes);
        IFFResFile2 file;
        EXPECT_EQ(file.Open(path.string()), 0);
        tova::ExpFamilyInfo info;
        SimpleReconObject<tova::ExpFamilyInfo> members(&info, tova::kExportInfoChunk);
        EXPECT_EQ(ReconObject::LoadFromResFile(members, file, 0), 0);
        tova::Family family;
        EXPECT_TRUE(family.Load(file, info.familyNumber));
        family.lot = lot;
        EXPECT_TRUE(family.Save(file));
        EXPECT_EQ(file.Close(), 0);
        return tova_test::ReadBytes(path);
    }
};

TEST_F(TovaStartupQuestions, EachFileIsAskedOrToldAndTheAnswerDoesWhatTheWordsSay) {
    const std::string goodmans = Goodmans(), smiths = Smiths();
    ASSERT_FALSE(goodmans.empty());
    ASSERT_FALSE(smiths.empty());
    const std::string house = tova_test::ReadBytes(House1());
    const std::string bin = "They will wait in the family bin until you give them a lot.";
    const std::string displacing =
        "They bring their own house for lot 1, where the Smith family lives now; that family will move to the family "
        "bin.";
    struct Kind {
        const char* what;
        const char* file;
        std::string bytes;
        std::vector<Shown> boxes;            // answered Yes or No alike, but for a question's effect
        std::set<std::string> afterYes;      // the families listed after Yes to a question
        bool question;
        // The lot's own house file put there first (none: as it was); after
        // Yes it is kept aside as "<name>-damaged", never deleted.
        const char* lotHouse = nullptr;
        std::string lotHouseBytes;
    };
    const std::string house2 = tova_test::ReadBytes(UserData() / "Houses" / "House02.iff");
    const std::vector<Kind> kinds = {
        {"a whole file without a house", "Goodman.FAM", goodmans, {Question("Goodman", bin)},
         {kStarterFamilies[0], kStarterFamilies[1], kStarterFamilies[2], kStarterFamilies[3],
          "family 5 \"Goodman\" lot 0 members 1"},
         true},
        {"a whole file bringing the house of lot 1", "Smith_2.FAM", smiths, {Question("Smith", displacing)},
         {kStarterFamilies[0], "family 2 \"Smith\" lot 0 members 2", kStarterFamilies[2], kStarterFamilies[3],
          "family 5 \"Smith\" lot 1 members 2"},
         true},
        {"a whole file bringing a house for lot 2, whose own house file does not load", "Smith_2.FAM",
         OnLot(smiths, 2),
         {Question("Smith", "They bring their own house for lot 2, whose own house file cannot be read; that file "
                            "will be kept as House02-damaged.iff.")},
         {kStarterFamilies[0], kStarterFamilies[1], kStarterFamilies[2], kStarterFamilies[3],
          "family 5 \"Smith\" lot 2 members 2"},
         true, "House02.iff", Zeroed(house2, "VUXI", 1)},
        {"a house whose clock record is zeroed", "Smith_2.FAM", Zeroed(smiths, "VUXI", 1),
         {Told("Smith_2.FAM", "The house it brings for lot 1 cannot be loaded. Its clock record does not read whole.")},
         {}, false},
        {"a house whose object table is zeroed", "Smith_2.FAM", Zeroed(smiths, "objt", 0), {}, {}, false},
        {"a family record zeroed", "Goodman.FAM", Zeroed(goodmans, "FAMI", -1),
         {Told("Goodman.FAM", "Its family record does not read whole.")}, {}, false},
        {"a family on lot 99 without a house", "Goodman.FAM", OnLot(goodmans, 99),
         {Told("Goodman.FAM", "The family file puts the family on lot 99, outside 0-11.")}, {}, false},
        {"a family on lot 3 without a house", "Goodman.FAM", OnLot(goodmans, 3),
         {Told("Goodman.FAM", "The house it brings for lot 3 cannot be loaded. It holds no lot.")},
         {}, false},
    };
    for (const Kind& kind : kinds) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(std::string(kind.what) + (yes ? ", answered Yes" : ", answered No"));
            ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
            for (const auto& entry : fs::directory_iterator(Import())) fs::remove_all(entry.path());
            const fs::path file = Import() / kind.file;
            tova_test::WriteBytes(file, kind.bytes);
            const fs::path houses = UserData() / "Houses";
            if (kind.lotHouse) tova_test::WriteBytes(houses / kind.lotHouse, kind.lotHouseBytes);
            const tova_test::ProgramRun run =
                PlayScript(std::string(yes ? "" : "answer 0\n") + "ticks 250\nprint families\n");
            ASSERT_EQ(run.code, 0) << run.err;
            const std::vector<Shown> boxes = BoxesIn(run.out);
            EXPECT_EQ(boxes.size(), 1u) << run.out;
            // The told box's words (of damage found by the lot's load) are the
            // house-damage table's to hold; here: told, never asked.
            if (boxes.size() != 1u) {
            } else if (kind.boxes.empty()) {
                EXPECT_EQ(boxes[0].caption, "Damaged family file") << boxes[0];
                EXPECT_EQ(boxes[0].text.rfind("The family file " + std::string(kind.file) +
                                                  " cannot be read. The house it brings for lot 1 cannot be loaded.",
                                              0),
                          0u)
                    << boxes[0];
            } else {
                EXPECT_EQ(boxes, kind.boxes);
            }
            const bool joins = kind.question && yes;
            std::set<std::string> expected(std::begin(kStarterFamilies), std::end(kStarterFamilies));
            if (joins) expected = kind.afterYes;
            const std::vector<std::string> listed = LinesStartingWith(run.out, "family ");
            EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected) << run.out;
            // What is not taken in stays whole: in the folder after No, set
            // aside after a damage told; the lot's house is replaced only by
            // a house the player welcomed.
            if (joins) {
                EXPECT_FALSE(fs::exists(file));
            } else if (kind.question) {
                EXPECT_TRUE(tova_test::ReadBytes(file) == kind.bytes) << "the file stays in the folder as it was";
            } else {
                EXPECT_FALSE(fs::exists(file));
                EXPECT_TRUE(tova_test::ReadBytes(Import() / "Damaged" / kind.file) == kind.bytes)
                    << "the file is kept in Import/Damaged/ as it was";
            }
            if (!(joins && kind.bytes == smiths)) EXPECT_TRUE(tova_test::ReadBytes(House1()) == house) << "lot 1's house";
            if (kind.lotHouse) {
                const std::string name = kind.lotHouse;
                const fs::path aside = houses / (name.substr(0, name.find('.')) + "-damaged.iff");
                EXPECT_TRUE(tova_test::ReadBytes(joins ? aside : houses / name) == kind.lotHouseBytes)
                    << "the lot's own house file, kept " << (joins ? "aside" : "in place");
                EXPECT_EQ(fs::exists(aside), joins);
            }
        }
    }
}

// Moving a family of the bin onto a lot: the lot's house is read before the
// question, so a damaged one is told (and not as a price the family cannot
// pay) and never offered; a whole one is asked about as before, and Yes
// moves the family in.
TEST_F(TovaStartupQuestions, AMoveInAsksOnlyAboutALotWhoseHouseLoads) {
    const std::string whole = tova_test::ReadBytes(UserData() / "Houses" / "House04.iff");
    const Shown asked{"Move this family into the house on this lot?", "Move in"};
    struct Kind {
        const char* what;
        std::string bytes;
        const char* problem;  // "" for a whole house
    };
    const std::vector<Kind> kinds = {
        {"a whole house", whole, ""},
        {"its object table zeroed", Zeroed(whole, "objt", 0), "Its object type table does not read whole."},
        {"its clock record zeroed", Zeroed(whole, "VUXI", 1), "Its clock record does not read whole."},
    };
    for (const Kind& kind : kinds) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(std::string(kind.what) + (yes ? ", answered Yes" : ", answered No"));
            ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
            for (const auto& entry : fs::directory_iterator(Import())) fs::remove_all(entry.path());
            const fs::path house = UserData() / "Houses" / "House04.iff";
            tova_test::WriteBytes(house, kind.bytes);
            const tova_test::ProgramRun run = PlayScript(std::string("ticks 20\nmovein 3\nticks 2\n") +
                                                         (yes ? "" : "answer 0\n") +
                                                         "press lot4\nticks 100\nprint families\n");
            ASSERT_EQ(run.code, 0) << run.err;
            const std::vector<Shown> boxes = BoxesIn(run.out);
            EXPECT_EQ(boxes.size(), 1u) << run.out;
            const bool moves = *kind.problem == '\0' && yes;
            const std::vector<std::string> listed = LinesStartingWith(run.out, "family 3 ");
            EXPECT_EQ(listed, std::vector<std::string>{std::string("family 3 \"Newbie\" lot ") + (moves ? "4" : "0") +
                                                       " members 1"});
            if (boxes.size() != 1u) continue;
            if (*kind.problem == '\0') {
                EXPECT_EQ(boxes[0], asked);
                continue;
            }
            EXPECT_TRUE(tova_test::ReadBytes(house) == kind.bytes) << "the damaged house is left as it is";
            EXPECT_EQ(boxes[0].caption, "Damaged lot");
            EXPECT_EQ(boxes[0].text.rfind("The house file House04.iff of this lot cannot be loaded, so no family can "
                                          "move in. ",
                                          0),
                      0u)
                << boxes[0];
            EXPECT_NE(boxes[0].text.find(kind.problem), std::string::npos) << boxes[0];
        }
    }
}

}  // namespace
