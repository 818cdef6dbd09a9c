// famtool --data ROOT COMMAND [ARGS]: the family screens' operations on the
// neighbourhood of ROOT (give it a copy: it saves as the game does). People
// are named by person-table index, families by number. A refusal prints
// "refused <command>" and exits 1.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/GlobalContext.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodServices.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "neighborhood/BitmapFile.h"
#include "neighborhood/DirFileIterator.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/PortraitStudio.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/PngFile.h"
#include "ui/graphics/cGZBuffer.h"
#include "neighborhood/NeighborhoodStartupServices.h"
#include "platform/ProgramHelp.h"
#include "tools/ToolPaths.h"

namespace {

// Answers every GUID with a definition that carries the GUID back and empty texts, so a lookup
// never comes back without one. It serves a data root without Global.iff, where no game data is
// loaded to look people up in.
class KeepEveryone : public tova::NeighborhoodServices {
public:
    std::optional<tova::PersonDefinitionInfo> FindPersonDefinition(int32_t guid) override {
        return tova::PersonDefinitionInfo{guid, "", false, ""};
    }
};

// Draws every person's portraits whose file can be written, as the game's
// refresh_faces does.
int DrawPortraits(const std::string& root, tova::ObjectFolder& catalogue, PersonTable& people) {
    // The -1 keeps a studio that is not ready apart from a run that drew nothing: main refuses the
    // first and prints "drew 0" for the second.
    PortraitStudio studio(root, catalogue, people);
    if (!studio.IsReady()) return -1;
    return people.RegenerateAllPortraits();
}

constexpr const char* kUsage =
    "usage: famtool --data ROOT COMMAND [ARGS]\n"
    "  list | new-family NAME | new-person | add FAMILY PERSON | remove FAMILY PERSON\n"
    "  delete-family N | lot LOT | offers | move-in FILE | portrait PERSON KIND OUT.png... | bmp FILE OUT.png\n"
    "  draw-portraits | export FAMILY\n";

// Exit code 2 marks a command line that was not understood; a command that was understood but not
// carried out exits 1.
int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// The refusal goes to standard output, beside the results of the other commands, and the value
// returned is the exit code main passes on.
int Refused(const std::string& command) {
    std::printf("refused %s\n", command.c_str());
    return 1;
}

// A refusal whose reason the tool knows: the reason on the error stream.
int Refused(const std::string& command, const std::string& why) {
    std::fprintf(stderr, "famtool: %s\n", why.c_str());
    return Refused(command);
}

// The whole text must be a number: "12" is read, "12x" is refused because strtol stops at the x.
// The empty text needs its own test, since strtol stops at its end at once and it would pass as 0.
// A refused text leaves out unchanged.
bool ToInt(const std::string& text, int32_t& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < -2147483647L || value > 2147483647L) return false;
    out = static_cast<int32_t>(value);
    return true;
}

void List(tova::Neighborhood& hood, const PersonTable& people) {
    for (const auto& f : hood.Families()) {
        FamilyInfo info;
        FillFamilyInfo(*f, info, false);
        std::printf("family %d \"%s\" lot %d worth %d members %d\n", f->number, info.name.c_str(), info.lot, info.worth,
                    f->GetMemberCount());
    }
    for (int32_t i = 0; i < people.Count(); ++i) {
        const PersonEntry* e = people.EntryAt(i);
        // The table entry and the neighbour are matched by GUID. A person with no neighbour is
        // listed under family 0, the same number a member of family 0 shows. The index printed is
        // the one that add, remove and portrait take.
        const tova::Neighbor* n = hood.FindNeighborByGUID(e->guid);
        std::printf("person %d \"%s\" family %d\n", i, e->name.c_str(), n ? n->personData[tova::kPersonDataFamily] : 0);
    }
}

// Takes over the caller's reference: the buffer is released here whether or not the file can then
// be written, so the caller must not use it again. A null buffer, as from a picture that did not
// load, gives false.
bool WritePicture(cGZBuffer* buffer, const std::string& out) {
    if (!buffer) return false;
    const platform::Image image = platform::ImageFromSurface(*buffer->GetSurface()->Surface());
    buffer->Release();
    return platform::WritePngFile(out, image, nullptr, platform::Whose::kUserNamed);
}

}  // namespace

