/*
 * Passes a track's notes and settings on to the sound of the current patch. SetPatch has to come
 * first, since it sets the patch, sound and 3D sound pointers together; without a sound, NoteOn
 * and the volume, pan and pitch setters answer false. The note trace switch is shared by all
 * channels.
 */
#include "sound/cSampleChannel.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "sound/cGZSnd3D.h"
#include "sound/cSamplePatch.h"

cSampleChannel::~cSampleChannel() {
    if (mpPatch) mpPatch->Release();
}

bool cSampleChannel::SetPatch(cPatch* patch) {
    // The new reference is taken before the old one is dropped, so setting the same patch again
    // cannot let its count reach zero in between.
    if (patch) patch->AddRef();
    if (mpPatch) mpPatch->Release();
    mpPatch = patch;
    // Neither sound gets a reference of its own here; the channel counts on the patch it holds to
    // keep them.
    mpSound = patch ? patch->GetSound() : nullptr;
    mp3DSound = patch ? patch->Get3DSound() : nullptr;
    return true;
}

// Every 1200 cents doubles the rate: 4800 gives 44100 and 2400 gives 11025. The added 0.5 makes
// the cast round to the nearest whole rate.
uint32_t cSampleChannel::FrequencyOf(int32_t cents) {
    if (cents == kUnchangedPitch) return kBaseRate;
    // A pitch from a damaged score can reach any octave: past the 32-bit range
    // the rate is the largest one, which the mixer refuses like any other
    // rate beyond what it plays.
    const double hz = kBaseRate * std::pow(2.0, (cents - static_cast<double>(kUnchangedPitch)) / 1200.0) + 0.5;
    // The comparison must precede the cast, because converting a double outside the 32-bit range
    // is undefined.
    return hz < 4294967295.0 ? static_cast<uint32_t>(hz) : UINT32_MAX;
}

bool cSampleChannel::NoteOn(int32_t) {
    if (gNoteTrace)
        std::fprintf(stderr, "cSampleChannel::NoteOn: Sample file %s\n", mpSound ? mpSound->GetFileName() : "(none)");
    if (!mpSound || !mpPatch) return false;
    const int32_t volume = mpSound->GetVolume();
    mpSound->SetPosition(0u);
    // A nonzero patch variable 44 makes the note loop.
    if (!mpSound->Play(volume, mpPatch->GetVar(44) != 0, 1)) return false;
    if (mReverbMix >= 0) mpSound->SetReverbMix(mReverbMix);
    return true;
}

bool cSampleChannel::NoteOff() {
    // A sound that is not playing counts as success, so Stop, Kill and Shutdown, which all end
    // here, can be repeated.
    if (mpPatch && mpPatch->GetSound() && mpSound && mpSound->IsPlaying()) return mpSound->Stop();
    return true;
}

bool cSampleChannel::SetVolume(int32_t volume) { return mpSound && mpSound->SetVolume(volume); }
bool cSampleChannel::SetPan(int32_t pan) { return mpSound && mpSound->SetPan(pan); }
bool cSampleChannel::SetPitch(int32_t cents) { return mpSound && mpSound->SetFrequency(FrequencyOf(cents)); }

// Needs the 3D sound, so a patch without one answers false even while its plain sound plays.
bool cSampleChannel::SetPosition(int32_t x, int32_t y, int32_t z) {
    return mp3DSound &&
           mp3DSound->SetPosition(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

bool cSampleChannel::Pause() { return mpSound && mpSound->Pause(); }
bool cSampleChannel::Resume() { return mpSound && mpSound->Resume(); }
bool cSampleChannel::AddUse() { return mpPatch && mpPatch->AddUse(); }
bool cSampleChannel::ReleaseUse() { return mpPatch && mpPatch->ReleaseUse(); }
bool cSampleChannel::AddUser() { return mpPatch && mpPatch->AddUser(); }
bool cSampleChannel::ReleaseUser() { return mpPatch && mpPatch->ReleaseUser(); }

bool cSampleChannel::IsRunning() {
    if (mp3DSound) return mp3DSound->IsPlaying();
    return mpSound && mpSound->IsPlaying();
}

bool cSampleChannel::SetMinDistance(float distance) { return mp3DSound && mp3DSound->SetMinDistance(distance); }
bool cSampleChannel::SetMaxDistance(float distance) { return mp3DSound && mp3DSound->SetMaxDistance(distance); }

void cSampleChannel::SetFilterMode(int32_t mode) {
    if (mpSound) mpSound->SetFilterMode(mode);
}
void cSampleChannel::SetFilterValue(int32_t value) {
    if (mpSound) mpSound->SetFilterValue(value);
}
void cSampleChannel::SetFilterRate(int32_t rate) {
    if (mpSound) mpSound->SetFilterRate(rate);
}
