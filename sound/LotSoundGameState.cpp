/*
 * Answers questions about the running game in plain numbers: view, speed, hour, objects, people
 * and rooms. Each call looks its source up again through the global context or the person view,
 * and a missing source gives a default or false. Project goes from lot to screen and TileAt back
 * from screen to lot. TileAt and LotBounds give tiles turned with the view, and TileFlags expects
 * tiles in that same turned form and turns them back before asking the world.
 */
#include "sound/LotSoundGameState.h"

#include <algorithm>
#include <cmath>

#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "gamedata/LotInterfaces.h"
#include "gamedata/Room.h"
#include "gamedata/RoomManager.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/cXObject.h"
#include "simulation/people/PersonAnimator.h"
#include "simulation/people/PersonView.h"
#include "simulation/people/PoseMatrix.h"
#include "world/WorldTypes.h"

namespace {

// The people's 3D frame, in which the person view projects: x and z along
// the lot's x and y (3/16 of a unit per sixteenth of a tile), y upwards.
constexpr float kLotSoundUnitPerFine = tova::PersonAnimator::kFinePerUnit;

// The person view takes points turned with the view, as people are placed.
float LotSoundTurn(const tova::PersonView& view) {
    // The rotation counts quarter turns, so 1 becomes 90 degrees in radians.
    return static_cast<float>(view.Rotation()) * tova::PersonAnimator::kPi * 0.5f;
}

// The height in 3D units of a level's floor over a point in sixteenths.
float LotSoundFloorHeight(const tova::PersonView& view, float x, float y, int32_t level) {
    // The terrain's altitude carries all levels: level 1 adds nothing to it, level 2 one level
    // height. Levels below 1 count as level 1.
    return view.AltitudeAt(x, y) * tova::PersonAnimator::kAltitudeScale +
           static_cast<float>(std::max(level, 1) - 1) * view.LevelHeight();
}

tova::cSimulator* LotSoundSimulator() { return tova::gGlobalContext ? tova::gGlobalContext->simulator : nullptr; }

// Simulator, object module and world are checked in turn, so callers have only the one null to
// test.
tova::iLotWorld* LotSoundWorld() {
    tova::cSimulator* simulator = LotSoundSimulator();
    tova::ObjectModule* module = simulator ? simulator->GetObjectModule() : nullptr;
    return module ? module->GetWorld() : nullptr;
}

// The quarter turns the view shows the lot with.
int32_t LotSoundRotation() {
    // The mask keeps the turn within 0 to 3, also for a negative count: -1 becomes 3.
    const tova::iLotWorld* world = LotSoundWorld();
    return world ? world->GetViewRotation() & 3 : 0;
}

}  // namespace

// The range check comes before the cast to 16 bits. Without it an id of 65537 would be cut to 1
// and find a different object.
tova::cXObject* LotSoundGameState::Object(int32_t id) {
    tova::cSimulator* simulator = LotSoundSimulator();
    tova::ObjectModule* module = simulator ? simulator->GetObjectModule() : nullptr;
    if (!module || id <= 0 || id > 0x7FFF) return nullptr;
    return module->GetObjectById(static_cast<int16_t>(id));
}

// Without a view the zoom is 3, which ZoomShift passes on as well.
int32_t LotSoundGameState::Zoom() const {
    const tova::PersonView* view = tova::GetPersonView();
    return view ? view->Zoom() : 3;
}

int32_t LotSoundGameState::ZoomShift() const {
    // A tile is 16 << zoom pixels wide and its rows 4 << zoom apart.
    return Zoom();
}

int32_t LotSoundGameState::ViewLevel() const {
    const tova::PersonView* view = tova::GetPersonView();
    return view ? view->ViewLevel() : 1;
}

// The view holds edges while the caller gets a corner and a size. Without a view the rectangle is
// all zeros, so its width and height are empty.
void LotSoundGameState::ViewRect(int32_t& left, int32_t& top, int32_t& width, int32_t& height) const {
    left = top = width = height = 0;
    if (const tova::PersonView* view = tova::GetPersonView()) {
        const platform::Rect rect = view->ViewRect();
        left = rect.left;
        top = rect.top;
        width = rect.right - rect.left;
        height = rect.bottom - rect.top;
    }
}

