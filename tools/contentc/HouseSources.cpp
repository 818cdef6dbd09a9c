/*
 * Reads the lot statements that go beyond the layers and builds a whole lot from them.
 * ParseLotExtra adds one statement at a time to a LotExtras; WriteWholeLot then makes a house,
 * copies the layers into its world, places the objects, has PlacePeople create and place the
 * people, sets the simulator's values and saves. Objects and people share one catalogue and one
 * placing function. The order matters: the world must be filled before anything can stand on it,
 * and the clock, funds and seeds are set after all placing.
 */
#include "tools/contentc/HouseSources.h"

#include <cstdlib>
#include <functional>
#include <sstream>

#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "gamedata/Neighbor.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodCatalogServices.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/SimRandom.h"
#include "platform/FileSystem.h"
#include "resfile/MemResFile.h"
#include "resfile/ResStatus.h"
#include "simulation/cXMTObject.h"
#include "simulation/people/cXPerson.h"
#include "shell/DataRootPrices.h"
#include "world/LotHouseParts.h"

namespace {

// Takes the whole text as one number or refuses it: empty text, trailing characters and values
// outside lo to hi all give false. Base 0 lets the prefix choose the base, so "0x10" is 16 and
// "010" is octal 8. A number too long for strtoll comes back as the largest or smallest long long,
// which the range check then refuses for the 32-bit ranges used here.
bool Number(const std::string& text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 0);
    return !text.empty() && *end == '\0' && out >= lo && out <= hi;
}

// Each person a new character of the root's neighbourhood, copied from the
// template as a new character is and named; the neighbourhood is saved.
bool PlacePeople(const std::string& name, const std::vector<LotPersonPlacement>& people, const std::string& root,
                 tova::ObjectFolder& catalogue, const std::function<bool(uint32_t, const LotObjectPlacement&)>& place,
                 std::string& error) {
    // The people's class makes the objects of person definitions.
    tova::cXPerson::Register();
    // The services work on the same catalogue in which place later looks up each new character's
    // GUID.
    tova::NeighborhoodCatalogServices services(catalogue);
    tova::Neighborhood hood(services);
    const std::string path = root + "/UserData/Neighborhood.iff";
    platform::CreateDirectories(root + "/UserData");
    hood.SetPath(path.c_str());
    if (const int status = hood.Init(); status != 0) {
        error = name + ": " + path + " does not load (" + std::to_string(status) + ")";
        return false;
    }
    for (const LotPersonPlacement& p : people) {
        const std::string where = name + ":" + std::to_string(p.at.line) + ": ";
        // The GUID in the source names only the template to copy, and just this one is accepted;
        // the character made gets a GUID of its own.
        if (p.at.guid != static_cast<uint32_t>(tova::Neighborhood::kTemplateCharacterGuid)) {
            error = where + "a person is copied from the template person (GUID 0x7FD96B54)";
            return false;
        }
        tova::Neighbor* made = nullptr;
        if (const int status = hood.CreateUserCharacter(&made); status != 0 || made == nullptr) {
            error = where + "no new character can be made (" + std::to_string(status) + ")";
            return false;
        }
        made->name.Assign(p.name.c_str());
        // The new character's GUID is passed apart from the placement, because p.at.guid still
        // holds the template's. place fills error itself when it fails.
        if (!place(static_cast<uint32_t>(made->guid), p.at)) return false;
    }
    // Saving waits until every person has been made and placed; a failure in the loop returns
    // before this point.
    if (const int status = hood.Save(tova::kGameSaveVersion); status != 0) {
        error = name + ": cannot write " + path + " (" + std::to_string(status) + ")";
        return false;
    }
    return true;
}

}  // namespace

