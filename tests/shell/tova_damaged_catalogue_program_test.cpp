// The game started on a copy of the starter data whose catalogue files are
// damaged, as a player's install could be: a careers file, an object file,
// an object's definition record or behaviour tree, the global or a shared
// tree file that does not read whole is told in a box when the game starts
// and a lot opens (or fails to), and the catalogue dump names it and fails,
// instead of residents left jobless, a bed nobody sleeps in, a lot standing
// still or a fridge a save loses, without a word.
#include <gtest/gtest.h>


#include <algorithm>
#include <cctype>
#include <filesystem>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/FifoReader.h"
#include "resfile/StringSet.h"
#include "gamedata/ResFileSource.h"
#include "gamedata/ResourceSource.h"
#include "resfile/IFFResFile2.h"
#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

namespace fs = std::filesystem;
using tova_test::ProgramRun;

// The catalogue names object files by the name it looked them up by,
// which may differ from the disk's in case.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The object file's definition record `id` given `size` zero bytes, written
// by the game's own resource writer: the file's chunk chain stays whole.
void FillRecord(const fs::path& path, ResId id, size_t size) {
    IFFResFile2 file;
    ASSERT_EQ(file.Open(path.string()), 0);
    MemHandle h = file.GetResource(TypeCode("OBJD"), id, nullptr);
    ASSERT_NE(h, nullptr);
    std::string label;
    file.GetLabel(h, label);
    file.ReleaseResource(h);
    tova::ResFileSource source(&file);
    ASSERT_EQ(source.PutResource(TypeCode("OBJD"), id, label, std::vector<uint8_t>(size, 0)), 0);
    ASSERT_EQ(file.Close(), 0);
}

// The record kind of four letters.
ResType TypeNamed(const char* name) {
    return static_cast<ResType>(static_cast<uint8_t>(name[0])) << 24 |
           static_cast<ResType>(static_cast<uint8_t>(name[1])) << 16 |
           static_cast<ResType>(static_cast<uint8_t>(name[2])) << 8 | static_cast<uint8_t>(name[3]);
}

// Record (type, id) of the file given new bytes made from its old ones,
// written by the game's own resource writer: the file's chunk chain and map
// stay whole.
void SpoilRecord(const fs::path& path, const char* name, ResId id,
                 const std::function<std::vector<uint8_t>(std::vector<uint8_t>)>& spoil) {
    const ResType type = TypeNamed(name);
    IFFResFile2 file;
    ASSERT_EQ(file.Open(path.string()), 0);
    MemHandle h = file.GetResource(type, id, nullptr);
    ASSERT_NE(h, nullptr) << name << " " << id;
    std::string label;
    file.GetLabel(h, label);
    std::vector<uint8_t> bytes(GetMemHandleData(h), GetMemHandleData(h) + GetMemHandleSize(h));
    file.ReleaseResource(h);
    tova::ResFileSource source(&file);
    ASSERT_EQ(source.PutResource(type, id, label, spoil(std::move(bytes))), 0);
    ASSERT_EQ(file.Close(), 0);
}

// Record (type, id) taken out of the file by the game's own resource
// writer: what still names it names a record that is not there.
void DeleteRecord(const fs::path& path, const char* name, ResId id) {
    IFFResFile2 file;
    ASSERT_EQ(file.Open(path.string()), 0);
    MemHandle h = file.GetResource(TypeNamed(name), id, nullptr);
    ASSERT_NE(h, nullptr) << name << " " << id;
    ASSERT_EQ(file.DeleteResource(h), 0);
    ASSERT_EQ(file.Close(), 0);
}

// The file's data folder, copied rather than linked to the starter root's,
// so that it may be spoiled.
void OwnGameDataOf(const fs::path& root) {
    const fs::path data = root / "GameData";
    if (fs::is_symlink(data)) {
        const fs::path from = fs::read_symlink(data);
        fs::remove(data);
        fs::copy(from, data, fs::copy_options::recursive);
    }
}

