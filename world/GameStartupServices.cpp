/*
 * Connects the neighbourhood code to the loaded lot. The start-up services wrap the house-parts
 * factory so that building a house leaves a plain pointer to its parts both here and in the
 * neighbourhood services, and PublishHouse then passes on its rooms and simulator. The
 * neighbourhood services work through that pointer, using the simulator for money and statistics
 * and the object module for people and things. It is null until a house is built, so methods that
 * need the lot test it first. Visitor marks are kept here by object id, outside the module.
 */
#include "world/GameStartupServices.h"
#include "world/LotNeighborPerson.h"

#include <algorithm>
#include <iterator>

#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/SaturatedFunds.h"
#include "simulation/people/LivePersonMotion.h"
#include "simulation/people/Workday.h"
#include "simulation/people/cXPerson.h"
#include "world/LotHouseParts.h"
#include "world/cFixedWorld.h"

namespace {

// The simulator global that marks the tutorial's lot.
constexpr int32_t kSimTutorialGlobal = 26;

}  // namespace

int32_t cLotNeighborhoodServices::GetMoney() { return mParts ? mParts->GetSimulator().GetFunds() : 0; }

void cLotNeighborhoodServices::SetMoney(int32_t money) {
    if (mParts) mParts->GetSimulator().SetFunds(money);
}

// The simulator's figures are taken in the order 1, 2, 0. GetLotDayFigures reads members a and b
// of the result as the value of the objects and of the architecture, so the order matters.
tova::LotValueFigures cLotNeighborhoodServices::GetLotFigures() {
    if (!mParts) return {};
    const tova::cSimulator& sim = mParts->GetSimulator();
    return {sim.GetFigure(1), sim.GetFigure(2), sim.GetFigure(0)};
}

bool cLotNeighborhoodServices::IsTutorialLot() {
    return mParts && mParts->GetSimulator().GetGlobal(kSimTutorialGlobal) != 0;
}

// The hour is set before the simulator is unpaused, so the first day runs from that hour.
void cLotNeighborhoodServices::StartFirstDay(int32_t hour) {
    if (!mParts) return;
    mParts->GetSimulator().SetHour(hour);
    mParts->GetSimulator().Unpause();
}

std::vector<tova::LotPersonObject> cLotNeighborhoodServices::GetLotPersonObjects() {
    std::vector<tova::LotPersonObject> out;
    if (!mParts) return out;
    tova::ObjectModule& module = mParts->GetModule();
    // Ids start at 1, as 0 stands for no object. An id without an object gives null and is passed
    // over.
    for (int16_t id = 1; id <= module.IdCount(); ++id) {
        tova::cXObject* o = module.GetObjectById(id);
        if (o == nullptr || !o->IsPerson() || o->GetDefinition() == nullptr) continue;
        const tova::ObjectDefinition& d = *o->GetDefinition();
        // A person without a recorded mark is reported with 0, the same as a member of the lot's
        // family.
        const auto mark = mVisitorMarks.find(id);
        out.push_back({id, static_cast<int32_t>(d.GetGUID()), d.GetKind() == tova::ObjectFolder::kCharacterFolder,
                       mark != mVisitorMarks.end() ? mark->second : int16_t{0}});
    }
    return out;
}

std::vector<tova::LotPersonFacts> cLotNeighborhoodServices::GetLotPersons() {
    std::vector<tova::LotPersonFacts> out;
    if (!mParts) return out;
    tova::ObjectModule& module = mParts->GetModule();
    for (tova::cXObject* o = module.FirstObject(); o != nullptr; o = o->GetNext()) {
        if (!o->IsPerson() || o->GetDefinition() == nullptr) continue;
        // The cast rests on the IsPerson test above; objects without a definition are skipped
        // because the GUID is read from it.
        const auto& person = static_cast<const tova::cXPerson&>(*o);
        out.push_back({static_cast<int32_t>(o->GetDefinition()->GetGUID()), person.Word(tova::kPersonAge),
                       person.Word(tova::kPersonSex) != 0, tova::Workday::JobLevel(person) != nullptr});
    }
    return out;
}