int32_t LotSoundGameState::SimulationSpeed() const {
    const tova::cSimulator* simulator = LotSoundSimulator();
    return simulator ? simulator->GetSpeed() : 0;
}

// 0 is also the answer without a simulator, so it does not prove that a game is running.
int32_t LotSoundGameState::Hour() const {
    const tova::cSimulator* simulator = LotSoundSimulator();
    return simulator ? simulator->GetGlobal(tova::kSimHour) : 0;
}

// The position is in sixteenths of a tile, the unit Project takes. On false the outputs keep what
// the caller had in them.
bool LotSoundGameState::ObjectPosition(int32_t id, int32_t& x, int32_t& y, int32_t& level) const {
    const tova::cXObject* object = Object(id);
    if (!object) return false;
    x = object->GetPosition().x;
    y = object->GetPosition().y;
    level = object->GetLevel();
    return true;
}

void LotSoundGameState::Project(int32_t x, int32_t y, int32_t level, int32_t& sx, int32_t& sy) const {
    sx = sy = 0;
    const tova::PersonView* view = tova::GetPersonView();
    if (!view) return;
    // The view's projection turns the lot with the view's rotation.
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // The 3D frame has its height in the middle, so the lot's y goes into the third place.
    const float lot[3] = {fx * kLotSoundUnitPerFine, LotSoundFloorHeight(*view, fx, fy, level),
                          fy * kLotSoundUnitPerFine};
    float world[3] = {};
    tova::PoseMatrix::TurnY(LotSoundTurn(*view)).Apply(lot, world);
    float screen[3] = {};
    view->WorldToScreen(world, screen);
    // Rounds to the nearest pixel; a plain cast would pull negative positions, left of or above
    // the origin, towards zero. The third value is not passed on.
    sx = static_cast<int32_t>(std::lround(screen[0]));
    sy = static_cast<int32_t>(std::lround(screen[1]));
}

void LotSoundGameState::TileAt(int32_t sx, int32_t sy, int32_t level, int32_t& tx, int32_t& ty) const {
    tx = ty = 0;
    const tova::PersonView* view = tova::GetPersonView();
    if (!view) return;
    // The screen point is a line through the lot: where it meets the
    // level's floor is the tile under it. The floor follows the terrain, so
    // the meeting point is found again at the height found under the last.
    float turnedNear[3] = {}, turnedFar[3] = {}, nearPoint[3] = {}, farPoint[3] = {};
    // The same pixel at two depths gives two points, which fix the line of sight.
    view->ScreenToWorld(static_cast<float>(sx), static_cast<float>(sy), 0.0f, turnedNear);
    view->ScreenToWorld(static_cast<float>(sx), static_cast<float>(sy), 65535.0f, turnedFar);
    // Turns by the opposite angle of Project, which brings both points back into the lot's own
    // directions, where terrain heights are looked up.
    const tova::PoseMatrix unturn = tova::PoseMatrix::TurnY(-LotSoundTurn(*view));
    unturn.Apply(turnedNear, nearPoint);
    unturn.Apply(turnedFar, farPoint);
    const float rise = farPoint[1] - nearPoint[1];
    float fx = 0, fy = 0;
    // The first guess leaves the terrain out, as the point to look up its altitude at is not known
    // yet.
    float height = static_cast<float>(std::max(level, 1) - 1) * view->LevelHeight();
    for (int pass = 0; pass < 4; ++pass) {
        // The share of the way from the near to the far point at which the line reaches the
        // height. From 10 down to -10 with a floor at 0 it is -10 / -20 = 0.5, the midpoint. A
        // line with almost no rise would divide by nearly zero, so the near point is used.
        const float t = std::fabs(rise) > 1e-6f ? (height - nearPoint[1]) / rise : 0.0f;
        fx = (nearPoint[0] + (farPoint[0] - nearPoint[0]) * t) / kLotSoundUnitPerFine;
        fy = (nearPoint[2] + (farPoint[2] - nearPoint[2]) * t) / kLotSoundUnitPerFine;
        height = LotSoundFloorHeight(*view, fx, fy, level);
    }
    // Rounds down rather than towards zero, so a point just outside the lot at -8 sixteenths falls
    // in tile -1 and not in tile 0. 40 sixteenths lie in tile 2. The tile is turned last, after
    // all work in lot directions is done.
    const GridPoint seen = RotateGridCoords(static_cast<int32_t>(std::floor(fx / 16.0f)),
                                            static_cast<int32_t>(std::floor(fy / 16.0f)), LotSoundRotation(),
                                            kWorldCapacity);
    tx = seen.x;
    ty = seen.y;
}

