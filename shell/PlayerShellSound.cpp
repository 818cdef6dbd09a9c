/*
 * Passes the shell's sound requests to the player that the stored lookup returns at that moment.
 * Each request fetches the player anew and no pointer to it is kept between calls. Besides the
 * lookup, the only state is the last scroll position and hour, which hold back repeated scroll
 * notices.
 */
#include "shell/PlayerShellSound.h"

#include "sound/cSoundGameProvider.h"
#include "sound/cSoundPlayer.h"

namespace tova {

namespace {

constexpr int32_t kPlayerShellMusicArgument = -1;
constexpr int32_t kPlayerShellQuietSource = -1;

}  // namespace

cSoundPlayer* PlayerShellSound::Player() const { return mPlayer ? mPlayer() : nullptr; }

// Without a player the answer is the disabled level, the same as for a value outside the three
// volumes.
int32_t PlayerShellSound::GetVolume(Volume which) const {
    cSoundPlayer* player = Player();
    if (!player) return cSoundPlayer::kDisabledLevel;
    switch (which) {
        case kEffects: return player->GetFxVolume();
        case kMusic: return player->GetMusicVolume();
        case kVoice: return player->GetVoiceVolume();
    }
    return cSoundPlayer::kDisabledLevel;
}

void PlayerShellSound::SetVolume(Volume which, int32_t step) {
    cSoundPlayer* player = Player();
    if (!player) return;
    switch (which) {
        case kEffects: player->SetFxVolume(step); break;
        case kMusic: player->SetMusicVolume(step); break;
        case kVoice: player->SetVoiceVolume(step); break;
    }
}

void PlayerShellSound::PlayMusic(const std::string& track) {
    if (cSoundPlayer* player = Player()) player->TryPlay(track, kPlayerShellMusicArgument);
}

void PlayerShellSound::Pause() {
    if (cSoundPlayer* player = Player()) player->Pause();
}

void PlayerShellSound::Resume() {
    if (cSoundPlayer* player = Player()) player->Resume();
}

void PlayerShellSound::QuietAll() {
    if (cSoundPlayer* player = Player()) player->Quiet(kPlayerShellQuietSource);
}

void PlayerShellSound::PlayUISound(const std::string& name) {
    if (cSoundPlayer* player = Player()) player->PlayUISound(name);
}

// The zoom level itself is not passed on, and repeated calls with the same level still notify the
// player.
void PlayerShellSound::NotifyZoom(int32_t) {
    if (cSoundPlayer* player = Player()) player->Notify();
}

void PlayerShellSound::NotifyScroll(int32_t x, int32_t y) {
    // The garden's ambience follows the hour: a new hour updates the sounds
    // as a moved view does, or the day's birds would sing on into the night.
    const int32_t hour = cSoundGameProvider::GetHour();
    // The flag lets the first call through even at 0, 0 in hour 0, which would match the initial
    // values. Later, an unmoved view is passed on only when the hour changes, for example from 18
    // to 19.
    if (mbScrollSeen && x == mScrollX && y == mScrollY && hour == mHour) return;
    mbScrollSeen = true;
    mScrollX = x;
    mScrollY = y;
    mHour = hour;
    if (cSoundPlayer* player = Player()) player->Notify();
}

}  // namespace tova