tova::LotDayFigures cLotNeighborhoodServices::GetLotDayFigures() {
    tova::LotDayFigures f;
    if (!mParts) return f;
    const tova::cSimulator& sim = mParts->GetSimulator();
    tova::House* house = tova::gGlobalContext != nullptr ? tova::gGlobalContext->house : nullptr;
    // Without a house that has a world, the counts and ratings keep their defaults, while the
    // values, money and funds below are still filled from the simulator.
    if (house != nullptr && house->HasWorld()) {
        // Called ahead of ComputeRatings and the rating getters, and ahead of the simulator
        // figures read further down; keep it first.
        house->UpdateFigures();
        tova::HouseRatings r;
        house->ComputeRatings(r);
        using R = tova::HouseRatings;
        f.objectCount = r[R::kCountedObjects];
        f.squareFeet = r[R::kIndoorArea];
        f.sizeClass = r[R::kLotSizeClass];
        f.furnishingsRating = house->GetFurnishingsRating();
        f.sizeRating = house->GetSizeRating(r);
        f.yardRating = house->GetYardRating();
        f.upkeepRating = r.GetUpkeepRating();
        f.layoutRating = r[R::kLayoutPercentage];
    }
    const tova::LotValueFigures values = GetLotFigures();
    f.objectsValue = values.a;
    f.architectureValue = values.b;
    // Today's budget: money in is booked negative, so income is turned round.
    // Saved statistics may lie near the ends of their range: the income stops
    // there rather than wrap.
    auto today = [&sim](int32_t element) { return sim.GetStatistic(0, element); };
    // Each amount is widened to 64 bits before its sign is turned, because -2147483648 has no
    // positive counterpart in 32 bits. A booking of -500 counts as 500 of income.
    const int32_t income = tova::SaturatedFunds(-int64_t{today(1)}, -int64_t{today(2)});
    // The row order differs from the statistic's element order: elements 1 and 2 merge into the
    // first row, and element 0 comes sixth, between 6 and 7.
    const int32_t money[7] = {income, today(3), today(4), today(5), today(6), today(0), today(7)};
    std::copy(std::begin(money), std::end(money), std::begin(f.money));
    f.funds = sim.GetFunds();
    return f;
}

void cLotNeighborhoodServices::SetVisitorMark(int16_t object, int16_t mark) { mVisitorMarks[object] = mark; }

// The mark goes with the object, so that another object given the same id later would not take it
// over. It is erased even when no lot is loaded.
void cLotNeighborhoodServices::RemoveLotObject(int16_t object) {
    if (mParts) mParts->GetModule().DeleteObject(object);
    mVisitorMarks.erase(object);
}

// GUIDs are compared as signed 32-bit values here and in the methods below, so one with its top
// bit set matches a negative guid.
bool cLotNeighborhoodServices::HasObjectOfGuid(int32_t guid) {
    if (!mParts) return false;
    tova::ObjectModule& module = mParts->GetModule();
    for (int16_t id = 1; id <= module.IdCount(); ++id) {
        tova::cXObject* o = module.GetObjectById(id);
        if (o && o->GetDefinition() && static_cast<int32_t>(o->GetDefinition()->GetGUID()) == guid) return true;
    }
    return false;
}

// Walking by id rather than along the object list keeps the loop sound while objects are deleted:
// the next step needs nothing from the object just removed.
void cLotNeighborhoodServices::RemoveLiveObjectsOf(int32_t guid) {
    if (!mParts) return;
    tova::ObjectModule& module = mParts->GetModule();
    for (int16_t id = 1; id <= module.IdCount(); ++id) {
        tova::cXObject* o = module.GetObjectById(id);
        if (o && o->GetDefinition() && static_cast<int32_t>(o->GetDefinition()->GetGUID()) == guid)
            RemoveLotObject(id);
    }
}

bool cLotNeighborhoodServices::CreateObjectOfGuid(int32_t guid) {
    if (!mParts) return false;
    tova::ObjectDefinition* definition = Catalogue().FindByGUID(static_cast<uint32_t>(guid));
    // CreateObject gives the new object's id, and 0 means that none was made. The object is
    // created only; no position is given to it here.
    return definition != nullptr && mParts->GetModule().CreateObject(definition) != 0;
}

