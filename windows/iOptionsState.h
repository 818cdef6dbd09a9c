// What the options panel asks of the game: the options record's settings
// (read and stored), whether the tutorial forbids changing quick tips,
// and the three commands (to the neighbourhood, save, quit) and the
// tutorial's restart.
#pragma once

#include <cstdint>

namespace windows {

enum class OptionSetting : int32_t {
    kNone = 0,
    kBlended,
    kShadows,
    kLighting,
    kTransparentUI,
    kTerrainDetail,    // 0-2
    kCharacterDetail,  // 0-2
    kEffectsVolume,    // 0-10
    kMusicVolume,
    kVoiceVolume,
    kAutoCentre,
    kFreeWill,
    kEdgeScroll,
    kSimulateInBackground,  // the inverse of pausing in the background
    kQuickTips,
    kAutoSnapshots,
    kLivePip,
    kExportHtml,
};

class iOptionsState {
public:
    virtual int32_t GetSetting(OptionSetting setting) const = 0;
    // Stores the setting in the options record (which passes it on).
    virtual void SetSetting(OptionSetting setting, int32_t value) = 0;
    virtual bool QuickTipsForbidden() const = 0;
    // Asks to save changes first; unless cancelled, goes to the neighbourhood.
    virtual void GoToNeighborhood() = 0;
    virtual void SaveLot() = 0;
    virtual void Quit() = 0;
    virtual void RestoreTutorial() = 0;

protected:
    ~iOptionsState() = default;
};

}  // namespace windows
