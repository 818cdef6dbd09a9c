// catalog_dump [--data ROOT] [--buy]
//
// Loads the object catalogue of a data root (default: the working folder)
// and prints one line per definition: GUID, name, folder kind, object type
// and the function-table tree ids; then one line per career and the tuning
// report. With --buy it prints instead what buy mode sells: one line per
// object with buy-mode categories, as the shop shows it.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/Careers.h"
#include "gamedata/DrawGroup.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/ObjectFolder.h"
#include "platform/ProgramHelp.h"
#include "houseview/SpriteCache.h"
#include "simulation/TreeTableServices.h"
#include "framework/PrintableText.h"
#include "tools/ToolPaths.h"

namespace {

const char* KindName(int kind) {
  static const char* const kNames[] = {"objects", "characters", "downloads", "userobjects"};
  return kind >= 0 && kind < 4 ? kNames[kind] : "?";
}

// Whether every view direction of the object's first draw group has a
// picture at the zoom.
bool PicturedAt(tova::ObjectDefinition& d, int32_t zoom) {
  const tova::DrawGroup* group = d.GetDrawGroup(0);
  for (int direction = 0; group != nullptr && direction < 8; direction += 2) {
    const tova::DrawGroupImage* image = group->FindImage(direction, zoom);
    if (image == nullptr || image->sprites.empty()) return false;
  }
  return group != nullptr;
}

// The zooms (1-3) at which the object is pictured in every view direction,
// as "1 2 3"; "none" when no zoom has them all. A multi-tile object draws
// nothing of its own: each of its parts must be pictured.
std::string PictureZooms(tova::ObjectFolder& folder, tova::ObjectDefinition& d) {
  std::vector<tova::ObjectDefinition*> drawn;
  for (int i = 0; i < folder.GetDefinitionCount(); ++i) {
    tova::ObjectDefinition* part = folder.GetDefinition(i);
    if (part != &d && part->IsGroupPart() && part->GetMasterDefinition() == &d) drawn.push_back(part);
  }
  if (drawn.empty()) drawn.push_back(&d);
  std::string zooms;
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    bool all = true;
    for (tova::ObjectDefinition* part : drawn) all = all && PicturedAt(*part, zoom);
    if (all) zooms += (zooms.empty() ? "" : " ") + std::to_string(zoom);
  }
  return zooms.empty() ? "none" : zooms;
}

// One line per object buy mode sells (a lead object with buy-mode
// categories): GUID, categories, price, catalogue name, description and
// the zooms it is pictured at; then their count.
void PrintBuyable(tova::ObjectFolder& folder) {
  int count = 0;
  for (int i = 0; i < folder.GetDefinitionCount(); ++i) {
    tova::ObjectDefinition* d = folder.GetDefinition(i);
    const int categories = d->GetRecord().Word(tova::ObjectDefinitionRecord::kCatalogMask2) & 0xFFFF;
    if (d->IsGroupPart() || categories == 0) continue;
    std::printf("buy\t0x%08X\t0x%04X\t%d\t%s\t%s\tzooms %s\n", d->GetGUID(), categories,
                d->GetRecord().Word(tova::ObjectDefinitionRecord::kPrice), PrintableText(d->GetCatalogName()).c_str(),
                PrintableText(d->GetCatalogDescription()).c_str(), PictureZooms(folder, *d).c_str());
    ++count;
  }
  std::printf("%d for sale\n", count);
}

// The tree tables as the game reads them, and its start-up check's
// sprites and palettes as the house view reads them.
class DumpServices : public tova::TreeTableServices {
 public:
  explicit DumpServices(const tova::ObjectFolder* folder) : TreeTableServices(nullptr, folder) {}
  bool RecordReadsWhole(iResFile& file, ResType type, ResId id) override {
    return tova::SpriteCache::RecordReadsWhole(file, type, id) && TreeTableServices::RecordReadsWhole(file, type, id);
  }
};

// Each line of a report quoting the files, fit for a terminal: a control
// byte a file holds is shown as \xNN, never sent to it.
std::string PrintableLines(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const size_t stop = end == std::string::npos ? text.size() : end;
    out += PrintableText(std::string_view(text).substr(start, stop - start));
    if (end == std::string::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace

constexpr const char* kUsage = "usage: catalog_dump [--data ROOT] [--buy]\n";

int main(int argc, char** argv) {
  if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kUsage);
  std::string root = ".";
  bool buy = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      root = argv[++i];
    } else if (std::strcmp(argv[i], "--buy") == 0) {
      buy = true;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (!tova_tools::DataRootWillDo("catalog_dump", root)) return 1;
  if (!root.empty() && root.back() != '/' && root.back() != '\\') root += '/';

  // Tree tables are read as the game reads them, so the tuning import can
  // find the advertisements it tunes. The reader outlives the folder, which
  // lets go of its tables through it as it closes.
  std::unique_ptr<tova::TreeTableServices> tables;
  tova::ObjectFolder folder;
  tables = std::make_unique<DumpServices>(&folder);
  folder.SetServices(tables.get());
  folder.Init(root);
  if (buy) {
    PrintBuyable(folder);
    return 0;
  }
  std::printf("%d definitions\n", folder.GetDefinitionCount());
  for (int i = 0; i < folder.GetDefinitionCount(); ++i) {
    tova::ObjectDefinition* d = folder.GetDefinition(i);
    std::printf("0x%08X\t%s\t%s\t%d\t", d->GetGUID(), PrintableText(d->GetName()).c_str(), KindName(d->GetKind()),
                d->GetRecord().ObjectType());
    const std::vector<tova::ObjFnTable::Entry>& fn = d->GetFunctionTable().Entries();
    for (size_t n = 0; n < fn.size(); ++n) std::printf("%s%d", n ? " " : "", fn[n].treeId);
    std::printf("\n");
  }
  for (const tova::cCareer& c : tova::CareerList::Instance().Careers()) {
    std::printf("career %d\t%s\t%zu levels\n", c.id, PrintableText(c.name).c_str(), c.levels.size());
  }
  if (folder.HasLoadProblems()) std::printf("Load problems:\n%s", PrintableLines(folder.GetLoadProblems()).c_str());
  const std::string report = PrintableLines(folder.GetTuningReport());
  std::printf("Tuning report:\n%s", report.empty() ? "(no problems)\n" : report.c_str());
  if (!report.empty() && report.back() != '\n') std::printf("\n");
  // A damaged catalogue is a failure for whoever runs the dump.
  return folder.HasLoadProblems() ? 1 : 0;
}