// The result says whether the verb belongs here, not whether its values were good: wrong values
// also return true, with error set, so a caller has to look at both. The first word in w is the
// verb itself.
bool ParseLotExtra(const std::string& verb, const std::vector<std::string>& w, const std::string& line, int number,
                   LotExtras& extras, std::string& error) {
    if (verb == "house") {
        const size_t at = line.find("house");
        size_t start = line.find_first_not_of(" \t", at + 5);
        // The text is cut from the raw line rather than joined from words, so blanks inside it
        // survive; only those at its ends go. A bare "house" still sets the text, to an empty
        // string, and so counts in LotExtras::Any.
        std::string text = start == std::string::npos ? std::string() : line.substr(start);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
        extras.text = text;
        return true;
    }
    if (verb == "tutorial") {
        if (w.size() != 1) error = "tutorial takes no values";
        extras.tutorial = true;
        return true;
    }
    std::vector<std::string> numbers = w;
    std::string personName;
    if (verb == "person") {
        // The name is the quoted rest of the line.
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        // The name runs from the first quote to the last, so quotes inside it are kept. A single
        // quote, or anything but blanks after the last one, is refused.
        if (open == std::string::npos || close == open || line.find_first_not_of(" \t\r", close + 1) != std::string::npos) {
            error = "a person ends with its name in quotes: person GUID X Y [LEVEL] \"First Last\"";
            return true;
        }
        personName = line.substr(open + 1, close - open - 1);
        // Only the part before the name is split again, so words or digits inside the name never
        // count as values. The verb stays first, as it is in w.
        std::istringstream head(line.substr(0, open));
        numbers.clear();
        for (std::string word; head >> word;) numbers.push_back(word);
        // The size counts bytes, so a letter that takes two bytes in UTF-8 uses up two of the 63.
        if (personName.empty() || personName.size() >= 64) {
            error = "a person's name has 1 to 63 characters";
            return true;
        }
    } else if (verb != "object" && verb != "clock" && verb != "funds" && verb != "price" &&
               verb != "seeds") {
        return false;
    }
    const std::vector<std::string>& w2 = numbers;
    std::vector<long long> v;
    for (size_t i = 1; i < w2.size(); ++i) {
        long long value = 0;
        // The range spans both signed and unsigned 32-bit values, since GUIDs and seeds need the
        // upper half and funds may be negative. Narrower limits are checked for each verb below.
        if (!Number(w2[i], -0x7FFFFFFFLL - 1, 0xFFFFFFFFLL, value)) {
            error = "not a number: " + w2[i];
            return true;
        }
        v.push_back(value);
    }
    // Indexes v without checking its size, so each use has to follow a size test. v leaves out the
    // verb: v[0] is the first value.
    auto within = [&](size_t i, long long lo, long long hi) { return v[i] >= lo && v[i] <= hi; };
    if (verb == "object" && v.size() == 1) {
        LotObjectPlacement p;
        p.guid = static_cast<uint32_t>(v[0]);
        // The negative x is the mark by which WriteWholeLot makes the object without standing it
        // on a tile.
        p.x = p.y = -1;
        p.line = number;
        extras.objects.push_back(p);
    } else if (verb == "object" && v.size() >= 3 && v.size() <= 5) {
        LotObjectPlacement p;
        p.guid = static_cast<uint32_t>(v[0]);
        // Level and direction are checked only when given; otherwise the defaults of
        // LotObjectPlacement hold, level 1 and direction 0. "object 0x1234 10 12 2" thus stands on
        // level 2 facing 0.
        if (!within(1, 0, 63) || !within(2, 0, 63) || (v.size() > 3 && !within(3, 1, 2)) ||
            (v.size() > 4 && !within(4, 0, 7))) {
            error = "an object stands on a tile of the lot, on level 1 or 2, facing 0 to 7";
            return true;
        }
        p.x = static_cast<int32_t>(v[1]);
        p.y = static_cast<int32_t>(v[2]);
        if (v.size() > 3) p.level = static_cast<int32_t>(v[3]);
        if (v.size() > 4) p.direction = static_cast<int32_t>(v[4]);
        p.line = number;
        extras.objects.push_back(p);
    } else if (verb == "person" && (v.size() == 3 || v.size() == 4)) {
        if (!within(1, 0, 63) || !within(2, 0, 63) || (v.size() > 3 && !within(3, 1, 2))) {
            error = "a person stands on a tile of the lot, on level 1 or 2";
            return true;
        }
        LotPersonPlacement p;
        p.at.guid = static_cast<uint32_t>(v[0]);
        p.at.x = static_cast<int32_t>(v[1]);
        p.at.y = static_cast<int32_t>(v[2]);
        if (v.size() > 3) p.at.level = static_cast<int32_t>(v[3]);
        p.at.line = number;
        p.name = personName;
        extras.people.push_back(p);
    } else if (verb == "clock" && v.size() == 5 && within(0, 1, 32767) && within(1, 1, 12) && within(2, 1, 30) &&
               within(3, 0, 23) && within(4, 0, 59)) {
        // Every month takes days 1 to 30, and the year's limit of 32767 lets it fit the int16_t it
        // is later stored in.
        extras.clock = std::vector<long>(v.begin(), v.end());
    } else if (verb == "funds" && v.size() == 1 && within(0, -0x7FFFFFFFLL, 0x7FFFFFFFLL)) {
        extras.funds = static_cast<int32_t>(v[0]);
    } else if (verb == "price" && v.size() == 1 && within(0, 0, 0x7FFFFFFFLL)) {
        extras.price = static_cast<int32_t>(v[0]);
    } else if (verb == "seeds" && v.size() == 2 && within(0, 0, 0xFFFFFFFFLL) && within(1, 0, 0xFFFFFFFFLL)) {
        extras.seeds = {static_cast<uint32_t>(v[0]), static_cast<uint32_t>(v[1])};
    } else {
        // Also reached by a wrong count of values, such as an object with an X but no Y.
        error = "wrong values for " + verb;
    }
    return true;
}