void LotSoundGameState::LotBounds(int32_t& minX, int32_t& maxX, int32_t& minY, int32_t& maxY) const {
    minX = maxX = minY = maxY = 0;
    if (const tova::iLotWorld* world = LotSoundWorld()) {
        const tova::LotBounds bounds = world->GetBounds();
        const int32_t rotation = LotSoundRotation();
        // Turning two opposite corners is enough, since quarter turns keep the rectangle's sides
        // along the axes. A turn can make the former minimum the larger value, so both are sorted
        // again below.
        const GridPoint a = RotateGridCoords(bounds.minX, bounds.minY, rotation, kWorldCapacity);
        const GridPoint b = RotateGridCoords(bounds.maxX, bounds.maxY, rotation, kWorldCapacity);
        minX = std::min(a.x, b.x);
        maxX = std::max(a.x, b.x);
        minY = std::min(a.y, b.y);
        maxY = std::max(a.y, b.y);
    }
}

uint8_t LotSoundGameState::TileFlags(int32_t tx, int32_t ty, int32_t level) const {
    const tova::iLotWorld* world = LotSoundWorld();
    if (!world) return 0;
    // The negative rotation undoes the turn that TileAt applied, because the world stores its
    // tiles unturned.
    const GridPoint at = RotateGridCoords(tx, ty, -LotSoundRotation(), kWorldCapacity);
    return world->GetTileFlags(tova::TileLocation::At(at.x, at.y, level));
}

// Objects that are not people give false before their data is asked for. A null pointer for the
// index also gives false and leaves `value` as it was.
bool LotSoundGameState::PersonData(int32_t id, int32_t index, int32_t& value) const {
    tova::cXObject* object = Object(id);
    const int16_t* data = object && object->IsPerson() ? object->GetPersonData(index) : nullptr;
    if (!data) return false;
    value = *data;
    return true;
}

// Follows the same steps as PersonData, but the value is a float and passes through without
// widening.
bool LotSoundGameState::Motive(int32_t id, int32_t index, float& value) const {
    tova::cXObject* object = Object(id);
    const float* motive = object && object->IsPerson() ? object->GetMotive(index) : nullptr;
    if (!motive) return false;
    value = *motive;
    return true;
}

bool LotSoundGameState::RoomTileCount(int32_t id, int32_t& tiles) const {
    const tova::cXObject* object = Object(id);
    const tova::iLotWorld* world = LotSoundWorld();
    tova::House* house = tova::gGlobalContext ? tova::gGlobalContext->house : nullptr;
    tova::RoomManager* rooms = house ? house->Rooms() : nullptr;
    if (!object || !world || !rooms) return false;
    // The room is found from the tile the object's position falls in, on the object's own level,
    // so the answer follows an object that moves.
    const int16_t roomId = world->GetRoomId(tova::TileLocation::FromFine(object->GetPosition(), object->GetLevel()));
    // Ids of 0 or less are not looked up. They end in false like an unknown room, and `tiles`
    // stays untouched.
    const tova::Room* room = roomId > 0 ? rooms->FindRoom(roomId) : nullptr;
    if (!room) return false;
    tiles = room->GetTileCount();
    return true;
}
