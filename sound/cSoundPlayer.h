// The one object through which the game makes sound. It hides the sound
// event layer: every operation either maps a named event through the
// layer's event table or sends the layer one numeric command. It also loads
// the five interface sounds of the stock controls and hands their ids to the
// control manager, and gives them back when the control manager releases
// them. Each operation does nothing while the player is disabled; the calls
// that reach the engine run under the sound guard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "simulation/SoundPlayer.h"
#include "ui/controls/cIGZWinCtrlMgr.h"

class cBoxX;
class cIGZSndSys;
class cRZCallbackThread;

namespace tova {

class cSoundPlayer : public iSoundPlayer, public cIGZCtrlSoundHandles {
public:
    static constexpr int32_t kDisabledLevel = 8;
    static constexpr int32_t kUseRememberedSurface = -2;
    static constexpr const char* kUISoundFolder = "SoundData/Shared/Sys/";
    struct UISound {
        const char* file;
        int32_t kind;  // the control manager's control-sound kind
    };
    static constexpr UISound kUISounds[] = {
        {"BtnDown.WAV", 2}, {"BtnUp.WAV", 1}, {"Error.WAV", 0}, {"BtnOver.WAV", 3}, {"ScrllClk.WAV", 4},
    };

    // The sound system (null: the framework's, else the one the sound
    // service made current) and the event layer's timer thread (null: the
    // program's).
    explicit cSoundPlayer(cIGZSndSys* soundSystem = nullptr, cRZCallbackThread* timerThread = nullptr);
    ~cSoundPlayer() override;
    cSoundPlayer(const cSoundPlayer&) = delete;
    cSoundPlayer& operator=(const cSoundPlayer&) = delete;

    // A null owner, no sound system or the framework's sound switched off
    // leave the player uninitialised.
    void Init(intptr_t owner, const std::string& soundRoot, const std::string& musicRoot);
    void Shutdown();
    void AddBankFolder(const std::string& folder);

    // Plays a named event with a 16-bit argument: a "footstep" event with a
    // positive argument remembers it as the surface, -2 plays the remembered
    // one. True when the event ran, and while disabled.
    bool TryPlay(const std::string& eventName, int32_t argument) override;
    void Play(const std::string& eventName, int32_t argument) override { TryPlay(eventName, argument); }
    // The stop-sounds primitive: every sound an object started stops.
    void StopSources(int32_t objectId) override;
    // The object is reset or gone: its sounds forget it.
    void ForgetObject(int32_t objectId) override { Quiet(objectId); }

    void Quiet(int32_t id);
    void QuietAll();
    void Pause();
    void Resume();
    void Notify();
    void EnableSoundProcessing(int32_t on);
    void SetMissingEventQuiet(int32_t on);
    int32_t SetFxVolume(int32_t level);
    int32_t SetMusicVolume(int32_t level);
    int32_t SetVoiceVolume(int32_t level);
    int32_t GetFxVolume();
    int32_t GetMusicVolume();
    int32_t GetVoiceVolume();
    bool PlayUISound(const std::string& name) { return TryPlay(name, kUISoundArgument); }

    // A media sound's report (complete, user abort, error) for the sound
    // engine: command 24 with the report's two parameters.
    void MediaEvent(intptr_t param1, intptr_t param2);

    // Hears every event the game asks for, by the name it was asked with,
    // and whether the starter bank maps it (a script's "print events").
    using EventObserver = std::function<void(const std::string& name, bool mapped)>;
    static void SetEventObserver(EventObserver observer);

    // cIGZCtrlSoundHandles: an interface sound given back.
    void ReleaseHandle(intptr_t handle, int32_t argument) override;

    bool IsEnabled() const { return mbEnabled; }
    bool IsInitialised() const { return mbInitialised; }
    int32_t FootstepSurface() const { return mFootstepSurface; }
    cBoxX* Layer() const { return mpLayer.get(); }

private:
    // The command with the id; its result code.
    int32_t Command(int32_t code, int32_t id);
    int32_t GuardedCommand(const char* label, int32_t code, int32_t id);
    int32_t GetLevel(int32_t code);
    void LoadUISounds(const std::string& soundRoot);

    bool mbInitialised = false;
    cIGZSndSys* mpSoundSystem;
    cRZCallbackThread* mpTimerThread;
    std::unique_ptr<cBoxX> mpLayer;
    int32_t mFootstepSurface = 0;
    bool mbEnabled = true;
};

}  // namespace tova
