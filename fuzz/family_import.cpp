// A family file's bytes read as an import offer: the export record, the
// family, the member names and portraits, and the house part with its
// thumbnails; then taken in as the player's Yes takes it, through the
// checks of its member list, family, people and lot, into a neighbourhood
// with no characters to copy (so nothing is made). It must refuse or read,
// never crash or read outside, and a refused family leaves nothing behind.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodServices.h"
#include "neighborhood/FamilyOperations.h"
#include "resfile/IFFResFile2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("family_import.FAM", data, size);
    FamilyImport record;
    ReadFamilyFile(path, record, true);
    IFFResFile2 file;
    if (file.Open(path) == 0) {
        LotInfo lot;
        ReadLotSummary(file, lot, true);
        file.Close();
    }
    static tova::NeighborhoodServices services;
    tova::Neighborhood hood(services);
    hood.SetPath((fuzz::ScratchFolder::Path() + "/Neighborhood.iff").c_str());
    tova::Family* made = nullptr;
    tova::Family* displaced = nullptr;
    if (hood.ImportFamily(path, &made, &displaced) != 0 && !hood.Families().empty()) std::abort();
    return 0;
}
