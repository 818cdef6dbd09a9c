#include "sound/LotSoundGameState.h"

#include <cmath>

#include "gamedata/GlobalContext.h"
#include "gamedata/House.h"
#include "gamedata/LotInterfaces.h"
#include "gamedata/Room.h"
#include "gamedata/RoomManager.h"
#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"
#include "simulation/cXObject.h"
#include "simulation/people/PersonView.h"

namespace {

// The renderer's 3D units are 16/3 sixteenths of a tile.
constexpr float kLotSoundFinePerUnit = 16.0f / 3.0f;

tova::cSimulator* LotSoundSimulator() { return tova::gGlobalContext ? tova::gGlobalContext->simulator : nullptr; }

tova::iLotWorld* LotSoundWorld() {
    tova::cSimulator* simulator = LotSoundSimulator();
    tova::ObjectModule* module = simulator ? simulator->GetObjectModule() : nullptr;
    return module ? module->GetWorld() : nullptr;
}

}  // namespace

tova::cXObject* LotSoundGameState::Object(int32_t id) {
    tova::cSimulator* simulator = LotSoundSimulator();
    tova::ObjectModule* module = simulator ? simulator->GetObjectModule() : nullptr;
    if (!module || id <= 0 || id > 0x7FFF) return nullptr;
    return module->GetObjectById(static_cast<int16_t>(id));
}

int32_t LotSoundGameState::Zoom() const {
    const tova::PersonView* view = tova::GetPersonView();
    return view ? view->Zoom() : 3;
}

int32_t LotSoundGameState::ZoomShift() const {
    const tova::PersonView* view = tova::GetPersonView();
    return view ? view->ZoomShift() : 0;
}

int32_t LotSoundGameState::ViewLevel() const {
    const tova::PersonView* view = tova::GetPersonView();
    return view ? view->ViewLevel() : 1;
}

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

int32_t LotSoundGameState::Hour() const {
    const tova::cSimulator* simulator = LotSoundSimulator();
    return simulator ? simulator->GetGlobal(tova::kSimHour) : 0;
}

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
    // The view's projection turns the world with the view's rotation.
    const float world[3] = {x / kLotSoundFinePerUnit, y / kLotSoundFinePerUnit,
                            static_cast<float>(level - 1) * view->LevelHeight()};
    float screen[3] = {};
    view->WorldToScreen(world, screen);
    sx = static_cast<int32_t>(std::lround(screen[0]));
    sy = static_cast<int32_t>(std::lround(screen[1]));
}

void LotSoundGameState::TileAt(int32_t sx, int32_t sy, int32_t, int32_t& tx, int32_t& ty) const {
    tx = ty = 0;
    const tova::PersonView* view = tova::GetPersonView();
    if (!view) return;
    float world[3] = {};
    view->ScreenToWorld(static_cast<float>(sx), static_cast<float>(sy), 0.0f, world);
    tx = static_cast<int32_t>(std::floor(world[0] * kLotSoundFinePerUnit / 16.0f));
    ty = static_cast<int32_t>(std::floor(world[1] * kLotSoundFinePerUnit / 16.0f));
}

void LotSoundGameState::LotBounds(int32_t& minX, int32_t& maxX, int32_t& minY, int32_t& maxY) const {
    minX = maxX = minY = maxY = 0;
    if (const tova::iLotWorld* world = LotSoundWorld()) {
        const tova::LotBounds bounds = world->GetBounds();
        minX = bounds.minX;
        maxX = bounds.maxX;
        minY = bounds.minY;
        maxY = bounds.maxY;
    }
}

uint8_t LotSoundGameState::TileFlags(int32_t tx, int32_t ty, int32_t level) const {
    const tova::iLotWorld* world = LotSoundWorld();
    return world ? world->GetTileFlags(tova::TileLocation::At(tx, ty, level)) : 0;
}

bool LotSoundGameState::PersonData(int32_t id, int32_t index, int32_t& value) const {
    tova::cXObject* object = Object(id);
    const int16_t* data = object && object->IsPerson() ? object->GetPersonData(index) : nullptr;
    if (!data) return false;
    value = *data;
    return true;
}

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
    const int16_t roomId = world->GetRoomId(tova::TileLocation::FromFine(object->GetPosition(), object->GetLevel()));
    const tova::Room* room = roomId > 0 ? rooms->FindRoom(roomId) : nullptr;
    if (!room) return false;
    tiles = room->GetTileCount();
    return true;
}
