/*
 * Joins a world, an object module and a simulator into the parts a house works with, and answers
 * the house's questions through two adapters. The adapters keep no copies: an object id is looked
 * up in the module on each call, and an unknown id gives a zero or default answer. Construction
 * links the three, the room manager arrives later through its setter, and destruction clears the
 * objects before the simulator lets go of the module.
 */
#include "world/LotHouseParts.h"

#include <limits>

#include "gamedata/ObjectDefinition.h"
#include "gamedata/RoomManager.h"
#include "simulation/GameServices.h"
#include "simulation/XViewer.h"
#include "simulation/people/LivePersonMotion.h"
#include "world/tools/cTool.h"

int32_t cHouseLotWorld::GetBuildValue(bool& builtSomething) const {
    return const_cast<cHouseLotWorld*>(this)->World().ComputeValue(builtSomething);
}

// Deselect runs while the tool is still the current one. A tool that is not a cTool is dropped
// without that call.
void cHouseLotWorld::MakeNoToolCurrent() {
    XTool* current = CurrentTool();
    if (current == nullptr) return;
    if (auto* tool = dynamic_cast<cTool*>(current)) tool->Deselect();
    SetCurrentTool(nullptr);
}

bool cHouseLotWorld::HasUpperLevel() const {
    return const_cast<cHouseLotWorld*>(this)->World().UpperStoreyUsed();
}

// Each object's id is followed by the ids in its slots, one level deep: the slots of a slotted
// object are not searched here. Slot value 0 means empty and is skipped.
void cHouseLotObjects::GetObjectsOnTile(TileLocation tile, std::vector<int16_t>& out) const {
    out.clear();
    std::vector<tova::cXObject*> cell;
    mModule.ObjectsInCell(tile, cell);
    for (tova::cXObject* o : cell) {
        out.push_back(o->GetId());
        for (int32_t n = 0; n < o->SlotCount(); ++n) {
            if (const int16_t inSlot = o->GetSlotObject(n)) out.push_back(inSlot);
        }
    }
}

// An unknown object or an index outside the data words gives 0, which a caller cannot tell from a
// stored 0.
int16_t cHouseLotObjects::GetObjectWord(int16_t object, int32_t index) const {
    const tova::cXObject* o = mModule.GetObjectById(object);
    return o != nullptr && index >= 0 && index < tova::kObjectDataWords ? o->GetData(index) : 0;
}

int32_t cHouseLotObjects::GetDefinitionType(int16_t object) const {
    const tova::cXObject* o = mModule.GetObjectById(object);
    return o != nullptr && o->GetDefinition() != nullptr ? o->GetDefinition()->GetRecord().ObjectType() : 0;
}

tova::LotPoint3 cHouseLotObjects::GetWorldPosition(int16_t object) const {
    const tova::cXObject* o = mModule.GetObjectById(object);
    if (o == nullptr) return {};
    const FinePoint p = o->GetPosition();
    // Fine positions count 16 to the unit, so x = 40 becomes 2.5. The height is the ground's
    // altitude at that point plus the object's own.
    return {p.x / 16.0f, p.y / 16.0f, mWorld.GetAltitudeAt(p) + o->GetAltitude()};
}

TileLocation cHouseLotObjects::GetTile(int16_t object) const {
    const tova::cXObject* o = mModule.GetObjectById(object);
    return o != nullptr ? o->GetTile() : TileLocation{};
}

void cHouseLotObjects::GetPersons(std::vector<tova::LotPersonPlace>& out) const {
    out.clear();
    for (tova::cXObject* o = mModule.FirstObject(); o != nullptr; o = o->GetNext()) {
        if (!o->IsPerson()) continue;
        // A person being deleted is still listed, with the flag set, so the caller decides whether
        // it counts.
        out.push_back({o->GetData(tova::kDataRoom), (o->GetStateFlags() & tova::kStateBeingDeleted) != 0});
    }
}

// False also covers an object off the lot, a room number the manager does not know, and the time
// before a room manager is set.
bool cHouseLotObjects::IsIndoors(const tova::cXObject& object) const {
    if (mRooms == nullptr || !object.IsOnLot()) return false;
    tova::Room* room = mRooms->FindRoom(object.GetData(tova::kDataRoom));
    return room != nullptr && !room->IsOutdoors();
}

