// The shell's sound requests carried out by the game's sound player: the
// volume steps, music and interface sounds by event name, pause and resume,
// and the control panel's quiet and zoom notices. The player is looked up
// at each request, so the shell may ask before the start-up has made it
// (nothing happens then) and after it is gone.
#pragma once

#include <functional>

#include "shell/iShellSound.h"

namespace tova {

class cSoundPlayer;

class PlayerShellSound : public iShellSound {
public:
    using PlayerSource = std::function<cSoundPlayer*()>;
    explicit PlayerShellSound(PlayerSource player) : mPlayer(std::move(player)) {}

    int32_t GetVolume(Volume which) const override;
    void SetVolume(Volume which, int32_t step) override;
    void PlayMusic(const std::string& track) override;
    // The player has no fade of its own: the quiet of the mode change that
    // follows the loading music ends it.
    void FadeMusic(uint32_t) override {}
    void Pause() override;
    void Resume() override;
    // The control panel's quiet (source -1). The player's kill-all is not
    // used here: it stops the engine's update until the next start-up.
    void QuietAll() override;
    void PlayUISound(const std::string& name) override;
    void NotifyZoom(int32_t zoom) override;
    void NotifyScroll(int32_t x, int32_t y) override;

private:
    cSoundPlayer* Player() const;
    PlayerSource mPlayer;
    bool mbScrollSeen = false;
    int32_t mScrollX = 0, mScrollY = 0, mHour = 0;
};

}  // namespace tova