std::vector<uint8_t> Emptied(std::vector<uint8_t>) { return {}; }
std::vector<uint8_t> CutInHalf(std::vector<uint8_t> bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}
std::vector<uint8_t> FilledWithFF(std::vector<uint8_t> bytes) { return std::vector<uint8_t>(bytes.size(), 0xFF); }

class TovaDamagedCatalogue : public tova_test::TovaScriptTest {
protected:
    // The game data of this test's root, copied rather than shared with the
    // starter root, so that it may be spoiled.
    fs::path OwnGameData() {
        const fs::path data = DataRootInUse() / "GameData";
        if (fs::is_symlink(data)) {
            const fs::path from = fs::read_symlink(data);
            fs::remove(data);
            fs::copy(from, data, fs::copy_options::recursive);
        }
        return data;
    }
};

TEST_F(TovaDamagedCatalogue, ADamagedCatalogueFileIsToldWhenALotOpensAndByTheDump) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        const char* named;  // what the report names
        const char* file;   // the file it names, as on disk
    };
    const std::vector<Case> cases = {
        {"the careers file cut in half",
         [](const fs::path& data) {
             const fs::path careers = data / "Careers.iff";
             const std::string bytes = tova_test::ReadBytes(careers);
             tova_test::WriteBytes(careers, bytes.substr(0, bytes.size() / 2));
         },
         "the careers could not be read", "GameData/Careers"},
        {"the bed's sleep tree cut short",
         [](const fs::path& data) {
             IFFResFile2 file;
             ASSERT_EQ(file.Open((data / "Objects" / "Bed.iff").string()), 0);
             MemHandle h = file.GetResource(tova::kTypeBHAV, 4099, nullptr);
             ASSERT_NE(h, nullptr);
             std::vector<uint8_t> tree(GetMemHandleData(h), GetMemHandleData(h) + GetMemHandleSize(h) / 2);
             file.ReleaseResource(h);
             tova::ResFileSource source(&file);
             ASSERT_EQ(source.PutResource(tova::kTypeBHAV, 4099, "Bed: sleep", std::move(tree)), 0);
             ASSERT_EQ(file.Close(), 0);
         },
         "tree 4099 (Bed: sleep) is damaged", "GameData/Objects/Bed.iff"},
        {"the bed's file cut at 1,087 bytes",
         [](const fs::path& data) {
             const fs::path bed = data / "Objects" / "Bed.iff";
             const std::string bytes = tova_test::ReadBytes(bed);
             ASSERT_GT(bytes.size(), 1087u);
             tova_test::WriteBytes(bed, bytes.substr(0, 1087));
         },
         "Bed.iff: The file is cut short", "GameData/Objects/Bed.iff"},
        {"the fridge's definition record filled with zeros",
         [](const fs::path& data) { FillRecord(data / "Objects" / "Fridge.iff", 128, 216); },
         "'OBJD' 128 (Fridge) has no GUID", "GameData/Objects/Fridge.iff"},
        {"the bed foot's definition record emptied",
         [](const fs::path& data) { FillRecord(data / "Objects" / "Bed.iff", 130, 0); },
         "'OBJD' 130 (Single Bed - foot) is empty", "GameData/Objects/Bed.iff"},
        {"the fridge's file cut to 10 bytes",
         [](const fs::path& data) {
             const fs::path fridge = data / "Objects" / "Fridge.iff";
             tova_test::WriteBytes(fridge, tova_test::ReadBytes(fridge).substr(0, 10));
         },
         "Fridge.iff: the object file could not be opened", "GameData/Objects/Fridge.iff"},
        {"the fridge's file emptied",
         [](const fs::path& data) { tova_test::WriteBytes(data / "Objects" / "Fridge.iff", ""); },
         "Fridge.iff: the object file could not be opened", "GameData/Objects/Fridge.iff"},
        {"the fridge's file random bytes",
         [](const fs::path& data) {
             std::string bytes;
             uint32_t seed = 168;
             for (int i = 0; i < 4096; ++i) {
                 seed = seed * 1103515245u + 12345u;
                 bytes += static_cast<char>(seed >> 24);
             }
             tova_test::WriteBytes(data / "Objects" / "Fridge.iff", bytes);
         },
         "Fridge.iff: the object file could not be opened", "GameData/Objects/Fridge.iff"},
        {"a named pipe in the fridge's file's place",
         [](const fs::path& data) {
             const fs::path fridge = data / "Objects" / "Fridge.iff";
             fs::remove(fridge);
             ASSERT_TRUE(tova_test::MakeFifo(fridge));
         },
         "Fridge.iff: the object file could not be opened", "GameData/Objects/Fridge.iff"},
        // A definition record spoiled or taken out hides which type it was:
        // no lot naming a type the catalogue lacks is played.
        {"the fridge's definition record filled with 0xFF",
         [](const fs::path& data) { SpoilRecord(data / "Objects" / "Fridge.iff", "OBJD", 128, FilledWithFF); },
         "'OBJD' 128 (Fridge) holds only 0xFF bytes", "GameData/Objects/Fridge.iff"},
        {"the fridge's definition record taken out",
         [](const fs::path& data) { DeleteRecord(data / "Objects" / "Fridge.iff", "OBJD", 128); },
         "'DGRP' 200 (Fridge) is named by no definition of the file", "GameData/Objects/Fridge.iff"},
        {"the dining chair's definition record taken out",
         [](const fs::path& data) { DeleteRecord(data / "Objects" / "Chair.iff", "OBJD", 128); },
         "'DGRP' 200 (Chair) is named by no definition of the file", "GameData/Objects/Chair.iff"},
        // A record that reads, but holds nothing to draw.
        {"the fridge's drawing group filled with zeros",
         [](const fs::path& data) {
             SpoilRecord(data / "Objects" / "Fridge.iff", "DGRP", 200,
                         [](std::vector<uint8_t> b) { return std::vector<uint8_t>(b.size(), 0); });
         },
         "'DGRP' 200 (Fridge) holds only zero bytes", "GameData/Objects/Fridge.iff"},
        {"the global tree file emptied",
         [](const fs::path& data) { tova_test::WriteBytes(data / "Global" / "Global.iff", ""); },
         "the global tree file could not be opened", "GameData/Global/Global.iff"},
        {"the shared furniture tree file emptied",
         [](const fs::path& data) { tova_test::WriteBytes(data / "Global" / "FurnitureGlobals.iff", ""); },
         "the shared tree file could not be opened", "GameData/Global/FurnitureGlobals.iff"},
    };
    // Every record kind the game reads, of an object file and of the
    // global file, emptied, cut in half and filled with 0xFF in turn.
    struct Record {
        const char* file;  // under GameData
        const char* type;
        ResId id;
        const char* label;
    };
    const Record records[] = {
        {"Objects/Fridge.iff", "BCON", 4096, "Fridge tuning"},
        {"Objects/Fridge.iff", "TRCN", 4096, "Fridge tuning"},
        {"Objects/Fridge.iff", "TTAB", 300, "Fridge interactions"},
        {"Objects/Fridge.iff", "TTAs", 300, "Fridge interactions"},
        {"Objects/Fridge.iff", "STR#", 310, "Fridge orders"},
        {"Objects/Fridge.iff", "SLOT", 128, "Fridge slots"},
        {"Objects/Fridge.iff", "DGRP", 200, "Fridge"},
        {"Objects/Fridge.iff", "CTSS", 128, ""},
        {"Objects/Fridge.iff", "SPR2", 120, "Fridge"},
        {"Objects/Fridge.iff", "PALT", 120, "Fridge"},
        {"Objects/Fridge.iff", "FWAV", 1, "Door"},
        {"Objects/Chair.iff", "OBJf", 128, "Chair entry trees"},
        {"Objects/Chair.iff", "GLOB", 1, ""},
        {"Objects/Chair.iff", "TPRP", 4098, "Chair: sit"},
        {"Global/Global.iff", "STR#", 505, "House rating curves"},
        {"Global/Global.iff", "STR#", 501, "Resident motive curves"},
        {"Global/Global.iff", "STR#", 150, "Standard animations"},
        {"Global/Global.iff", "STR#", 134, "Motive names"},
        {"Global/Global.iff", "FCNS", 1, "Motive constants"},
        {"Global/Global.iff", "FCNS", 2, "Autonomy constants"},
    };
    const std::pair<const char*, std::vector<uint8_t> (*)(std::vector<uint8_t>)> spoils[] = {
        {"emptied", Emptied}, {"cut in half", CutInHalf}, {"filled with 0xFF", FilledWithFF}};
    // A record taken out while another, or the game by its id, still names it.
    struct Missing {
        const char* file;
        const char* type;
        ResId id;
        const char* named;
        const char* toldFile = nullptr;  // the file told, when not the one it is taken out of
    };
    const Missing missing[] = {
        {"Objects/Chair.iff", "DGRP", 210, "'OBJD' 129 (Club Armchair) names 'DGRP' 210, which the file does not hold"},
        {"Objects/Fridge.iff", "SLOT", 128, "'OBJD' 128 (Fridge) names 'SLOT' 128, which the file does not hold"},
        {"Objects/Fridge.iff", "CTSS", 128, "'OBJD' 128 (Fridge) names 'CTSS' 128, which the file does not hold"},
        {"Objects/Fridge.iff", "TTAB", 300, "'OBJD' 128 (Fridge) names 'TTAB' 300, which the file does not hold"},
        {"Objects/Fridge.iff", "BHAV", 4096, "'OBJD' 128 (Fridge) names entry 0 tree 4096, which the file does not hold"},
        {"Objects/Fridge.iff", "BHAV", 4099, "action tree 4099, which the file does not hold"},
        {"Objects/Fridge.iff", "SPR2", 121, "'DGRP' 200 (Fridge) draws sprite 121, which the file does not hold"},
        {"Objects/Chair.iff", "BHAV", 4098, "tree 4098, which the file does not hold"},
        {"Global/FurnitureGlobals.iff", "BHAV", 8192,
         "'BHAV' 4098 (Chair: sit) calls at node 27 tree 8192, which its shared tree file does not hold"},
        // Records a tree names by its operands: a tuning constant, the string
        // table of its menu entry, the sound it plays.
        {"Objects/Fridge.iff", "BCON", 4096,
         "'BHAV' 4098 (Fridge: snack, hungry or asked?) at node 1 names constant 3 of 'BCON' 4096, which the file does "
         "not hold"},
        {"Objects/Fridge.iff", "STR#", 310,
         "'BHAV' 4098 (Fridge: snack, hungry or asked?) at node 3 names string 1 of 'STR#' 310, which the file does not "
         "hold"},
        {"Objects/Fridge.iff", "FWAV", 1,
         "'BHAV' 4099 (Fridge: snack) at node 3 names 'FWAV' 1, which neither the file nor a shared tree file holds"},
        // A global tree the shared tree file's tree calls.
        {"Global/Global.iff", "BHAV", 256,
         "FurnitureGlobals.iff: 'BHAV' 8192 (Furniture: settle) at node 0 calls tree 256, which the global tree file "
         "does not hold",
         "GameData/Global/FurnitureGlobals.iff"},
        // Tables the game reads from the global file by their ids.
        {"Global/Global.iff", "STR#", 505, "the game reads 'STR#' 505 (house rating curves), which the file does not hold"},
        {"Global/Global.iff", "STR#", 501,
         "the game reads 'STR#' 501 (resident motive curves), which the file does not hold"},
        {"Global/Global.iff", "STR#", 504, "the game reads 'STR#' 504 (child mood weights), which the file does not hold"},
        {"Global/Global.iff", "STR#", 150, "the game reads 'STR#' 150 (standard animations), which the file does not hold"},
        // A tuning table the program's defaults would stand in for.
        {"Global/Global.iff", "FCNS", 6,
         "the game reads 'FCNS' 6 (neighbourhood constants), which the file does not hold"},
    };
    std::vector<std::string> told;  // kept alive for the cases' names
    told.reserve(std::size(records) * std::size(spoils) * 2 + std::size(missing) * 3 + 4);
    std::vector<Case> recordCases = cases;
    for (const Record& r : records) {
        for (const auto& [how, spoiled] : spoils) {
            const auto spoil = spoiled;
            told.push_back(std::string("'") + r.type + "' " + std::to_string(r.id) + " of " + r.file + " " + how);
            const char* what = told.back().c_str();
            told.push_back(std::string("'") + r.type + "' " + std::to_string(r.id) + " (" + r.label +
                           ") does not read whole");
            const char* named = told.back().c_str();
            told.push_back(std::string("GameData/") + r.file);
            recordCases.push_back({what,
                                   [r, spoil](const fs::path& data) { SpoilRecord(data / r.file, r.type, r.id, spoil); },
                                   named, told.back().c_str()});
        }
    }
    for (const Missing& m : missing) {
        told.push_back(std::string("'") + m.type + "' " + std::to_string(m.id) + " of " + m.file + " taken out");
        const char* what = told.back().c_str();
        // A shared tree file's table is missed by the objects that name it.
        told.push_back(m.toldFile != nullptr ? std::string(m.toldFile)
                                             : std::string("GameData/") + (std::string(m.file).find("Furniture") !=
                                                                                   std::string::npos
                                                                               ? "Objects/Chair.iff"
                                                                               : m.file));
        recordCases.push_back(
            {what, [m](const fs::path& data) { DeleteRecord(data / m.file, m.type, m.id); }, m.named, told.back().c_str()});
    }
    // An interaction table naming texts its list no longer holds.
    recordCases.push_back({"'TTAs' 300 of Objects/Fridge.iff holding one text",
                           [](const fs::path& data) {
                               IFFResFile2 file;
                               ASSERT_EQ(file.Open((data / "Objects" / "Fridge.iff").string()), 0);
                               StringSet names;
                               names.SetSource(&file, 300, TypeCode("TTAs"), false, -1);
                               ASSERT_EQ(names.Load(true, false), 0);
                               while (names.GetCount() > 1) names.RemoveString(names.GetCount());
                               ASSERT_EQ(names.Save(), 0);
                               ASSERT_EQ(file.Close(), 0);
                           },
                           "of 'TTAs' 300 for entry 1, which holds 1", "GameData/Objects/Fridge.iff"});

    // The starter catalogue reads whole: no box, and the dump succeeds, on
    // every lot.
    for (const int lot : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
        const ProgramRun whole = PlayScript("ticks 5\n", {"-house:" + std::to_string(lot)});
        ASSERT_EQ(whole.code, 0) << whole.err;
        EXPECT_EQ(whole.out.find("Catalogue damaged"), std::string::npos) << lot << whole.out;
    }
    const ProgramRun wholeObjects = tova_test::RunProgram(
        "lotobjects",
        {"--data", DataRootInUse().string(), "--load", (DataRootInUse() / "UserData" / "Houses" / "House01.iff").string()});
    ASSERT_EQ(wholeObjects.code, 0) << wholeObjects.err;
    ASSERT_NE(wholeObjects.out.find("\"Fridge\""), std::string::npos) << wholeObjects.out;
    const ProgramRun clean = tova_test::RunProgram("catalog_dump", {"--data", DataRootInUse().string()});
    EXPECT_EQ(clean.code, 0) << clean.out;
    EXPECT_EQ(clean.out.find("Load problems"), std::string::npos) << clean.out;

    // The cases are played by a few workers at once, each on a root of its
    // own made anew for every case; what they saw is judged afterwards, in
    // the table's order.
    struct Played {
        ProgramRun run;      // lot 1 chosen at start
        ProgramRun started;  // no lot chosen
        ProgramRun dump;
        bool houseKept = false;
        bool damagedCopy = true;
        ProgramRun objects;  // the lot's objects, the whole files put back
    };
    std::vector<Played> played(recordCases.size());
    const size_t workers = std::min<size_t>(4, recordCases.size());
    std::atomic<size_t> next{0};
    const fs::path scratch = mScratch.Path();
    const auto work = [&](size_t worker) {
        const fs::path root = scratch / ("worker" + std::to_string(worker));
        const fs::path config = scratch / ("config" + std::to_string(worker));
        const fs::path script = scratch / ("script" + std::to_string(worker) + ".txt");
        fs::create_directories(config);
        tova_test::WriteBytes(script, "ticks 5\n");
        const auto play = [&](std::vector<std::string> switches) {
            std::vector<std::string> args = {"XDG_CONFIG_HOME=" + config.string(), std::string(TOVA_BIN_DIR) + "/tova"};
            args.insert(args.end(), switches.begin(), switches.end());
            args.insert(args.end(), {"--headless", "--script", script.string()});
            return tova_test::RunExecutable("/usr/bin/env", args, root.string());
        };
        for (size_t i = next++; i < recordCases.size(); i = next++) {
            SCOPED_TRACE(recordCases[i].what);
            std::error_code ec;
            fs::remove_all(root, ec);
            const std::error_code made = tova_test::MakeOwnDataRoot(tova_test::StarterDataRoot(), root);
            ASSERT_FALSE(made) << made.message();
            OwnGameDataOf(root);
            recordCases[i].spoil(root / "GameData");
            const fs::path houseFile = root / "UserData" / "Houses" / "House01.iff";
            const std::string house = tova_test::ReadBytes(houseFile);
            Played& p = played[i];
            p.run = play({"-house:1"});
            p.started = play({});
            p.dump = tova_test::RunProgram("catalog_dump", {"--data", root.string()});
            p.houseKept = tova_test::ReadBytes(houseFile) == house;
            p.damagedCopy = fs::exists(root / "UserData" / "Houses" / "House01-damaged.iff");
            // With the whole files back, the lot holds every object it held.
            fs::remove_all(root / "GameData");
            fs::create_directory_symlink(fs::absolute(tova_test::StarterDataRoot() / "GameData"), root / "GameData");
            p.objects = tova_test::RunProgram("lotobjects", {"--data", root.string(), "--load", houseFile.string()});
        }
        std::error_code ec;
        fs::remove_all(root, ec);
    };
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w) threads.emplace_back(work, w);
    for (std::thread& t : threads) t.join();

    for (size_t i = 0; i < recordCases.size(); ++i) {
        const Case& c = recordCases[i];
        const Played& p = played[i];
        SCOPED_TRACE(c.what);
        const ProgramRun& run = p.run;
        // Every case is judged, whichever fail.
        EXPECT_EQ(run.code, 0) << run.err;
        const size_t box = run.out.find("box \"The object catalogue is damaged.");
        const size_t end = box == std::string::npos ? box : run.out.find("\" \"Catalogue damaged\"", box);
        if (end == std::string::npos) {
            ADD_FAILURE() << "no catalogue box: " << run.out;
            continue;
        }
        const std::string said = Lower(run.out.substr(box, end - box));
        const size_t first = said.find(Lower(c.named));
        EXPECT_NE(first, std::string::npos) << run.out;
        // Told once, though a file that makes no definition is opened again.
        if (first != std::string::npos) EXPECT_EQ(said.find(Lower(c.named), first + 1), std::string::npos) << run.out;

        // Named by its path on disk, and told as the game starts, before
        // any lot is chosen.
        EXPECT_NE(run.out.substr(box, end - box).find(c.file), std::string::npos) << run.out;
        EXPECT_EQ(run.out.substr(box, end - box).find('\\'), std::string::npos) << run.out;
        const ProgramRun& started = p.started;
        EXPECT_EQ(started.code, 0) << started.err;
        const size_t atStart = started.out.find("box \"The object catalogue is damaged.");
        EXPECT_NE(atStart, std::string::npos) << started.out;
        if (atStart != std::string::npos) EXPECT_NE(started.out.find(c.file, atStart), std::string::npos) << started.out;

        // A lot the damaged catalogue cannot make is not blamed on its file,
        // nor run: its file is left as it was.
        // (Careers that do not read leave the lot's objects whole.)
        if (std::string(c.file).find("Careers") == std::string::npos)
            EXPECT_NE(run.out.find("It holds objects the damaged catalogue cannot make."), std::string::npos) << run.out;
        EXPECT_TRUE(p.houseKept);
        EXPECT_FALSE(p.damagedCopy);
        EXPECT_EQ(p.objects.out, wholeObjects.out) << p.objects.err;
        EXPECT_EQ(run.out.find("Its records do not read whole"), std::string::npos) << run.out;

        const ProgramRun& dump = p.dump;
        EXPECT_EQ(dump.code, 1) << dump.out << dump.err;
        EXPECT_NE(dump.out.find("Load problems:\n"), std::string::npos) << dump.out;
        EXPECT_NE(Lower(dump.out).find(Lower(c.named)), std::string::npos) << dump.out;
    }
}