// The spending is taken from the simulator's statistics at this moment, so the simulator must hold
// the lot's figures before the objects are loaded.
int32_t cHouseLotObjects::LoadObjects(iResFile& file, int32_t version) {
    // Money spent is booked as a positive amount; figures a damaged file
    // makes negative or too large to add up leave the day's spending unknown.
    const int64_t furniture = mSimulator.GetStatistic(0, cTool::kBudgetFurniture);
    const int64_t building = mSimulator.GetStatistic(0, cTool::kBudgetBuilding);
    const int64_t spent = furniture + building;
    // The sum is made in 64 bits so that the limit can be tested before narrowing: 2,000,000,000 +
    // 500,000,000 is over 2,147,483,647 and gives -1, as does a negative figure.
    const bool known = furniture >= 0 && building >= 0 && spent <= std::numeric_limits<int32_t>::max();
    mModule.SetSpentToday(known ? static_cast<int32_t>(spent) : -1);
    return mModule.Load(file, version);
}

// What the objects cost and are worth: every object on the lot but the
// persons counts.
tova::LotObjectStatistics cHouseLotObjects::GetStatistics() const {
    tova::LotObjectStatistics s;
    for (tova::cXObject* o = mModule.FirstObject(); o != nullptr; o = o->GetNext()) {
        const int32_t type = GetDefinitionType(o->GetId());
        // The two kind flags are set ahead of the filter below, so an object off the lot sets them
        // too, though it adds nothing to the totals.
        if (type == 1) s.hasKind1 = true;
        if (type == 9) s.hasKind9 = true;
        if (o->IsPerson() || !o->IsOnLot()) continue;
        ++s.counted;
        s.valueTotal1 += o->GetData(tova::kDataValue);
        // The sale value goes into valueTotal2 and into exactly one of the indoor and outdoor
        // sums: 100 indoors and 40 outdoors add 140 to the total.
        const int32_t worth = o->GetSaleValue();
        s.valueTotal2 += worth;
        (IsIndoors(*o) ? s.indoorValue : s.outdoorValue) += worth;
    }
    return s;
}

namespace {

WorldServices WithNeighbours(iWorldNeighbours* neighbours, const iWorldPrices* prices, iPatternUsage* patterns) {
    WorldServices services;
    services.neighbours = neighbours;
    services.prices = prices;
    services.patterns = patterns;
    // The rooms' complaints go to the objects' debug log, when the game has one.
    services.debugLog = [](const std::string& text) {
        // The log is looked up for each message, so one installed after the world was built is
        // still used.
        if (const auto& log = tova::GameServices::Get().debugLog) log(text);
    };
    return services;
}

}  // namespace

// The world receives the address of mShifter before its module is set, and the body fills that in.
// The adapters bind to *mWorld, so mWorld has to be initialised ahead of them.
cLotHouseParts::cLotHouseParts(int32_t size, tova::ObjectFolder* catalogue, const iWorldPrices* prices,
                               iPatternUsage* patterns)
    : mWorld(std::make_unique<cRotatableWorld>(size, WithNeighbours(&mShifter, prices, patterns))),
      mLotWorld(*mWorld),
      mModule(catalogue),
      mLotObjects(mModule, *mWorld, mSimulator) {
    mShifter.module = &mModule;
    mModule.SetLot(&mLotWorld, nullptr);
    mSimulator.Reset(&mModule);
}

// The objects go while the world and simulator still exist; only then is the simulator detached
// from the module.
cLotHouseParts::~cLotHouseParts() {
    mModule.Clear();
    mSimulator.SetObjectModule(nullptr);
}

// World, object adapter and walking people must share one room manager. A person motion of another
// class is left as it is.
void cLotHouseParts::SetRoomManager(tova::RoomManager* rooms) {
    mWorld->SetRoomManager(rooms);
    mLotObjects.SetRooms(rooms);
    // People's walks plan over the rooms of the house they walk in.
    if (auto* live = dynamic_cast<tova::LivePersonMotion*>(&tova::PersonMotion())) live->SetRooms(rooms);
}

tova::HousePartsFactory cLotHouseParts::Factory(tova::ObjectFolder* catalogue, const iWorldPrices* prices,
                                                iPatternUsage* patterns) {
    // The pointers are captured as they are, so what they point to must outlive the factory's use
    // and the parts it makes. Each call builds a new set for the size given.
    return [catalogue, prices, patterns](int32_t size) -> std::unique_ptr<tova::HouseParts> {
        return std::make_unique<cLotHouseParts>(size, catalogue, prices, patterns);
    };
}