void cLotNeighborhoodServices::RunObjectTree(int32_t guid, const std::string& tree) {
    if (!mParts) return;
    tova::ObjectModule& module = mParts->GetModule();
    for (int16_t id = 1; id <= module.IdCount(); ++id) {
        tova::cXObject* o = module.GetObjectById(id);
        if (o == nullptr || o->GetDefinition() == nullptr || static_cast<int32_t>(o->GetDefinition()->GetGUID()) != guid)
            continue;
        const int16_t none[4] = {0, 0, 0, 0};
        // Only the object with the lowest id of this GUID runs the tree, with four zero arguments.
        // When none matches, nothing happens and the caller is not told.
        o->RunTreeByName(o->GetBehavior(), 0, tree, none);
        return;
    }
}

// Members already on the lot are skipped, so calling this again adds only those still missing. One
// failure does not stop the rest: the result turns false and error keeps the message of the last
// member that failed. Without a lot there is nothing to do and the result is true.
bool cLotNeighborhoodServices::PlaceFamilyMembers(const std::vector<int32_t>& members, std::string& error) {
    if (!mParts) return true;
    tova::ObjectModule& module = mParts->GetModule();
    tova::iLotWorld* world = module.GetWorld();
    const int32_t size = world != nullptr ? world->GetSize() : 0;
    bool all = true;
    for (const int32_t guid : members) {
        bool present = false;
        for (tova::cXObject* o = module.FirstObject(); o != nullptr && !present; o = o->GetNext())
            present = o->IsPerson() && o->GetDefinition() != nullptr &&
                      static_cast<int32_t>(o->GetDefinition()->GetGUID()) == guid;
        if (present) continue;
        tova::ObjectDefinition* definition = Catalogue().FindByGUID(static_cast<uint32_t>(guid));
        const int16_t id = definition != nullptr ? module.CreateObject(definition) : 0;
        tova::cXObject* o = id != 0 ? module.GetObjectById(id) : nullptr;
        if (o == nullptr || !o->IsPerson()) {
            // An object that was made but is not a person is deleted again, so a wrong definition
            // leaves nothing on the lot.
            if (id != 0) module.DeleteObject(id);
            error = "member " + std::to_string(guid) + " cannot be made";
            all = false;
            continue;
        }
        tova::FreeLocationRequest request;
        request.fixedStart = true;
        // On a lot 64 tiles wide the search starts at the centre of tile 32, 62 on the first
        // storey.
        request.start =
            tova::TileLocation::At(static_cast<int8_t>(size / 2), static_cast<int8_t>(size - 2), 1).GetCenterPoint();
        tova::FinePoint at;
        // Finding a free spot is not enough; the person must also be allowed to stand there. If
        // either test fails the new object is deleted, so no unplaced person stays in the module.
        if (!o->FindFreeLocation(request, at) || !o->CanPlace(at, 1, nullptr, 0)) {
            error = "no place at the lot's entry for member " + std::to_string(guid);
            module.DeleteObject(id);
            all = false;
            continue;
        }
        o->Place(at, 1, nullptr, 0);
        auto* person = static_cast<tova::cXPerson*>(o);
        // A body is built only where the person has none yet.
        if (person->Animator().GetBody() == nullptr) person->Animator().BuildBody();
    }
    return all;
}

// The visitor gets a wrapper that lives for that one call, so it must not keep the reference. It
// must not destroy the person either, since the walk reads the next object from it afterwards.
void cLotNeighborhoodServices::ForEachLotPerson(const std::function<void(tova::NeighborhoodPerson&)>& visit) {
    if (!mParts) return;
    tova::ObjectModule& module = mParts->GetModule();
    for (tova::cXObject* o = module.FirstObject(); o != nullptr; o = o->GetNext()) {
        auto* person = dynamic_cast<tova::cXPerson*>(o);
        if (person == nullptr || person->GetDefinition() == nullptr ||
            (person->GetStateFlags() & tova::kStateBeingDeleted))
            continue;
        tova::LotNeighborPerson bound(*person);
        visit(bound);
    }
}

