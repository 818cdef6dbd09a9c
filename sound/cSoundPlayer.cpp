/*
 * Carries the game's sound requests to a single event layer that Init creates and Shutdown
 * destroys. Two flags steer it: mbInitialised pairs Init with Shutdown, while mbEnabled turns
 * requests away and is not set back to true here once Init has cleared it. Named events go through
 * TryPlay to the layer's mapping; stop, pause, resume and notify go through GuardedCommand and
 * Command to its ProcessCommand. The volume calls and the two switches reach the layer without the
 * guard.
 */
#include "sound/cSoundPlayer.h"

#include "framework/cGZFrameWork.h"
#include "platform/Path.h"
#include "sound/cBoxX.h"
#include "sound/cGZSnd.h"
#include "sound/cGZSndSys.h"
#include "sound/cSoundGuard.h"

namespace tova {

namespace {

// The framework's sound switch (on when there is no framework).
bool SoundPlayerFrameworkSound() {
    const cGZFrameWork* framework = RZGetFramework();
    return !framework || framework->IsSoundEnabled();
}

cIGZSndSys* SoundPlayerFrameworkSystem() {
    if (cGZFrameWork* framework = RZGetFramework())
        if (auto* system = dynamic_cast<cGZSndSys*>(framework->GetSoundSystem())) return system;
    // Also reached when the framework's sound system is of another type, since the cast then gives
    // null.
    return cGZSndSys::Current();
}

}  // namespace

cSoundPlayer::cSoundPlayer(cIGZSndSys* soundSystem, cRZCallbackThread* timerThread)
    : mpSoundSystem(soundSystem), mpTimerThread(timerThread) {}

cSoundPlayer::~cSoundPlayer() { Shutdown(); }

void cSoundPlayer::Init(intptr_t owner, const std::string& soundRoot, const std::string& musicRoot) {
    // Tested before mbInitialised, so a second Init can also disable a player that is already
    // running.
    if (!SoundPlayerFrameworkSound()) mbEnabled = false;
    if (!mbEnabled || mbInitialised) return;
    if (!mpSoundSystem) mpSoundSystem = SoundPlayerFrameworkSystem();
    // Returning before mbInitialised is set leaves the player free to try Init again with a valid
    // owner.
    if (owner == 0 || !mpSoundSystem) return;
    mbInitialised = true;
    mFootstepSurface = 0;
    if (!mpLayer) mpLayer = std::make_unique<cBoxX>(mpSoundSystem, mpTimerThread);
    mpLayer->Init(soundRoot, soundRoot, musicRoot);
    LoadUISounds(soundRoot);
}

void cSoundPlayer::LoadUISounds(const std::string& soundRoot) {
    std::string folder = soundRoot;
    if (!folder.empty() && !platform::IsSeparator(folder.back())) folder += '/';
    folder = platform::ToNativeSeparators(folder + kUISoundFolder);
    // The bounded string the folder was built in.
    if (folder.size() > 259) folder.resize(259);
    cIGZWinCtrlMgr* controls = GetWinCtrlMgr();
    for (const UISound& entry : kUISounds) {
        auto* sound = new cGZSnd;
        sound->AddRef();
        sound->Init();
        sound->SetFileName((folder + entry.file).c_str(), 0);
        mpSoundSystem->RegisterSound(sound);
        // The handle is the sound's id, not a pointer; ReleaseHandle later gets the same number
        // back and unregisters by it.
        if (controls) controls->SetHandle(entry.kind, static_cast<intptr_t>(sound->GetId()));
    }
}

void cSoundPlayer::ReleaseHandle(intptr_t handle, int32_t) {
    // Handle 0 means no sound. Neither flag is tested, so a handle given back after Shutdown still
    // reaches the sound system, which therefore has to outlive the controls' handles.
    if (mpSoundSystem && handle != 0) mpSoundSystem->UnregisterSoundId(static_cast<uint32_t>(handle), true);
}

void cSoundPlayer::Shutdown() {
    // Makes a second call harmless, as when the destructor follows an explicit Shutdown. The sound
    // system pointer is kept, so a later Init uses the same one.
    if (!mbInitialised) return;
    if (mpLayer) mpLayer->Shutdown();
    mpLayer.reset();
    mbInitialised = false;
}

void cSoundPlayer::AddBankFolder(const std::string& folder) {
    if (!mbEnabled || !mpLayer) return;
    mpLayer->AddBankFolder(folder);
}

namespace {
cSoundPlayer::EventObserver& Observer() {
    // One observer serves all players, since SetEventObserver is static.
    static cSoundPlayer::EventObserver observer;
    return observer;
}
}  // namespace

// An empty function removes the observer, because TryPlay tests it before calling.
void cSoundPlayer::SetEventObserver(EventObserver observer) { Observer() = std::move(observer); }

bool cSoundPlayer::TryPlay(const std::string& eventName, int32_t argument) {
    if (!mbEnabled) return true;
    // Only the low 16 bits count, read as signed: 65534 becomes -2, the request for the remembered
    // surface.
    int32_t value = static_cast<int16_t>(static_cast<uint32_t>(argument) & 0xFFFFu);
    // Case-sensitive, before the name is lower-cased.
    if (eventName.compare(0, 8, "footstep") == 0 && eventName.size() >= 8 && value > 0) mFootstepSurface = value;
    if (value == kUseRememberedSurface) {
        // Surface 0 means none has been remembered since Init. After a footstep event with 3, a
        // call with -2 dispatches 3; before any, it fails here and the observer hears nothing.
        if (mFootstepSurface == 0) return false;
        value = mFootstepSurface;
    }
    if (!mpLayer) return false;
    const std::string name = platform::ToLowerAscii(eventName);
    // The observer gets the name as asked, while the lookup uses the lower-cased one. It runs
    // before the dispatch and outside the guard, so it also hears events that are then skipped or
    // fail.
    if (Observer()) Observer()(eventName, mpLayer->FindMapping(name) != nullptr);
    bool played = false;
    const cSoundGuard::Result result = cSoundGuard::Run(
        "cSoundPlayer Play", [&] { played = mpLayer->DispatchMappedEvent(name, value, 0, 0); });
    // A call skipped after an earlier crash answers true, just as a disabled player does; a call
    // that crashes itself answers false.
    if (result == cSoundGuard::kSkipped) return true;
    return result == cSoundGuard::kRan && played;
}

int32_t cSoundPlayer::Command(int32_t code, int32_t id) {
    if (!mpLayer) return 1;
    cBoxX::Command record;
    record.code = code;
    record.id = id;
    return mpLayer->ProcessCommand(record);
}

int32_t cSoundPlayer::GuardedCommand(const char* label, int32_t code, int32_t id) {
    // This 1 stands when the guard skips the call or catches an exception, and equals Command's
    // answer without a layer.
    int32_t result = 1;
    cSoundGuard::Run(label, [&] { result = Command(code, id); });
    return result;
}

void cSoundPlayer::MediaEvent(intptr_t param1, intptr_t param2) {
    if (!mbEnabled || !mpLayer) return;
    cBoxX::Command record;
    record.code = cBoxX::kStopMedia;
    record.p1 = static_cast<int32_t>(param1);
    record.p2 = static_cast<int32_t>(param2);
    cSoundGuard::Run("cSoundPlayer MediaEvent", [&] { mpLayer->ProcessCommand(record); });
}

void cSoundPlayer::StopSources(int32_t objectId) {
    if (mbEnabled) GuardedCommand("cSoundPlayer Quiet", cBoxX::kStopSources, objectId);
}

void cSoundPlayer::Quiet(int32_t id) {
    if (mbEnabled) GuardedCommand("cSoundPlayer Quiet", cBoxX::kQuiet, id);
}

void cSoundPlayer::QuietAll() {
    if (mbEnabled) GuardedCommand("cSoundPlayer QuietAll", cBoxX::kKillAll, 0);
}

void cSoundPlayer::Pause() {
    if (mbEnabled) GuardedCommand("cSoundPlayer Pause", cBoxX::kPauseAll, 0);
}

void cSoundPlayer::Resume() {
    if (mbEnabled) GuardedCommand("cSoundPlayer Resume", cBoxX::kResumeAll, 0);
}

void cSoundPlayer::Notify() {
    if (mbEnabled) GuardedCommand("cSoundPlayer Notify", cBoxX::kNotify, 0);
}

void cSoundPlayer::EnableSoundProcessing(int32_t on) {
    // Only the low byte is passed: 256 becomes 0 and -1 becomes 255.
    if (mbEnabled) Command(cBoxX::kEnableProcessing, on & 0xFF);
}

void cSoundPlayer::SetMissingEventQuiet(int32_t on) {
    if (mbEnabled) Command(cBoxX::kMissingQuiet, on & 0xFF);
}

int32_t cSoundPlayer::SetFxVolume(int32_t level) { return mbEnabled ? Command(cBoxX::kSetFxLevel, level) : 0; }
int32_t cSoundPlayer::SetMusicVolume(int32_t level) { return mbEnabled ? Command(cBoxX::kSetMusicLevel, level) : 0; }
int32_t cSoundPlayer::SetVoiceVolume(int32_t level) { return mbEnabled ? Command(cBoxX::kSetVoiceLevel, level) : 0; }

int32_t cSoundPlayer::GetLevel(int32_t code) {
    // A disabled player answers 8 even without a layer; an enabled one without a layer answers 0.
    if (!mbEnabled) return kDisabledLevel;
    if (!mpLayer) return 0;
    // The level comes back in the record's id field.
    cBoxX::Command record;
    record.code = code;
    mpLayer->ProcessCommand(record);
    return record.id;
}

int32_t cSoundPlayer::GetFxVolume() { return GetLevel(cBoxX::kGetFxLevel); }
int32_t cSoundPlayer::GetMusicVolume() { return GetLevel(cBoxX::kGetMusicLevel); }
int32_t cSoundPlayer::GetVoiceVolume() { return GetLevel(cBoxX::kGetVoiceLevel); }

}  // namespace tova
