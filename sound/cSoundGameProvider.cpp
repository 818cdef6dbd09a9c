/*
 * Answers the sound engine's questions by forwarding them to one installed game state, with a
 * fixed fallback for each when none is installed. Each query loads the shared pointer once and
 * works on that copy, so its null test and its calls see the same state. Most of the logic lies in
 * GetFlaggedTileShare, which walks the tiles in view, and in GetAttribute, which maps parameter
 * numbers to person data. The root folders and the engine lock are process-wide statics beside the
 * state.
 */
#include "sound/cSoundGameProvider.h"

#include <atomic>

#include "framework/SaturatedInt.h"
#include "sound/iSoundGameState.h"

namespace {

// Not owned: nothing here deletes the state, so whoever installs it must keep it alive while
// queries may run.
std::atomic<iSoundGameState*> gSoundGameState{nullptr};

struct SoundProviderRoots {
    std::string sound, second, music;
};

SoundProviderRoots& ProviderRoots() {
    static SoundProviderRoots roots;
    return roots;
}

// A person-data word divided by 10, as most attributes read; 0 for no person.
int32_t ProviderPersonTenth(const iSoundGameState& state, int32_t object, int32_t index) {
    int32_t value = 0;
    // The division truncates toward zero: 57 gives 5 and -57 gives -5.
    return state.PersonData(object, index, value) ? value / 10 : 0;
}

}  // namespace

void cSoundGameProvider::SetGameState(iSoundGameState* state) { gSoundGameState.store(state); }

iSoundGameState* cSoundGameProvider::GameState() { return gSoundGameState.load(); }

int32_t cSoundGameProvider::GetZoom() {
    const iSoundGameState* state = GameState();
    return state ? state->Zoom() : 3;
}

int32_t cSoundGameProvider::GetViewLevel() {
    const iSoundGameState* state = GameState();
    return state ? state->ViewLevel() : 1;
}

void cSoundGameProvider::GetViewSize(int32_t& width, int32_t& height) {
    width = height = 0;
    if (const iSoundGameState* state = GameState()) {
        int32_t left = 0, top = 0;
        state->ViewRect(left, top, width, height);
    }
}

int32_t cSoundGameProvider::GetSimulationSpeed() {
    const iSoundGameState* state = GameState();
    return state ? state->SimulationSpeed() : 0;
}

int32_t cSoundGameProvider::GetHour() {
    const iSoundGameState* state = GameState();
    return state ? state->Hour() : 0;
}

bool cSoundGameProvider::GetObjectPosition(int32_t id, int32_t& x, int32_t& y, int32_t& level) {
    const iSoundGameState* state = GameState();
    return state && state->ObjectPosition(id, x, y, level);
}

int32_t cSoundGameProvider::WorldToScreen(int32_t x, int32_t y, int32_t level) {
    int32_t sx = 0, sy = 0;
    if (const iSoundGameState* state = GameState()) state->Project(x, y, level, sx, sy);
    // The mask keeps a negative sy from filling the high half with ones: sx -2 and sy 5 pack to
    // 0xFFFE0005. Each coordinate keeps 16 bits, so one outside -32768..32767 wraps.
    return static_cast<int32_t>((static_cast<uint32_t>(sx) << 16) | (static_cast<uint32_t>(sy) & 0xFFFFu));
}

void cSoundGameProvider::UnpackScreen(int32_t packed, int32_t& sx, int32_t& sy) {
    // The int16_t cast restores the sign: 0xFFFE comes back as -2.
    sx = static_cast<int16_t>(static_cast<uint32_t>(packed) >> 16);
    sy = static_cast<int16_t>(static_cast<uint32_t>(packed) & 0xFFFFu);
}

