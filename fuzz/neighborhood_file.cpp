// Arbitrary bytes as a neighbourhood file: loaded with two known people, each
// family's history read, then saved and loaded again, which must work
// whenever the first load did.
//
// Built with -DNEIGHBORHOOD_SEED_MAIN this file writes the seed corpus.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodServices.h"

namespace {

// Drives a neighbourhood through load, save and reload against a fixed cast of two people, so that
// results depend on the file bytes alone. The fuzz entry aborts if a file that was just saved
// fails to load or comes back with a different number of families. The seed build has a main
// instead, which first saves an empty and a populated neighbourhood, then copies the populated one
// and damages each copy in its own way.
class People : public tova::NeighborhoodServices {
 public:
  std::optional<tova::PersonDefinitionInfo> FindPersonDefinition(int32_t guid) override {
    if (guid == 0x100 || guid == 0x200) return tova::PersonDefinitionInfo{guid, "p", false, ""};
    return std::nullopt;
  }
  std::vector<tova::PersonDefinitionInfo> ListPersonDefinitions() override {
    return {{0x100, "Ada", false, ""}, {0x200, "Bo", false, ""}};
  }
};

}  // namespace

#ifndef NEIGHBORHOOD_SEED_MAIN
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInput("Neighborhood.iff", data, size);
  People people;
  tova::Neighborhood hood(people);
  hood.SetPath(path.c_str());
  if (hood.Init() != 0) return 0;
  for (const auto& family : hood.Families()) family->GetHistory();
  // A load or save that reports failure ends the run without complaint; only a successful save
  // obliges the reload below to succeed.
  if (hood.Save(tova::Neighborhood::kDefaultSaveVersion) != 0) return 0;
  tova::Neighborhood again(people);
  again.SetPath(path.c_str());
  if (again.Init() != 0) std::abort();
  if (again.Families().size() != hood.Families().size()) std::abort();
  return 0;
}
#else
#include <filesystem>
#include <vector>

#include "gamedata/ResFileSource.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ReconObject.h"

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  People people;
  // An empty neighbourhood, and one with people, families and a history.
  for (const char* name : {"empty", "families"}) {
    const std::string path = dir + "/" + name;
    // A file left from an earlier run would be loaded by Init and its families added to, so each
    // seed starts with no file at its path.
    std::filesystem::remove(path);
    tova::Neighborhood hood(people);
    hood.SetPath(path.c_str());
    if (hood.Init() != 0) return 1;
    if (std::string(name) == "families") {
      tova::Family* f = hood.NewFamily();
      f->SetName("Seed");
      hood.AddToFamily(*hood.FindNeighborByGUID(0x100), *f);
      hood.MoveFamilyToLot(*f, 3);
      tova::Neighbor* bo = hood.FindNeighborByGUID(0x200);
      bo->relationships.AddArray(1);
      bo->relationships.SetSize(1, 2);
      bo->relationships.SetValue(1, 0, 40);
      bo->personDataVersion = 5;
      // The braces zero the whole row, so only columns 0 and 24 carry values; the same row is
      // added twice to give the history more than one record.
      tova::FamilyHistory::Row row{};
      row[0] = 3;
      row[24] = 20000;
      f->GetHistory().AddRow(row);
      f->GetHistory().AddRow(row);
    }
    if (hood.Save(tova::Neighborhood::kDefaultSaveVersion) != 0) return 1;
  }
  // The families seed with one thing a damaged or newer file holds each.
  struct Spoiled {
    const char* name;
    void (*spoil)(tova::Neighborhood&, const std::string& path);
  };
  // Each entry receives a neighbourhood already loaded from its copy. The first two change the
  // history resource in the file directly, while the last changes a person in memory and saves. An
  // early return leaves the copy as a plain families file.
  const Spoiled spoiled[] = {
      {"history-newer",
       [](tova::Neighborhood& hood, const std::string& path) {
         IFFResFile2 file;
         if (file.Open(path) != 0) return;
         tova::Family* f = hood.FindFamily(1);
         if (f == nullptr) return;
         SimpleReconObject<tova::FamilyHistory> rows(&f->GetHistory(), tova::kFamilyHistoryChunk);
         // Writes the loaded rows back under id 1, the family looked up above, marked one version
         // past the current record version.
         ReconObject::SaveToResFile(rows, tova::FamilyHistory::kRecordVersion + 1, file, 1);
         file.Close();
       }},
      {"history-short",
       [](tova::Neighborhood&, const std::string& path) {
         IFFResFile2 file;
         if (file.Open(path) != 0) return;
         MemHandle h = file.GetResource(tova::kFamilyHistoryChunk, 1, nullptr);
         if (!h) return;
         // Copies all but the last 8 bytes, so the final row is cut short. The copy is made before
         // the handle is released, since the bytes belong to the resource until then.
         std::vector<uint8_t> bytes(GetMemHandleData(h), GetMemHandleData(h) + GetMemHandleSize(h) - 8);
         file.ReleaseResource(h);
         tova::ResFileSource(&file).PutResource(tova::kFamilyHistoryChunk, 1, "", std::move(bytes));
         file.Close();
       }},
      {"person-off-scale",
       [](tova::Neighborhood& hood, const std::string&) {
         tova::Neighbor* bo = hood.FindNeighborByGUID(0x200);
         bo->personData[7] = 17100;
         bo->personData[tova::kPersonDataAge] = -3;
         hood.Save(tova::Neighborhood::kDefaultSaveVersion);
       }},
  };
  for (const Spoiled& s : spoiled) {
    const std::string path = dir + "/" + s.name;
    // Needs the families seed from the loop above. Overwriting lets the tool run again in the same
    // folder, and Init must load the copy before the spoiler alters it.
    std::filesystem::copy_file(dir + "/families", path, std::filesystem::copy_options::overwrite_existing);
    tova::Neighborhood hood(people);
    hood.SetPath(path.c_str());
    if (hood.Init() != 0) return 1;
    s.spoil(hood, path);
  }
  return 0;
}
#endif