int main(int argc, char** argv) {
    if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kUsage);
    std::vector<std::string> args(argv + 1, argv + argc);
    // "--data" must come first, then the root and the command, so "--data R add 3 7" gives the
    // command "add" with 3 and 7 in rest. The size test also keeps args.begin() + 3 within the
    // list.
    if (args.size() < 3 || args[0] != "--data") return Usage();
    const std::string root = args[1];
    const std::string command = args[2];
    const std::vector<std::string> rest(args.begin() + 3, args.end());
    // Each command tests its own argument count. A wrong count matches no branch and runs on to
    // the usage text at the end of main.
    auto want = [&](size_t n) { return rest.size() == n; };

    // This command works on two named files alone, so it comes before the data root is checked or
    // loaded.
    if (command == "bmp" && want(2)) {
        if (!tova_tools::InputFileWillDo("famtool", rest[0], "picture") ||
            !tova_tools::OutputFileWillDo("famtool", rest[1]))
            return Refused(command);
        if (!WritePicture(LoadBitmapFile(rest[0], 0), rest[1]))
            return Refused(command, "the picture " + rest[0] + " could not be read or written as " + rest[1] + ".");
        return 0;
    }
    if (!tova_tools::InputFolderWillDo("famtool", root, "data root")) return Refused(command);

    // Paths are made by joining text to base, so it must end in a separator; root stays as the
    // user typed it for the messages.
    std::string base = root;
    if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
    cNeighborhoodStartupServices startup;
    tova::GlobalContext context;
    // The neighbourhood is built on the services object, so keep is declared before own and is
    // destroyed after it.
    std::unique_ptr<tova::NeighborhoodServices> keep;
    std::unique_ptr<tova::Neighborhood> own;
    tova::Neighborhood* loaded = nullptr;
    // Global.iff decides how the neighbourhood comes about: with it the whole game data is loaded
    // and the context supplies the neighbourhood, without it one is made here on
    // UserData/Neighborhood.iff alone.
    if (platform::FileExists(base + "GameData/Global/Global.iff")) {
        context.dataRoot = base;
        context.startup = &startup;
        tova::gGlobalContext = &context;
        if (!context.LoadGameData(0, 0, 0, "", "", ""))
            return Refused(command, "the game data of " + root + " could not be loaded.");
        loaded = context.neighborhood;
    } else {
        keep = std::make_unique<KeepEveryone>();
        own = std::make_unique<tova::Neighborhood>(*keep);
        own->SetPath((base + "UserData/Neighborhood.iff").c_str());
        loaded = own.get();
    }
    tova::Neighborhood& hood = *loaded;
    // Any result but 0 is a failure. An empty load problem is told as a file that cannot be
    // opened; otherwise the neighbourhood's own words are used.
    if (hood.Init() != 0) {
        return Refused(command, hood.GetLoadProblem().empty()
                                    ? std::string("the neighbourhood file ") + hood.GetPath() + " cannot be opened."
                                    : hood.GetLoadProblem());
    }
    // Families the load had to mend are told: the file still holds them as
    // they were until something is saved.
    for (const std::string& mend : hood.GetMends()) std::fprintf(stderr, "famtool: %s\n", mend.c_str());
    // With a catalogue the start-up services hold the game's person table
    // and family context; without one the neighbours alone make the table.
    PersonTable ownPeople;
    FamilyContext ownOperations;
    // own is empty when the game data was loaded, so comparing it with loaded tells which of the
    // two ways was taken.
    PersonTable& people = loaded == own.get() ? ownPeople : startup.People();
    FamilyContext& operations = loaded == own.get() ? ownOperations : startup.Families();
    people.Build(hood, loaded == own.get() ? nullptr : startup.Services());
    operations.neighborhood = &hood;
    operations.people = &people;
    operations.saveVersion = context.saveVersion;
    // The family functions below, such as MakeNewFamily and CommitFamily, are given no context as
    // an argument, so it is filled in and set before the first command runs.
    SetFamilyContext(&operations);

    int32_t a = 0, b = 0;
    if (command == "list" && want(0)) {
        List(hood, people);
        return 0;
    }
    if (command == "new-family" && want(1)) {
        if (rest[0].empty()) return Refused(command, "a family needs a name.");
        const int32_t f = MakeNewFamily();
        // The name is set before the commit because the family file written then has the name in
        // its own file name.
        if (f < 0 || !SetFamilyName(f, rest[0])) return Refused(command, "a new family could not be made.");
        CommitFamily(f);
        std::printf("family %d\n", f);
        return 0;
    }
    if (command == "new-person" && want(0)) {
        const int32_t p = MakeNewPerson();
        if (p < 0) return Refused(command, "a new person could not be made from the template character.");
        // No family is committed here, so the save is asked for directly, and the index is printed
        // only once it has succeeded.
        if (SaveNeighborhoodNow() != 0) return Refused(command, "the neighbourhood could not be saved.");
        std::printf("person %d\n", p);
        return 0;
    }
    if ((command == "add" || command == "remove") && want(2) && ToInt(rest[0], a) && ToInt(rest[1], b)) {
        if (!hood.FindFamily(a)) return Refused(command, "there is no family " + rest[0] + ".");
        // Indexes run from 0 to Count() - 1: with five people, 4 is the last and 5 is refused.
        // Testing the family and the person first leaves membership as the reason to tell when the
        // change itself is refused.
        if (b < 0 || b >= people.Count()) return Refused(command, "there is no person " + rest[1] + ".");
        const bool done = command == "add" ? AddFamilyMember(a, b) : RemoveFamilyMember(a, b);
        if (!done)
            return Refused(command, command == "add" ? "person " + rest[1] + " belongs to a family already."
                                                     : "person " + rest[1] + " is no member of family " + rest[0] + ".");
        CommitFamily(a);
        return 0;
    }
    // The family file as the family screens write it when a family is
    // committed (UserData/Export/<Name>_<n>.FAM), for a family that was made
    // whole elsewhere (a content source) rather than member by member.
    if (command == "export" && want(1) && ToInt(rest[0], a)) {
        if (!hood.FindFamily(a)) return Refused(command, "there is no family " + rest[0] + ".");
        CommitFamily(a);
        return 0;
    }
    if (command == "delete-family" && want(1) && ToInt(rest[0], a)) {
        // The pointer is used only for the checks before DeleteFamily; the messages take the
        // number from the command line. Lot 0 means the family lives on no lot.
        const tova::Family* family = hood.FindFamily(a);
        if (!family) return Refused(command, "there is no family " + rest[0] + ".");
        if (a == 0) return Refused(command, "family 0 is the tutorial's household and is never deleted.");
        if (family->lot != 0)
            return Refused(command, "family " + rest[0] + " lives on lot " + std::to_string(family->lot) +
                                        ": it must move out before it is deleted.");
        return DeleteFamily(a) ? 0 : Refused(command, "family " + rest[0] + " could not be deleted.");
    }
    if (command == "lot" && want(1) && ToInt(rest[0], a)) {
        LotInfo info;
        if (!ReadLotInfo(a, info, false)) return Refused(command, "lot " + rest[0] + " cannot be read.");
        std::printf("lot %d house %d family %d value %d\n", info.lot, info.hasHouse, info.residentFamily, info.value);
        return 0;
    }
    if (command == "offers" && want(0)) {
        ClearImportLists();
        // A file that fails to read is passed over: one offer per file.
        size_t files = 0;
        for (DirFileIterator it(NeighborhoodFolder() + "Import/", "FAM"); !it.AtEnd(); it.Next()) ++files;
        // ImportFamilyFile is given no file name, so it is called once for each file counted, and
        // a failure uses up one turn instead of ending the list. With three files and the second
        // damaged, the first and third are still offered. The record is new each turn, so no
        // problem text carries over.
        for (size_t i = 0; i < files; ++i) {
            FamilyImport record;
            if (ImportFamilyFile(record, false))
                std::printf("offer \"%s\" family \"%s\"\n", record.path.c_str(), record.lot.family.name.c_str());
            // One the game would tell instead of asking about is said in
            // the game's words; listing it moves nothing.
            else if (!record.problem.empty())
                std::fprintf(stderr, "famtool: %s\n",
                             tova::Neighborhood::DamagedFamilyFileText(std::string(platform::LastPartOf(record.path)),
                                                                       record.problem, "")
                                 .c_str());
        }
        return 0;
    }
    // The test for an empty list is needed because 0 % 3 is 0: without it a bare "portrait" would
    // write nothing and exit 0. Six arguments make two pictures.
    if (command == "portrait" && !rest.empty() && rest.size() % 3 == 0) {
        // The portraits as the persons' files keep them, one triple each: the
        // game data is loaded once for all of them. The first that cannot be
        // written refuses the rest.
        for (size_t i = 0; i < rest.size(); i += 3) {
            // Each triple is checked only when its turn comes, so pictures written for earlier
            // triples remain when a later one is refused.
            if (!ToInt(rest[i], a) || !ToInt(rest[i + 1], b)) return Usage();
            if (b < kPortraitFaces || b > kPortraitWeb)
                return Refused(command, "a portrait's kind is " + std::to_string(kPortraitFaces) + " to " +
                                            std::to_string(kPortraitWeb) + ", not " + rest[i + 1] + ".");
            if (!tova_tools::OutputFileWillDo("famtool", rest[i + 2])) return Refused(command);
            if (!WritePicture(people.ReadPortrait(a, b), rest[i + 2]))
                return Refused(command, "person " + rest[i] + " has no portrait " + rest[i + 1] + " to write.");
        }
        return 0;
    }
    if (command == "draw-portraits" && want(0)) {
        // The studio draws from the object catalogue, which comes with the game data, so a root
        // holding only a neighbourhood file is refused here.
        if (!context.objectFolder) return Refused(command, "the data root " + root + " has no object catalogue to draw from.");
        const int32_t drawn = DrawPortraits(base, *context.objectFolder, people);
        if (drawn < 0) return Refused(command, "the people's device could not be made to draw the portraits.");
        std::printf("drew %d\n", drawn);
        return 0;
    }
    if (command == "move-in" && want(1)) {
        int32_t made = -1;
        // The members' faces are drawn as the game's own import draws them.
        std::unique_ptr<PortraitStudio> studio;
        // The studio pointer is declared outside this test because the callback works with it
        // while the family moves in. Without a catalogue no callback is set here, and the move is
        // still tried.
        if (context.objectFolder)
            operations.touchPortrait = PortraitStudio::DrawOnDemand(studio, base, *context.objectFolder, people);
        if (!MoveFamilyIntoLot(rest[0], made)) {
            return Refused(command, LastMoveInRefusal().empty() ? "the family file " + rest[0] + " could not be moved in."
                                                               : LastMoveInRefusal());
        }
        SaveNeighborhoodNow();
        std::printf("family %d\n", made);
        return 0;
    }
    // Reached by an unknown command, a wrong number of arguments, or a family, person or lot that
    // is not a number.
    return Usage();
}