int32_t cSoundGameProvider::GetFlaggedTileShare() {
    const iSoundGameState* state = GameState();
    if (!state) return 0;
    int32_t left = 0, top = 0, width = 0, height = 0;
    state->ViewRect(left, top, width, height);
    const int32_t shift = state->ZoomShift();
    // Keeps the shifts below defined and the divisors above zero and within 32 bits.
    if (shift < 0 || shift > 16) return 0;
    const int32_t level = state->ViewLevel();
    // With shift 1, a view of 800 by 600 gives 600 / 8 = 75 rows and 800 / 32 = 25 columns.
    const int32_t rows = height / (4 << shift);
    const int32_t columns = width / (16 << shift);
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    state->LotBounds(minX, maxX, minY, maxY);
    int32_t rowX = 0, rowY = 0;
    state->TileAt(left, top, level, rowX, rowY);
    int64_t flagged = 0, others = 0;
    for (int32_t i = 0; i < rows; ++i) {
        int32_t x = rowX, y = rowY;
        // One step along a screen row is one tile up in x and one down in y, so x + y stays the
        // same within a row.
        for (int32_t j = 0; j < columns; ++j, ++x, --y) {
            // Both bounds are exclusive: minX 1 and maxX 5 count x from 2 to 4. Tiles outside
            // enter neither total.
            if (x <= minX || x >= maxX || y <= minY || y >= maxY) continue;
            if (state->TileFlags(x, y, level) & kShareFlag)
                ++flagged;
            else
                ++others;
        }
        // Row starts step in y and x by turns, which moves straight down the screen: (10, 20),
        // (10, 21), (11, 21).
        if (i % 2 == 0)
            ++rowY;
        else
            ++rowX;
    }
    // A view with no tile inside the lot has no share.
    if (flagged + others == 0) return 0;
    // The counts are 64-bit, so the product by 100 cannot overflow, and the result is rounded
    // down: 1 flagged of 3 gives 33.
    return static_cast<int32_t>(100 * flagged / (flagged + others));
}

bool cSoundGameProvider::GetSourceParam(int32_t object, int32_t param, int32_t& value) {
    // A refused parameter leaves value untouched. A negative one passes this test and reads as 0
    // from GetAttribute.
    if (param > kMaxSourceParam) return false;
    value = GetAttribute(object, param);
    return true;
}

int32_t cSoundGameProvider::GetAttribute(int32_t object, int32_t param) {
    const iSoundGameState* state = GameState();
    // Parameter 13 falls back to 100 here, the same answer as when the room's tile count cannot be
    // read.
    if (!state) return param == 13 ? 100 : 0;
    const iSoundGameState& game = *state;
    switch (param) {
        case 0: {
            int32_t age = 0, value = 0;
            if (!game.PersonData(object, 58, age)) return 0;
            // Up to 11 the answer is fixed at 2 and word 65 is not read; from 12 on, word 65
            // decides.
            if (age <= 11) return 2;
            game.PersonData(object, 65, value);
            return value;
        }
        case 1: {
            int32_t value = 0;
            game.PersonData(object, 58, value);
            return value;
        }
        case 2: return ProviderPersonTenth(game, object, 10);
        case 3: return ProviderPersonTenth(game, object, 9);
        case 4: return game.Hour();
        case 5: return ProviderPersonTenth(game, object, 15);
        // Parameters 6..9 read words 11..14, and 10..12 below read words 16..18; word 15 belongs
        // to parameter 5.
        case 6: case 7: case 8: case 9: return ProviderPersonTenth(game, object, param + 5);
        case 10: case 11: case 12: return ProviderPersonTenth(game, object, param + 6);
        case 13: {
            int32_t tiles = 0;
            return game.RoomTileCount(object, tiles) ? tiles : 100;
        }
        case 14: {
            float motive = 0;
            return game.Motive(object, 3, motive) ? tova::SaturatedInt<int32_t>(motive * 0.1f) : 0;
        }
        default:
            // Parameters 15..20 read words 2..7.
            if (param >= 15 && param <= 20) return ProviderPersonTenth(game, object, param - 13);
            return 0;
    }
}

cRZCriticalSection& cSoundGameProvider::EngineLock() {
    static cRZCriticalSection lock;
    return lock;
}

void cSoundGameProvider::SetRoots(const std::string& soundRoot, const std::string& secondRoot,
                                  const std::string& musicRoot) {
    SoundProviderRoots& roots = ProviderRoots();
    roots.sound = soundRoot;
    roots.second = secondRoot;
    roots.music = musicRoot;
}

// The three getters return references into the shared record, so a later SetRoots changes the text
// under anyone who kept one.
const std::string& cSoundGameProvider::SoundRoot() { return ProviderRoots().sound; }
const std::string& cSoundGameProvider::SecondRoot() { return ProviderRoots().second; }
const std::string& cSoundGameProvider::MusicRoot() { return ProviderRoots().music; }