// The template person is the catalogue's own object: its file damaged is
// told once as the catalogue's damage, naming that file, and never as a
// player's missing or damaged character file; a player's damaged character
// file beside it is still told as his.
TEST_F(TovaDamagedCatalogue, ADamagedTemplatePersonIsToldAsItsObjectFileNotAsAPlayers) {
    const char* const templateFile = "GameData/Objects/PersonTemplate.iff";
    const std::string bertTold =
        "box \"Bert's character file User00003.iff is damaged. The file is cut short: its record list is gone.";
    const struct {
        const char* what;
        std::function<void(const fs::path&)> spoil;
        bool bertCut;  // the player's User00003.iff cut before its records too
    } cases[] = {
        {"the template file emptied", [](const fs::path& data) { tova_test::WriteBytes(data / "Objects" / "PersonTemplate.iff", ""); },
         false},
        {"the template's definition record emptied",
         [](const fs::path& data) { FillRecord(data / "Objects" / "PersonTemplate.iff", 128, 0); }, false},
        {"the template file cut in half",
         [](const fs::path& data) {
             const fs::path file = data / "Objects" / "PersonTemplate.iff";
             const std::string bytes = tova_test::ReadBytes(file);
             tova_test::WriteBytes(file, bytes.substr(0, bytes.size() / 2));
         },
         false},
        {"the template file emptied and Bert's file cut",
         [](const fs::path& data) { tova_test::WriteBytes(data / "Objects" / "PersonTemplate.iff", ""); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        ASSERT_NO_FATAL_FAILURE(c.spoil(OwnGameData()));
        if (c.bertCut) {
            const fs::path bert = DataRootInUse() / "UserData" / "Characters" / "User00003.iff";
            tova_test::WriteBytes(bert, tova_test::ReadBytes(bert).substr(0, 5000));
        }
        const ProgramRun run = PlayScript("ticks 30\n", {"-house:1", "-reportassets"});
        ASSERT_EQ(run.code, 0) << run.err;
        // Each box whole, from its text (which may run over lines) to its title.
        std::vector<std::string> boxes;
        for (size_t at = run.out.rfind("box \"", 0) == 0 ? 0 : run.out.find("\nbox \""); at != std::string::npos;
             at = run.out.find("\nbox \"", at + 1)) {
            if (run.out[at] == '\n') ++at;
            const size_t title = run.out.find("\" \"", at);
            ASSERT_NE(title, std::string::npos) << run.out;
            boxes.push_back(run.out.substr(at, run.out.find('\n', title) - at));
        }
        size_t catalogue = 0;
        for (const std::string& box : boxes) {
            EXPECT_EQ(box.find("\"Missing Files\""), std::string::npos) << box;
            if (box.find("\"Catalogue damaged\"") != std::string::npos) {
                ++catalogue;
                const size_t named = box.find(templateFile);
                EXPECT_NE(named, std::string::npos) << box;
                if (named != std::string::npos)
                    EXPECT_EQ(box.find(templateFile, named + 1), std::string::npos) << "told once: " << box;
            } else {
                // No other box takes the template person for a player's.
                EXPECT_EQ(box.find("Template Person"), std::string::npos) << box;
            }
        }
        EXPECT_EQ(catalogue, 1u) << run.out;
        const size_t bert = std::count_if(boxes.begin(), boxes.end(),
                                          [&](const std::string& box) { return box.rfind(bertTold, 0) == 0; });
        EXPECT_EQ(bert, c.bertCut ? 1u : 0u) << run.out;
    }
}

}  // namespace

// A damaged record's label is quoted from the file: its escape, bell, 0xFF
// and line feed reach neither the box nor the dump's terminal as they are,
// in an English and in a two-byte code page; the quoted line stays whole.
TEST_F(TovaDamagedCatalogue, AQuotedLabelIsShownEscapedOnItsLine) {
    const fs::path data = OwnGameData();
    {
        IFFResFile2 file;
        ASSERT_EQ(file.Open((data / "Objects" / "Fridge.iff").string()), 0);
        tova::ResFileSource source(&file);
        ASSERT_EQ(source.PutResource(tova::kTypeBCON, 4096, "Fridge\x1B\x07\xFF\ntuning", {}), 0);
        ASSERT_EQ(file.Close(), 0);
    }
    // The line that quotes the record, which must also end the sentence.
    const auto quoted = [](const std::string& out) -> std::string {
        const size_t at = out.find("'BCON' 4096 (Fridge");
        if (at == std::string::npos) return {};
        const size_t start = out.rfind('\n', at);
        const size_t end = out.find('\n', at);
        return out.substr(start == std::string::npos ? 0 : start + 1,
                          (end == std::string::npos ? out.size() : end) - (start == std::string::npos ? 0 : start + 1));
    };
    const struct {
        const char* language;
        const char* shown;  // the label as the box shows it
    } languages[] = {
        // 0xFF is a letter of the English page, and no character of the Japanese one.
        {"USEnglish", "(Fridge\\x1B\\x07\xFF\\x0Atuning) does not read whole"},
        {"Japanese", "(Fridge\\x1B\\x07\\xFF\\x0Atuning) does not read whole"},
    };
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        const ProgramRun run = PlayScript("ticks 5\n", {"-house:1", std::string("-l") + l.language});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::string line = quoted(run.out);
        EXPECT_NE(line.find("GameData/Objects/Fridge.iff: 'BCON' 4096 "), std::string::npos) << run.out;
        EXPECT_NE(line.find(l.shown), std::string::npos) << line;
        for (const char raw : {'\x1B', '\x07'}) EXPECT_EQ(run.out.find(raw), std::string::npos) << run.out;
    }
    const ProgramRun dump = tova_test::RunProgram("catalog_dump", {"--data", DataRootInUse().string()});
    EXPECT_EQ(dump.code, 1) << dump.out;
    const std::string line = quoted(dump.out);
    EXPECT_NE(line.find("(Fridge\\x1B\\x07"), std::string::npos) << dump.out;
    EXPECT_NE(line.find("\\x0Atuning) does not read whole"), std::string::npos) << dump.out;
    // Nothing a terminal takes for a command: no control byte but the lines' ends.
    for (const char c : dump.out) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 ? byte != 0x7F : c == '\n' || c == '\t') << "byte " << static_cast<int>(byte);
    }
}
