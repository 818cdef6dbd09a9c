// ngh --data ROOT COMMAND [ARGS]: edits ROOT/UserData/Neighborhood.iff.
// With the data root's object catalogue the game data is loaded as the game
// starts: the people are its person definitions and the characters of
// UserData/Characters, and evicting loads the lot into the house. A root
// without a catalogue keeps the people its file already knows (a new
// character then needs the template character among them and its file) and
// has no house to evict from.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/GlobalContext.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodServices.h"
#include "platform/FileSystem.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/NeighborhoodStartupServices.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/PortraitStudio.h"
#include "platform/ProgramHelp.h"
#include "tools/ToolPaths.h"

namespace {

using tova::Family;
using tova::Neighbor;
using tova::Neighborhood;

// Without the object catalogue every person the file names is taken to
// exist: nobody is dropped as missing when the tool saves.
class KeepEveryone : public tova::NeighborhoodServices {
 public:
  std::optional<tova::PersonDefinitionInfo> FindPersonDefinition(int32_t guid) override {
    return tova::PersonDefinitionInfo{guid, "", false, ""};
  }
};

constexpr const char* kUsage =
    "usage: ngh --data ROOT COMMAND [ARGS]\n"
    "  list | new-family NAME | new-character | add NEIGHBOR FAMILY | remove NEIGHBOR\n"
    "  move-in FAMILY LOT | evict LOT [clear] | swap A B | export FAMILY [DIR] | import FILE\n"
    "  report FAMILY FILE\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Fail(int code) {
  std::printf("error %d\n", code);
  return 1;
}

// A refusal the tool can explain: the reason goes to the error stream, the
// status line stays as scripts read it.
int Refuse(const std::string& why, int code = -1) {
  std::fprintf(stderr, "ngh: %s\n", why.c_str());
  return Fail(code);
}

std::string LotRange() { return "lots are 1 to " + std::to_string(Neighborhood::kLotCount); }

bool ToInt(const std::string& text, int32_t& out) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < -2147483647L || value > 2147483647L) return false;
  out = static_cast<int32_t>(value);
  return true;
}

void List(Neighborhood& hood) {
  for (const auto& f : hood.Families())
    std::printf("family %d \"%s\" lot %d funds %d members %d\n", f->number, f->GetName(), f->lot, f->funds,
                f->GetMemberCount());
  int32_t neighbors = 0;
  for (int32_t id = hood.GetNextNeighborIndex(0); id != 0; id = hood.GetNextNeighborIndex(id)) {
    const Neighbor* n = hood.GetNeighbor(id);
    std::printf("neighbor %d \"%s\" family %d\n", id, n->name.c_str(), n->personData[tova::kPersonDataFamily]);
    ++neighbors;
  }
  std::printf("families %zu neighbors %d\n", hood.Families().size(), neighbors);
}

}  // namespace