void cLotNeighborhoodServices::SetLotFamily(const std::vector<int16_t>& neighborIds) {
    if (mParts) mParts->GetModule().SetFamily(neighborIds);
}

void cLotNeighborhoodServices::ClearLotForEviction(bool clearBuilt) {
    // GetLotPersonObjects returns a separate list, so deleting while going through it is harmless.
    // RemoveLotObject also drops each person's visitor mark.
    for (const tova::LotPersonObject& p : GetLotPersonObjects()) RemoveLotObject(p.object);
    if (clearBuilt && mParts != nullptr) ClearBuilt(mParts->GetModule(), mParts->GetWorld());
}

void cLotNeighborhoodServices::ClearBuilt(tova::ObjectModule& module, cFixedWorld& world) {
    // What the lot keeps of its own (its controller, the automatic objects)
    // stays; every other object goes, each group once.
    std::vector<int16_t> bought;
    // Ids are gathered first and deleted afterwards, because deleting during the walk could break
    // the chain of objects.
    for (tova::cXObject* o = module.FirstObject(); o != nullptr; o = o->GetNext())
        if (!o->IsPerson() && !o->IsCursor() && o->GetDefinition() != nullptr &&
            !tova::ObjectModule::IsAutomatic(*o->GetDefinition()))
            bought.push_back(o->GetId());
    // Deleting one object may take others of its group along, so each id is looked up again before
    // it is used.
    for (const int16_t id : bought)
        if (module.GetObjectById(id) != nullptr) module.DeleteObject(id);
    // Then the house itself: walls and their papers, posts and floors on
    // both storeys, and the pool. The ground stays as it is.
    for (int32_t level = 1; level <= 2; ++level) {
        if (WallLayer* walls = world.Walls(level)) walls->FillCells(WallCell{});
        if (WallPostLayer* posts = world.WallPosts(level)) posts->FillCells(0);
        if (c2DArray<uint8_t>* floors = world.Floors(level)) floors->FillCells(0);
    }
    if (cPoolLayer* pool = world.GetPoolLayer()) pool->FillCells(kNoPool);
    // Has to follow the clearing of walls and floors, so that the rooms are worked out from the
    // emptied layers.
    world.RecomputeRooms(0);
}

namespace {
// People walk through the route walk over the loaded house's rooms.
tova::LivePersonMotion gPersonMotion;
}  // namespace

// The motion object is handed over by address and lasts as long as the program. It gets its rooms
// only in PublishHouse.
void cGameStartupServices::RegisterObjectClasses() {
    tova::cXPerson::Register();
    tova::SetPersonMotion(&gPersonMotion);
}

tova::HousePartsFactory cGameStartupServices::MakeHousePartsFactory(tova::ObjectFolder& catalogue) {
    // Prices and patterns are read when the factory is made, not when it builds a house, so
    // SetWorldPatterns must come before this call. The factory also holds this object's address
    // and must not outlive it.
    return [this, build = cLotHouseParts::Factory(&catalogue, mPrices, mPatterns)](int32_t size) {
        std::unique_ptr<tova::HouseParts> made = build(size);
        auto* parts = static_cast<cLotHouseParts*>(made.get());
        // Only a plain pointer is kept; the caller owns the parts. Each house built replaces the
        // pointer of the one before.
        mParts = parts;
        if (mNeighborhood) mNeighborhood->SetParts(mParts);
        return made;
    };
}

std::unique_ptr<tova::NeighborhoodServices> cGameStartupServices::MakeNeighborhoodServices(
    tova::ObjectFolder& catalogue) {
    auto services = NewNeighborhoodServices(catalogue);
    mNeighborhood = services.get();
    // The house and these services may be made in either order: parts that exist already are
    // passed on here, and later ones by the factory above. The caller owns the services, and only
    // a plain pointer stays here.
    mNeighborhood->SetParts(mParts);
    return services;
}

void cGameStartupServices::PublishHouse(tova::House& house, tova::GlobalContext& context) {
    gPersonMotion.SetRooms(house.Rooms());
    // The simulator belongs to the parts last built, so the house must be made before it is
    // published; without parts the context gets null.
    context.simulator = mParts ? &mParts->GetSimulator() : nullptr;
}
