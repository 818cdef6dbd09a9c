/*
 * Copies facts out of the live game into the plain structs that the web pages are filled from.
 * GatherWebFamily does most of it: it takes the family's own fields, adds ratings and lot objects
 * when it is given a house, then has the helpers read each member and the album.
 * GatherWebNeighborhood works apart from it and lists the families with the lots they live in. An
 * unknown family and a string set that does not load are reported as false, while smaller gaps
 * just leave a field empty or at its default.
 */
#include "neighborhood/WebExportGather.h"

#include <span>

#include "gamedata/Careers.h"
#include "gamedata/Family.h"
#include "gamedata/FamilyAlbum.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "gamedata/Neighbor.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/UIStrings.h"
#include "gamedata/ZodiacSigns.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/cScrapbook.h"
#include "resfile/StringSet.h"

namespace {

// The first three pick strings in the "UIText" sets for LoadWebWords. The kWebField values are
// indexes into the data row of one person, as GetPersonData returns it.
enum : int32_t {
    kWebWordsTable = 158,
    kWebChildWordTable = 154,
    kWebChildWordEntry = 17,
    kWebFieldCareer = 56,
    kWebFieldJobLevel = 57,
    kWebFieldAge = 58,
    kWebFieldPerformance = 63,
    kWebFieldSex = 65,
};

// neat, outgoing, active, playful, nice, cooking, mechanical, charisma,
// body, logic, creativity.
constexpr int32_t kWebTraitFields[11] = {7, 6, 3, 5, 2, 10, 12, 11, 17, 18, 15};

// The index must be one the table knows, since the entry is used unchecked; GatherWebFamily drops
// negative indexes before it calls this.
void GatherWebMember(PersonTable& people, int32_t index, WebMemberFacts& m) {
    const PersonEntry* entry = people.EntryAt(index);
    m.guid = entry->guid;
    // The pages add the family's name where they show it.
    m.name = people.GetPersonFirstName(index);
    m.description = people.GetPersonDescription(index);
    const int16_t* data = people.GetPersonData(index);
    // Without a data row the member still goes on the page with its guid, name and description,
    // and the other facts keep their defaults.
    if (!data) return;
    m.female = data[kWebFieldSex] == 1;
    m.child = people.IsPersonChild(index);
    const tova::CareerList& careers = tova::CareerList::Instance();
    if (m.child) {
        // A child has a grade instead of a career, and the grade is read from the same field that
        // holds an adult's job level.
        m.schoolGrade = careers.GetGradeName(data[kWebFieldJobLevel]);
    } else if (const tova::cCareer* career = careers.FindCareer(data[kWebFieldCareer])) {
        m.career = career->name;
        const int32_t level = data[kWebFieldJobLevel];
        // Levels count from 0, so a career with 10 levels accepts 0 to 9. Outside that range the
        // title and pay stay unset, but the career name and performance are still filled in.
        if (level >= 0 && level < static_cast<int32_t>(career->levels.size())) {
            const tova::CareerLevel& l = career->levels[static_cast<size_t>(level)];
            m.job = l.GetTitle(m.female);
            m.salary = l.pay;
        }
        m.performance = data[kWebFieldPerformance];
    }
    // Slot t takes the field that kWebTraitFields names, so traits[0] is data[7] and traits[10] is
    // data[15]. The traits array may not grow past the 11 entries of that table.
    for (size_t t = 0; t < m.traits.size(); ++t) m.traits[t] = data[kWebTraitFields[t]];
    m.zodiac = tova::GetZodiacName(tova::GetZodiacSign(std::span<const int16_t>(data, tova::kPersonDataCount))).c_str();
}

}  // namespace

void GatherWebObjects(const tova::ObjectFolder& catalogue, std::vector<std::string>& out) {
    out.clear();
    for (int i = 0; i < catalogue.GetDefinitionCount(); ++i) {
        // A definition can be null, so it is tested before its kind and reference count are read.
        tova::ObjectDefinition* d = catalogue.GetDefinition(i);
        // Objects of kinds 2 and 3 that stand on the loaded lot.
        if (d && d->GetKind() >= 2 && d->GetRefCount() != 0) out.push_back(d->GetFileName());
    }
}

