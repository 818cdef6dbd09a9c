// lotobjects --data ROOT (--size N | --load FILE) [--place GUID X Y [LEVEL [DIR]]]...
//            [--delete ID]... [--save FILE]
//
// Makes a new lot of N tiles (its automatic objects included) or loads one
// as simrun does (the people it holds made from the data root's
// neighbourhood characters), places and deletes objects in the order given, and prints
//   place <guid> (<x>,<y>) L<level> -> id <id>      or  -> code <c>
//   object <id> "<name>" (<x>,<y>) L<level> dir <d> in <container>/<slot>
// (one line per object in list order), the grid check's lines and last
//   objects <n>
// --save writes the lot as a game save does (the simulator's record, the
// world's layers, the type table, the objects and their run state) into one
// house file, put in place in one step.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata/House.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXMTObject.h"
#include "simulation/people/cXPerson.h"
#include "world/HeadlessLot.h"
#include "platform/ProgramHelp.h"
#include "tools/ToolPaths.h"

namespace {

constexpr const char* kUsage =
    "usage: lotobjects --data ROOT (--size N | --load FILE) [--place GUID X Y [LEVEL [DIR]]]... "
    "[--delete ID]... [--save FILE]\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

bool ParseNumber(const char* text, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 0);
  if (end == text || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool IsNumber(const char* text) {
  long long v = 0;
  return ParseNumber(text, -0x7FFFFFFFLL, 0xFFFFFFFFLL, v);
}

struct Step {
  bool place = false;
  long long guid = 0, x = 0, y = 0, level = 1, direction = 0, id = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kUsage);
  std::string root, load, save;
  long long size = 0;
  std::vector<Step> steps;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--data") == 0 && hasValue) {
      root = argv[++i];
    } else if (std::strcmp(argv[i], "--size") == 0 && hasValue) {
      if (!ParseNumber(argv[++i], 4, tova::kLotGridSize, size)) return Usage();
    } else if (std::strcmp(argv[i], "--load") == 0 && hasValue) {
      load = argv[++i];
    } else if (std::strcmp(argv[i], "--save") == 0 && hasValue) {
      save = argv[++i];
    } else if (std::strcmp(argv[i], "--delete") == 0 && hasValue) {
      Step s;
      if (!ParseNumber(argv[++i], 1, tova::ObjectModule::kMaxObjectId, s.id)) return Usage();
      steps.push_back(s);
    } else if (std::strcmp(argv[i], "--place") == 0 && i + 3 < argc) {
      Step s;
      s.place = true;
      if (!ParseNumber(argv[i + 1], 0, 0xFFFFFFFFLL, s.guid) || !ParseNumber(argv[i + 2], -1, 64, s.x) ||
          !ParseNumber(argv[i + 3], -1, 64, s.y)) {
        return Usage();
      }
      i += 3;
      if (i + 1 < argc && IsNumber(argv[i + 1])) {
        if (!ParseNumber(argv[++i], 0, 3, s.level)) return Usage();
        if (i + 1 < argc && IsNumber(argv[i + 1]) && !ParseNumber(argv[++i], 0, 7, s.direction)) return Usage();
      }
      steps.push_back(s);
    } else {
      return Usage();
    }
  }
  if (root.empty() || (size == 0) == load.empty()) return Usage();
  if (!tova_tools::DataRootWillDo("lotobjects", root)) return 1;
  if (root.back() != '/' && root.back() != '\\') root += '/';

  // The lot as simrun reads it: the people a saved lot names are the
  // neighbourhood's characters, made as persons.
  tova::HeadlessLot lot(root);
  if (!lot.UseHeadlessGait()) tova::cXPerson::Register();
  tova::ObjectModule& module = lot.Module();
  tova::ObjectFolder& folder = lot.Catalogue();
  std::vector<std::string> grid;
  if (!load.empty()) {
    std::string error;
    if (!lot.Load(load, error)) {
      std::fprintf(stderr, "lotobjects: %s\n", error.c_str());
      return 1;
    }
    grid = module.GridCheck();
    for (const std::string& line : module.CursorRepairs()) std::printf("repair %s\n", line.c_str());
  } else {
    lot.GetHouse().SetWorldSize(static_cast<int32_t>(size));
    module.CreateAutomaticObjects();
  }

  for (const Step& s : steps) {
    if (!s.place) {
      module.DeleteObject(static_cast<int16_t>(s.id));
      continue;
    }
    std::printf("place 0x%08llX (%lld,%lld) L%lld -> ", s.guid, s.x, s.y, s.level);
    tova::ObjectDefinition* definition = folder.FindByGUID(static_cast<uint32_t>(s.guid));
    const int16_t id = definition ? module.CreateObject(definition) : 0;
    tova::cXObject* o = module.GetObjectById(id);
    if (o == nullptr) {
      std::printf("code -1\n");
      continue;
    }
    // Every part of a group faces the same way; the offsets turn with it.
    std::vector<tova::cXObject*> group;
    o->GetGroup(group);
    for (tova::cXObject* part : group) part->SetData(tova::kDataDirection, static_cast<int16_t>(s.direction));
    if (o->IsGroupPart()) static_cast<tova::cXMTObject*>(o)->UpdateOffsets();
    const tova::FinePoint point = tova::TileLocation::At(static_cast<int32_t>(s.x), static_cast<int32_t>(s.y), 1).GetCenterPoint();
    const int32_t level = static_cast<int32_t>(s.level);
    if (!o->CanPlace(point, level, nullptr, 0)) {
      std::printf("code %d\n", tova::cXObject::PlaceFailureCode());
      module.DeleteObject(id);
      continue;
    }
    o->PlaceAndNotify(point, level, nullptr, 0);
    std::printf("id %d\n", id);
  }
  module.ProcessDeletions(false);
  if (load.empty()) grid = module.GridCheck();

  for (tova::cXObject* o = module.FirstObject(); o != nullptr; o = o->GetNext()) {
    const tova::TileLocation t = o->GetTile();
    const bool on = o->IsOnLot();
    std::printf("object %d \"%s\" (%d,%d) L%d dir %d in %d/%d\n", o->GetId(),
                o->GetDefinition() ? o->GetDefinition()->GetName().c_str() : "", on ? t.x : -1, on ? t.y : -1,
                o->GetLevel(), o->GetData(tova::kDataDirection), o->GetData(tova::kDataContainer),
                o->GetData(tova::kDataSlotIndex));
  }
  for (const std::string& line : grid) std::printf("%s\n", line.c_str());
  std::printf("objects %d\n", module.ObjectCount());
  if (!save.empty()) {
    if (const int32_t status = lot.GetHouse().Save(save); status != 0) {
      std::fprintf(stderr, "lotobjects: cannot save %s (%d)\n", save.c_str(), status);
      return 1;
    }
  }
  return 0;
}