int main(int argc, char** argv) {
  if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kUsage);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 3 || args[0] != "--data") return Usage();
  const std::string root = args[1];
  const std::string command = args[2];
  const std::vector<std::string> rest(args.begin() + 3, args.end());
  auto want = [&](size_t n) { return rest.size() == n; };

  if (!tova_tools::InputFolderWillDo("ngh", root, "data root")) return Fail(-1);
  std::string base = root;
  if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
  // A root with the object catalogue is loaded as the game starts: the
  // catalogue, the neighbourhood and the house its lots load into.
  // The family screens' services: a family file carries its members'
  // characters, names and portraits, as the game and famtool write it.
  cNeighborhoodStartupServices startup;
  tova::GlobalContext context;
  std::unique_ptr<tova::NeighborhoodServices> keep;
  std::unique_ptr<Neighborhood> own;
  Neighborhood* loaded = nullptr;
  if (platform::FileExists(base + "GameData/Global/Global.iff")) {
    context.dataRoot = base;
    context.startup = &startup;
    tova::gGlobalContext = &context;
    if (!context.LoadGameData(0, 0, 0, "", "", "")) return Fail(-1);
    loaded = context.neighborhood;
  } else {
    keep = std::make_unique<KeepEveryone>();
    own = std::make_unique<Neighborhood>(*keep);
    own->SetPath((base + "UserData/Neighborhood.iff").c_str());
    loaded = own.get();
  }
  Neighborhood& hood = *loaded;
  if (int status = hood.Init()) {
    std::fprintf(stderr, "ngh: %s\n",
                 hood.GetLoadProblem().empty()
                     ? (std::string("the neighbourhood file ") + hood.GetPath() + " cannot be opened.").c_str()
                     : hood.GetLoadProblem().c_str());
    return Fail(status);
  }
  // Families the load had to mend are told: the file as it was is copied
  // aside before anything is saved over it.
  for (const std::string& mend : hood.GetMends()) std::fprintf(stderr, "ngh: %s\n", mend.c_str());
  const int32_t version = context.saveVersion;

  int32_t a = 0, b = 0;
  if (command == "list" && want(0)) {
    List(hood);
    return 0;
  }
  if (command == "new-family" && want(1)) {
    if (rest[0].empty()) return Refuse("a family needs a name.");
    Family* f = hood.NewFamily();
    if (f == nullptr) return Refuse("the neighbourhood has no room for another family.");
    f->SetName(rest[0].c_str());
    if (int status = hood.Save(version)) return Refuse("the neighbourhood could not be saved.", status);
    std::printf("family %d\n", f->number);
    return 0;
  }
  if (command == "new-character" && want(0)) {
    Neighbor* n = nullptr;
    if (int status = hood.CreateUserCharacter(&n))
      return Refuse("a new character could not be made from the template character.", status);
    if (int status = hood.Save(version)) return Refuse("the neighbourhood could not be saved.", status);
    std::printf("neighbor %d \"%s\"\n", n->id, n->name.c_str());
    return 0;
  }
  if (command == "add" && want(2) && ToInt(rest[0], a) && ToInt(rest[1], b)) {
    Neighbor* n = hood.GetNeighbor(a);
    Family* f = hood.FindFamily(b);
    if (n == nullptr) return Refuse("there is no neighbour " + std::to_string(a) + ".");
    if (f == nullptr) return Refuse("there is no family " + std::to_string(b) + ".");
    if (int status = hood.AddToFamily(*n, *f))
      return Refuse("neighbour " + std::to_string(a) + " belongs to a family already.", status);
    return hood.Save(version) == 0 ? 0 : Refuse("the neighbourhood could not be saved.");
  }
  if (command == "remove" && want(1) && ToInt(rest[0], a)) {
    Neighbor* n = hood.GetNeighbor(a);
    if (n == nullptr) return Refuse("there is no neighbour " + std::to_string(a) + ".");
    if (int status = hood.RemoveFromFamily(*n))
      return Refuse("neighbour " + std::to_string(a) + " belongs to no family.", status);
    if (int status = hood.Save(version)) return Refuse("the neighbourhood could not be saved.", status);
    return 0;
  }
  if (command == "move-in" && want(2) && ToInt(rest[0], a) && ToInt(rest[1], b)) {
    Family* f = hood.FindFamily(a);
    if (f == nullptr) return Refuse("there is no family " + std::to_string(a) + ".");
    if (b < 1 || b > Neighborhood::kLotCount) return Refuse("there is no lot " + std::to_string(b) + " (" + LotRange() + ").");
    if (const Family* there = hood.FindFamilyByHouse(b); there != nullptr && there != f)
      return Refuse("lot " + std::to_string(b) + " is the home of family " + std::to_string(there->number) + ".");
    if (int status = hood.MoveFamilyToLot(*f, b))
      return Refuse("family " + std::to_string(a) + " could not move onto lot " + std::to_string(b) + ".", status);
    if (int status = hood.Save(version)) return Refuse("the neighbourhood could not be saved.", status);
    return 0;
  }
  if (command == "evict" && (want(1) || (want(2) && rest[1] == "clear")) && ToInt(rest[0], a)) {
    if (a < 1 || a > Neighborhood::kLotCount) return Refuse("there is no lot " + std::to_string(a) + " (" + LotRange() + ").");
    if (!want(2) && hood.FindFamilyByHouse(a) == nullptr)
      return Refuse("no family lives on lot " + std::to_string(a) + " (\"evict " + rest[0] + " clear\" clears it).");
    if (int status = hood.EvictLot(a, want(2)))
      return Refuse("lot " + std::to_string(a) + " could not be evicted: " +
                        (hood.GetLotProblem().empty() ? std::string("its house did not load.") : hood.GetLotProblem()),
                    status);
    return 0;
  }
  if (command == "swap" && want(2) && ToInt(rest[0], a) && ToInt(rest[1], b)) {
    FixedPath message;
    for (const int32_t lot : {a, b})
      if (lot < 1 || lot > Neighborhood::kLotCount)
        return Refuse("there is no lot " + std::to_string(lot) + " (" + LotRange() + ").");
    if (a == b) return Refuse("a lot cannot swap with itself.");
    if (int status = hood.SwapLots(a, b, message)) return Refuse(message.c_str(), status);
    return 0;
  }
  // Without a folder the family file goes where the game writes it.
  if (command == "export" && (want(1) || want(2)) && ToInt(rest[0], a)) {
    Family* f = hood.FindFamily(a);
    if (f == nullptr) return Refuse("there is no family " + std::to_string(a) + ".");
    const bool own = want(1);
    std::string folder = own ? hood.GetExportFolder() : rest[1];
    if (!own && !tova_tools::InputFolderWillDo("ngh", folder, "export folder")) return Fail(-1);
    if (int status = own ? hood.ExportFamilyFile(*f) : hood.ExportFamily(folder, *f))
      return Refuse("family " + std::to_string(a) + " could not be written into " + folder + ".", status);
    if (folder.back() != '/' && folder.back() != '\\') folder += '/';
    std::printf("exported %s%s.FAM\n", folder.c_str(), Neighborhood::FamilyFileStem(*f).c_str());
    return 0;
  }
  if (command == "import" && want(1)) {
    // The game's own import: the family screens' context over this
    // neighbourhood, and the members' faces drawn as the game draws them.
    PersonTable ownPeople;
    FamilyContext ownOperations;
    const bool withCatalogue = loaded != own.get();
    PersonTable& people = withCatalogue ? startup.People() : ownPeople;
    FamilyContext& operations = withCatalogue ? startup.Families() : ownOperations;
    people.Build(hood, withCatalogue ? startup.Services() : nullptr);
    operations.neighborhood = &hood;
    operations.people = &people;
    operations.saveVersion = version;
    SetFamilyContext(&operations);
    std::unique_ptr<PortraitStudio> studio;
    if (context.objectFolder)
      operations.touchPortrait = PortraitStudio::DrawOnDemand(studio, base, *context.objectFolder, people);
    int32_t made = -1, displaced = -1;
    const bool taken = MoveFamilyIntoLot(rest[0], made, &displaced);
    studio.reset();
    SetFamilyContext(nullptr);
    if (!taken) {
      std::fprintf(stderr, "ngh: %s\n",
                   LastMoveInRefusal().empty() ? ("the family file " + rest[0] + " could not be taken in.").c_str()
                                               : LastMoveInRefusal().c_str());
      return Fail(-1);
    }
    if (displaced != -1)
      std::printf("imported family %d displaced %d\n", made, displaced);
    else
      std::printf("imported family %d displaced none\n", made);
    return 0;
  }
  if (command == "report" && want(2) && ToInt(rest[0], a)) {
    Family* f = hood.FindFamily(a);
    if (f == nullptr) return Refuse("there is no family " + std::to_string(a) + ".");
    if (!tova_tools::OutputFileWillDo("ngh", rest[1], "report file")) return Fail(-1);
    return f->GetHistory().WriteReport(rest[1]) ? 0 : Refuse("the report " + rest[1] + " could not be written.");
  }
  return Usage();
}
