// What a family's and the neighbourhood's web pages say, read from the
// game: the neighbourhood's families, the person table's people, the
// careers, the album and (for the family of the loaded lot) the house's
// ratings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "neighborhood/WebExport.h"

class PersonTable;
class cScrapbook;
namespace tova {
class House;
class Neighborhood;
class ObjectFolder;
}  // namespace tova

// The nine web words from "UIText"; false when either string set is missing.
bool LoadWebWords(WebWords& words);

// The family's facts; false when there is no such family. `house` is the
// loaded lot's house when it is this family's, else null (no ratings).
bool GatherWebFamily(tova::Neighborhood& hood, PersonTable& people, int32_t number, tova::House* house,
                     int32_t days, const std::string& neighborhoodFolder, WebFamilyFacts& out);

// Each page of the album in order: its caption and its picture file.
void GatherWebAlbum(cScrapbook& album, std::vector<WebAlbumPage>& out);

// The file names of the catalogue's objects of kinds 2 and 3 that are in
// use on the loaded lot, in catalogue order.
void GatherWebObjects(const tova::ObjectFolder& catalogue, std::vector<std::string>& out);

// The families of lots 1-10 in lot order, then those in no lot; `housed`
// marks the lots a family lives in.
std::vector<WebFamilyEntry> GatherWebNeighborhood(tova::Neighborhood& hood, std::array<bool, 10>& housed);
