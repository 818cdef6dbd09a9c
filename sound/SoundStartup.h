// The start-up's sound step: makes the sound player, initialises it on the
// data root's sound folders and installs it as the game's player; adds the
// object folders' banks; and releases it with the game context. The game
// installs one with tova::SetSoundStartup.
#pragma once

#include "gamedata/iSoundStartup.h"

class cIGZSndSys;
class cRZCallbackThread;

namespace tova {

class SoundStartup : public iSoundStartup {
public:
    // The sound system (null: the framework's) and the event layer's timer
    // thread (null: the program's).
    explicit SoundStartup(cIGZSndSys* soundSystem = nullptr, cRZCallbackThread* timerThread = nullptr)
        : mpSoundSystem(soundSystem), mpTimerThread(timerThread) {}

    cSoundPlayer* CreateSoundPlayer(intptr_t window, const std::string& soundRoot,
                                    const std::string& musicRoot) override;
    void AddSoundFolder(cSoundPlayer* player, const std::string& folder) override;
    void ReleaseSoundPlayer(cSoundPlayer* player) override;

    // The timer thread of start-ups made without one (null: the program's):
    // a run whose sound mixes offline hands its manual thread here, so the
    // event layer's updates keep to the clock its sound is mixed on.
    static void SetDefaultTimerThread(cRZCallbackThread* thread);

private:
    cIGZSndSys* mpSoundSystem;
    cRZCallbackThread* mpTimerThread;
};

}  // namespace tova
