// The sound engine's one view of the game: where an object is on the
// screen, how large the view is, which level it shows, the zoom, the
// simulation speed, the share of the tiles in view that carry flag 4, and
// numbered attributes of a person that tracks ask for. It reads the
// installed game state and changes nothing; without one it answers as an
// empty view at zoom 3 on level 1. It also keeps the sound engine's
// process-wide lock and the three root folders the event layer was given.
#pragma once

#include <cstdint>
#include <string>

#include "framework/cRZCriticalSection.h"

class iSoundGameState;

class cSoundGameProvider {
public:
    static constexpr int32_t kMaxSourceParam = 20;
    static constexpr uint8_t kShareFlag = 4;

    static void SetGameState(iSoundGameState* state);
    static iSoundGameState* GameState();

    static int32_t GetZoom();
    static int32_t GetViewLevel();
    static void GetViewSize(int32_t& width, int32_t& height);
    static int32_t GetSimulationSpeed();
    static int32_t GetHour();
    static bool GetObjectPosition(int32_t id, int32_t& x, int32_t& y, int32_t& level);
    // The projection packed: sx in the high 16 bits, sy in the low.
    static int32_t WorldToScreen(int32_t x, int32_t y, int32_t level);
    static void UnpackScreen(int32_t packed, int32_t& sx, int32_t& sy);
    // 0..100; 0 when no tile of the view lies inside the lot.
    static int32_t GetFlaggedTileShare();
    // False when param > 20.
    static bool GetSourceParam(int32_t object, int32_t param, int32_t& value);
    static int32_t GetAttribute(int32_t object, int32_t param);

    static cRZCriticalSection& EngineLock();
    // The roots the event layer was set up with.
    static void SetRoots(const std::string& soundRoot, const std::string& secondRoot, const std::string& musicRoot);
    static const std::string& SoundRoot();
    static const std::string& SecondRoot();
    static const std::string& MusicRoot();
};