bool WriteWholeLot(const std::string& name, cFixedWorld& layers, const LotExtras& extras, const std::string& root,
                   const std::string& path, std::string& error) {
    // Every lot starts from the random state of a fresh compiler: a lot
    // without seeds of its own never takes those the lot before it set.
    tova::SetRandomSeed(0);
    tova::ObjectFolder catalogue;
    // A lot without objects or people leaves the catalogue unloaded.
    if (!extras.objects.empty() || !extras.people.empty()) catalogue.Init(root + "/");
    // The house is valued at the prices the game gives its walls, floors
    // and wallpapers, so a family moving in is worth what the game counts.
    const shell::DataRootPrices prices(root + "/");
    // The house owns the parts; this pointer only borrows them and is set when the house calls the
    // function below, so it must not be used before that. The catalogue and prices are handed over
    // by address and are declared before the house, so they outlive it.
    cLotHouseParts* parts = nullptr;
    tova::House house(nullptr, [&](int32_t size) {
        auto made = std::make_unique<cLotHouseParts>(size, &catalogue, &prices.Prices());
        parts = made.get();
        return made;
    });
    house.CreateWorld();
    // The world takes the size of the source layers before they are loaded into it.
    house.SetWorldSize(layers.GetSize());
    // The layers move over through a file in memory, as a lot would bring them.
    MemResFile memory;
    if (layers.SaveLayers(memory, tova::kGameSaveVersion) != kResOK ||
        parts->GetWorld().LoadLayers(memory, tova::kGameSaveVersion) != kResOK) {
        error = name + ": the layers cannot be copied into the lot";
        return false;
    }
    tova::ObjectModule& module = parts->GetModule();
    module.CreateAutomaticObjects();
    // Makes an object of the definition and stands it where the line says.
    auto place = [&](uint32_t guid, const LotObjectPlacement& p) {
        const std::string where = name + ":" + std::to_string(p.line) + ": ";
        tova::ObjectDefinition* definition = catalogue.FindByGUID(guid);
        // An unknown GUID becomes id 0 and meets the same null check as an object that could not
        // be made.
        const int16_t id = definition != nullptr ? module.CreateObject(definition) : 0;
        tova::cXObject* o = module.GetObjectById(id);
        if (o == nullptr) {
            error = where + "no object can be made of that definition";
            return false;
        }
        if (p.x < 0) return true;  // kept off the lot
        std::vector<tova::cXObject*> group;
        o->GetGroup(group);
        // An object can be several parts that stand as a group. All are turned and the offsets
        // updated before CanPlace is asked, so the test is made with the final direction.
        for (tova::cXObject* part : group) part->SetData(tova::kDataDirection, static_cast<int16_t>(p.direction));
        if (o->IsGroupPart()) static_cast<tova::cXMTObject*>(o)->UpdateOffsets();
        const FinePoint point = TileLocation::At(p.x, p.y, p.level).GetCenterPoint();
        if (!o->CanPlace(point, p.level, nullptr, 0)) {
            error = where + "the object cannot stand there (code " + std::to_string(tova::cXObject::PlaceFailureCode()) + ")";
            return false;
        }
        o->PlaceAndNotify(point, p.level, nullptr, 0);
        return true;
    };
    // Objects go first, so people are placed on a lot that is already furnished.
    for (const LotObjectPlacement& p : extras.objects) {
        if (!place(p.guid, p)) return false;
    }
    if (!extras.people.empty() && !PlacePeople(name, extras.people, root, catalogue, place, error)) return false;
    module.ProcessDeletions(false);
    tova::cSimulator& sim = parts->GetSimulator();
    if (extras.clock) {
        const std::vector<long>& c = *extras.clock;
        sim.SetGlobal(tova::kSimYear, static_cast<int16_t>(c[0]));
        sim.SetGlobal(tova::kSimMonth, static_cast<int16_t>(c[1]));
        sim.SetGlobal(tova::kSimDay, static_cast<int16_t>(c[2]));
        sim.SetGlobal(tova::kSimSecond, 0);
        sim.SetHour(static_cast<int32_t>(c[3]));  // minute 0 and the time of day
        // Has to follow SetHour, which resets the minute: for 8:30, SetHour(8) leaves 8:00 and
        // this line makes it 8:30.
        sim.SetGlobal(tova::kSimMinute, static_cast<int16_t>(c[4]));
    }
    if (extras.funds) sim.SetFunds(*extras.funds);
    // The other two figures the house counts from what stands on the lot as it saves.
    if (extras.price) sim.SetFigure(tova::cSimulator::kFigureC, *extras.price);
    // Set after all placing, so random numbers drawn while objects and people are made cannot move
    // the general seed away from the one given.
    if (extras.seeds) {
        sim.SetSimulationSeed(extras.seeds->first);
        tova::SetRandomSeed(extras.seeds->second);
    }
    if (extras.text) house.SetText(*extras.text);
    if (extras.tutorial) sim.SetGlobal(tova::Neighborhood::kSimTutorial, 1);
    platform::CreateDirectories(path.substr(0, path.find_last_of('/')));
    const int32_t status = house.Save(path);
    if (status != 0) {
        error = name + ": cannot write " + path + " (" + std::to_string(status) + ")";
        return false;
    }
    return true;
}
