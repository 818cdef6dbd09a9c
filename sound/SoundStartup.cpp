/*
 * Builds the sound player, initialises it and only then publishes it through SetSoundPlayer;
 * release unpublishes it before shutting it down and deleting it.
 */
#include "sound/SoundStartup.h"

#include "sound/cSoundPlayer.h"

namespace tova {

namespace {
cRZCallbackThread* gDefaultTimerThread = nullptr;
}

void SoundStartup::SetDefaultTimerThread(cRZCallbackThread* thread) { gDefaultTimerThread = thread; }

cSoundPlayer* SoundStartup::CreateSoundPlayer(intptr_t window, const std::string& soundRoot,
                                              const std::string& musicRoot) {
    auto* player = new cSoundPlayer(mpSoundSystem, mpTimerThread ? mpTimerThread : gDefaultTimerThread);
    player->Init(window, soundRoot, musicRoot);
    SetSoundPlayer(player);
    return player;
}

void SoundStartup::AddSoundFolder(cSoundPlayer* player, const std::string& folder) {
    if (player) player->AddBankFolder(folder);
}

void SoundStartup::ReleaseSoundPlayer(cSoundPlayer* player) {
    if (!player) return;
    // Clears the global pointer only while it still names this player, so releasing an older one
    // leaves its replacement installed.
    if (GetSoundPlayer() == player) SetSoundPlayer(nullptr);
    player->Shutdown();
    delete player;
}

}  // namespace tova