bool LoadWebWords(WebWords& words) {
    StringSet set;
    StringSet child;
    // Both sets have to load before a word is written, so a false return leaves the caller's words
    // as they were.
    if (!tova::LoadUIStringSet(kWebWordsTable, "UIText", set, false) ||
        !tova::LoadUIStringSet(kWebChildWordTable, "UIText", child, false))
        return false;
    for (int i = 0; i < 8; ++i) {
        // Strings 1 to 8 of the set become words 0 to 7. A string that is not there becomes an
        // empty word, not a failure.
        const char* text = set.GetString(i + 1);
        words[static_cast<size_t>(i)] = text ? text : "";
    }
    const char* text = child.GetString(kWebChildWordEntry);
    words[kWebWordSchool] = text ? text : "";
    return true;
}

bool GatherWebFamily(tova::Neighborhood& hood, PersonTable& people, int32_t number, tova::House* house,
                     int32_t days, const std::string& neighborhoodFolder, WebFamilyFacts& out) {
    // The lookup comes before the reset of `out`, so an unknown number leaves the caller's old
    // facts in place.
    tova::Family* family = hood.FindFamily(number);
    if (!family) return false;
    out = WebFamilyFacts();
    out.number = family->number;
    out.lot = family->lot;
    out.name = family->GetName();
    out.funds = family->funds;
    out.houseValue = family->houseValue;
    out.friends = family->friendCount;
    out.days = days;
    // Ratings and objects need both a house and a family that has a lot; otherwise this part of
    // the facts keeps its defaults.
    if (house && out.lot > 0) {
        tova::HouseRatings r;
        house->ComputeRatings(r);
        out.house.area = r[tova::HouseRatings::kIndoorArea];
        out.house.bedrooms = r[tova::HouseRatings::kRoomsWithClass4];
        out.house.bathrooms = r[tova::HouseRatings::kRoomsWithClass5To7];
        out.house.lotSizeClass = r[tova::HouseRatings::kLotSizeClass];
        out.house.layout = r[tova::HouseRatings::kLayoutPercentage];
        out.house.upkeep = r.GetUpkeepRating();
        out.house.size = house->GetSizeRating(r);
        out.house.furnishings = house->GetFurnishingsRating();
        out.house.yard = house->GetYardRating();
        out.house.secondFloor = r[tova::HouseRatings::kFloors] > 1;
        if (tova::gGlobalContext && tova::gGlobalContext->objectFolder)
            GatherWebObjects(*tova::gGlobalContext->objectFolder, out.objects);
    }
    for (const int32_t guid : family->Members()) {
        const int32_t index = people.IndexOfGuid(guid);
        // A member the table does not know is left out of the pages.
        if (index < 0) continue;
        // The reference points into the vector and holds only until the next emplace_back, so the
        // member is filled at once.
        WebMemberFacts& m = out.members.emplace_back();
        GatherWebMember(people, index, m);
    }
    // The cast gives null when the album is not a cScrapbook, and the pages are then left out
    // without failing the family.
    if (auto* album = dynamic_cast<cScrapbook*>(&family->GetAlbum(neighborhoodFolder))) GatherWebAlbum(*album, out.album);
    return true;
}

// Pages are appended, so `out` is not cleared first. Reading moves the album's current page, which
// is left on the last one.
void GatherWebAlbum(cScrapbook& album, std::vector<WebAlbumPage>& out) {
    // The pages want each caption and the picture's file, never the decoded
    // picture: reading every page whole would hold all of the album's
    // pictures in memory at once.
    out.reserve(out.size() + static_cast<size_t>(album.GetPageCount()));
    for (int32_t p = 0; p < album.GetPageCount(); ++p) {
        album.SetCurrentPage(p);
        WebAlbumPage& out_page = out.emplace_back();
        out_page.caption = album.GetCurrentCaption();
        // A page without a picture path keeps its caption and an empty picture name.
        if (const std::string* path = album.GetCurrentPicturePath()) out_page.picture = *path;
    }
}

std::vector<WebFamilyEntry> GatherWebNeighborhood(tova::Neighborhood& hood, std::array<bool, 10>& housed) {
    std::vector<WebFamilyEntry> out;
    housed.fill(false);
    auto add = [&out](const tova::Family& f) {
        out.push_back({f.number, f.lot, f.GetMemberCount(), f.GetName()});
    };
    for (int32_t lot = 1; lot <= 10; ++lot)
        if (const tova::Family* f = hood.FindFamilyByHouse(lot)) {
            // Lots count from 1 and the array from 0, so lot 1 sets housed[0] and lot 10 sets
            // housed[9].
            housed[static_cast<size_t>(lot - 1)] = true;
            add(*f);
        }
    // This second pass takes just families with lot 0, so those housed above are not listed twice.
    // Family number 0 is passed over.
    for (const auto& f : hood.Families())
        if (f->number != 0 && f->lot == 0) add(*f);
    return out;
}
