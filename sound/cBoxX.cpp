/*
 * Handles set-up, shutdown, the update timer and the entry of commands for the event layer. A
 * named event goes from DispatchMappedEvent through the mapping table to ProcessCommand, which
 * takes the engine lock and either answers a level or calls Execute. Timer ticks reach the engine
 * through Update, which competes for the same lock. Stopping the timer can wait for a running
 * update, so Shutdown and reinitialisation stop it before they take the lock.
 */
#include "sound/cBoxX.h"

#include <atomic>
#include <cstdio>

#include "framework/cRZCallbackTimer.h"
#include "gamedata/GlobalContext.h"
#include "platform/Clock.h"
#include "platform/Path.h"
#include "sound/cFreshDriver.h"
#include "sound/cFreshPlayer.h"
#include "sound/cGZSndSys.h"
#include "sound/cHitEngine.h"
#include "sound/cSoundGameProvider.h"
#include "sound/cSoundGuard.h"
#include "sound/cTovaBoxxIniFile.h"

namespace {

// Whether a mode 3 has been seen: until then no mode change is recorded.
std::atomic<bool> gBoxXModesArmed{false};

// The engine lock held for a scope.
class BoxXLock {
public:
    BoxXLock() { cSoundGameProvider::EngineLock().Enter(); }
    ~BoxXLock() { cSoundGameProvider::EngineLock().Leave(); }
    BoxXLock(const BoxXLock&) = delete;
    BoxXLock& operator=(const BoxXLock&) = delete;
};

std::string BoxXFolder(const std::string& root, const char* folder) {
    std::string path = root;
    // A separator is added only where one is needed: "game" gives "game/SoundData/", and an empty
    // root stays empty so that the path remains relative.
    if (!path.empty() && !platform::IsSeparator(path.back())) path += '/';
    return platform::ToNativeSeparators(path + folder);
}

}  // namespace

cBoxX::cBoxX(cIGZSndSys* soundSystem, cRZCallbackThread* timerThread)
    : mpSoundSystem(soundSystem), mpTimerThread(timerThread) {}

cBoxX::~cBoxX() {
    if (mbInitialised) Shutdown();
}

void cBoxX::ResetModes() { gBoxXModesArmed = false; }

void cBoxX::Debug(const std::string& text) const {
    if (mDebugSink)
        mDebugSink(text);
    else
        std::fputs(text.c_str(), stderr);
}

// --- set-up ----------------------------------------------------------------

bool cBoxX::Init(const std::string& soundRoot, const std::string& secondRoot, const std::string& musicRoot) {
    mSoundRoot = soundRoot;
    mSecondRoot = secondRoot;
    mMusicRoot = musicRoot;
    cSoundGameProvider::SetRoots(soundRoot, secondRoot, musicRoot);
    BoxXLock lock;
    const std::string soundData = BoxXFolder(soundRoot, "SoundData/");
    if (!mpSoundSystem) mpSoundSystem = cGZSndSys::Current();
    // This test comes before anything is allocated, so a failed Init leaves no engine, driver or
    // timer behind and keeps the queued folders for a later try.
    if (!mpSoundSystem || !mpSoundSystem->GetPrimarySound()) return false;

    mpEngine = new cHitEngine();
    if (mSeed)
        mpEngine->Init(mpSoundSystem, mSeed);
    else
        mpEngine->Init(mpSoundSystem);
    mpSoundSystem->SetReverbEnvironment(4);

    // The sound root's banks load before the queued folders. AddMapping keeps the first mapping of
    // a name, so on a clash the root's definition wins over a folder's, and an earlier folder's
    // over a later one's.
    cTovaBoxxIniFile::LoadBanks(*mpEngine, soundData, soundRoot, &mMappingSink);
    for (const std::string& folder : mQueuedFolders)
        cTovaBoxxIniFile::LoadBanks(*mpEngine, platform::ToNativeSeparators(folder), soundRoot, &mMappingSink);
    mQueuedFolders.clear();

    mpEngine->SetSourceParamCallback([](uint32_t source, int32_t param, int32_t& value) {
        return cSoundGameProvider::GetSourceParam(static_cast<int32_t>(source), param, value);
    });

    mPlaylists = cHitPlaylists::BuildAll(*mpEngine, soundRoot, musicRoot, tova::CurrentLanguage());

    mpDriver = new cFreshDriver(mpSoundSystem, mpTimerThread);
    mpScore = mSeed ? new cFreshPlayer(mSeed) : new cFreshPlayer();
    mpScore->LoadFrom(BoxXFolder(soundRoot, "SoundData/Outdoors/"), kAmbienceScore, mpDriver, nullptr);

    mTickCount = 0;
    mbCounting = true;
    mpTimer = new cRZCallbackTimer(mpTimerThread);
    mpTimer->SetAuxValue(kFirstTimingValue);
    mpTimer->SetCallback(&cBoxX::FirstUpdateThunk, this);
    // A tick that fires while Init is still running waits in Update for the lock held here, so the
    // engine is not updated until the fields below are set.
    mpTimer->StartRepeating(kUpdateMs);

    mUpdateCount = 0;
    mCommandsSinceUpdate = 0;
    mKillMark = 0;
    mbProcessing = true;
    mbMissingQuiet = true;
    mbInitialised = true;
    return true;
}

// Takes no lock itself; a caller must hold the engine lock, as AddBankFolder does, because updates
// on the timer use the same engine.
bool cBoxX::LoadBanks(const std::string& folder) {
    if (!mpEngine) return false;
    return cTovaBoxxIniFile::LoadBanks(*mpEngine, platform::ToNativeSeparators(folder), mSoundRoot, &mMappingSink);
}

void cBoxX::AddBankFolder(const std::string& folder) {
    if (mbInitialised) {
        BoxXLock lock;
        LoadBanks(folder);
    } else {
        mQueuedFolders.push_back(platform::ToNativeSeparators(folder));
    }
}

bool cBoxX::Shutdown() {
    // The timer goes first and outside the lock: an update under way may be
    // waiting for it.
    StopTimer();
    BoxXLock lock;
    // The score was loaded with a pointer to the driver, so it is stopped and released before the
    // driver is deleted. Each pointer is cleared once its object is gone, so a repeated Shutdown
    // skips it.
    if (mpScore) {
        mpScore->Stop();
        mpScore->Shutdown();
        mpScore->Release();
        mpScore = nullptr;
    }
    delete mpDriver;
    mpDriver = nullptr;
    mPlaylists.clear();
    mEvents.clear();
    mInstances.clear();
    if (mpEngine) {
        mpEngine->ClearSymbols();
        mpEngine->StopAll();
        mpEngine->Shutdown();
        delete mpEngine;
        mpEngine = nullptr;
    }
    mbCounting = false;
    mbInitialised = false;
    return true;
}

// --- the timer -------------------------------------------------------------

bool cBoxX::IsTimerRunning() const { return mpTimer && mpTimer->IsRunning(); }

void cBoxX::StopTimer() {
    if (!mpTimer) return;
    mpTimer->Stop();
    mpTimer->Release();
    mpTimer = nullptr;
}

// Both callers hold the engine lock. When a command restarts the timer, an update waiting for that
// lock can see that the timer is no longer armed and return, which lets Stop finish.
void cBoxX::RestartTimer() {
    if (!mpTimer) return;
    mpTimer->Stop();
    mpTimer->StartRepeating(kUpdateMs);
    ++mTimerRestarts;
}

void cBoxX::FirstUpdateThunk(void* self) {
    auto* box = static_cast<cBoxX*>(self);
    cSoundGuard::Run("BoxX First Update", [box] {
        // No per-thread set-up is needed before the first update.
        box->Update();
        // Later ticks go straight to UpdateThunk. The switch follows Update inside the guarded
        // call, so a fault in the first update leaves this thunk installed.
        if (box->mpTimer) box->mpTimer->SetCallback(&cBoxX::UpdateThunk, box);
    });
}

void cBoxX::UpdateThunk(void* self) {
    auto* box = static_cast<cBoxX*>(self);
    cSoundGuard::Run("BoxX Update", [box] { box->Update(); });
}

void cBoxX::Update() {
    cRZCriticalSection& engineLock = cSoundGameProvider::EngineLock();
    // A command that holds the lock may be stopping this very timer: give
    // up once it is no longer armed instead of waiting for each other.
    while (!engineLock.TryEnter()) {
        // With no timer, as when Update is called directly, there is nothing to give up for and
        // the wait lasts until the lock is free.
        if (mpTimer && !mpTimer->IsArmed()) return;
        platform::SleepMs(1);
    }
    // Given back however the update ends: an engine fault caught by the
    // guard must not leave every later command waiting for the lock.
    struct Held {
        cRZCriticalSection& lock;
        ~Held() { lock.Leave(); }
    } held{engineLock};
    // Shows ProcessCommand that the timer is still delivering updates.
    mCommandsSinceUpdate = 0;
    if (mbInitialised) {
        if (mbCounting) ++mTickCount;
        mpEngine->Update();
        // Renews the timer on the 5001st update, after about 100 seconds at 20 ms each, and starts
        // counting again.
        if (++mUpdateCount > kRestartUpdates) {
            RestartTimer();
            mUpdateCount = 0;
        }
    }
}

// --- events ----------------------------------------------------------------

bool cBoxX::AddMapping(const std::string& name, const Mapping& values) {
    return mEvents.emplace(platform::ToLowerAscii(name), values).second;
}

// Looks the name up as given, though AddMapping stores it in lower case: "Click" does not find
// "click", so callers pass lower-case names.
const cBoxX::Mapping* cBoxX::FindMapping(const std::string& name) const {
    const auto it = mEvents.find(name);
    return it == mEvents.end() ? nullptr : &it->second;
}

std::vector<std::string> cBoxX::MappedNames() const {
    std::vector<std::string> names;
    for (const auto& entry : mEvents) names.push_back(entry.first);
    return names;
}

bool cBoxX::DispatchMappedEvent(const std::string& name, int32_t p1, int32_t p2, int32_t p3) {
    if (mbTrace) {
        char text[64];
        std::snprintf(text, sizeof text, "Box-X Mapped Event (%u) :                             ", mTickCount.load());
        Debug(text + name + "\n");
    }
    const Mapping* mapping = FindMapping(name);
    if (!mapping) {
        // The name test ends the recursion when "missing_event" has no mapping either. The caller
        // gets false whether or not the substitute played.
        if (!mbMissingQuiet && name != "missing_event") DispatchMappedEvent("missing_event", 0, 0, 0);
        return false;
    }
    // A mapping with code 0 is a known event that does nothing; it counts as handled.
    if ((*mapping)[0] == 0) return true;
    Command command;
    command.code = (*mapping)[0];
    command.id = (*mapping)[1];
    // A nonzero argument in the table overrides the caller's, and zero lets the caller's through.
    // Table arguments 0, 7, 0 with a call of 3, 4, 9 give 3, 7, 9.
    command.p1 = (*mapping)[2] ? (*mapping)[2] : p1;
    command.p2 = (*mapping)[3] ? (*mapping)[3] : p2;
    command.p3 = (*mapping)[4] ? (*mapping)[4] : p3;
    return ProcessCommand(command) == 0;
}

// --- commands --------------------------------------------------------------

int32_t cBoxX::ProcessCommand(Command& record) {
    // While processing is off only kEnableProcessing gets past this test; before Init even that is
    // refused.
    if ((!mbProcessing && record.code != kEnableProcessing) || !mbInitialised) return 1;
    if (record.code == kReinitialise) {
        // Outside the lock: stopping the timer waits for an update under way.
        StopTimer();
        const std::string sound = mSoundRoot, second = mSecondRoot, music = mMusicRoot;
        Shutdown();
        Init(sound, second, music);
        return 0;
    }
    BoxXLock lock;
    // An eleventh command with no update in between suggests that the timer has stalled, so it is
    // restarted. A nonzero mKillMark holds this off.
    if (++mCommandsSinceUpdate > kRestartCommands && mKillMark == 0) RestartTimer();
    if (mMode != 5) ReadSpeed();
    switch (record.code) {
        // The level is written back into the caller's record, which is why the command is taken by
        // non-const reference.
        case kGetFxLevel: record.id = mLevels[0]; break;
        case kGetMusicLevel: record.id = mLevels[1]; break;
        case kGetVoiceLevel: record.id = mLevels[2]; break;
        default: Execute(record); break;
    }
    return 0;
}

void cBoxX::ReadSpeed() {
    const int32_t speed = cSoundGameProvider::GetSimulationSpeed();
    if (speed == mLastSpeed) return;
    mLastSpeed = speed;
    // Reduces the speed to three steps: up to 800 gives 0, 801 to 960 gives 1, and anything above
    // gives 2. The engine is told only when the raw speed has changed.
    mpEngine->SetGlobal(kSpeedGlobal, speed <= 800 ? 0 : speed <= 960 ? 1 : 2);
}

// Gives null while there is no engine, so the result needs checking before use.
cISoundObject* cBoxX::Object(int32_t id) const {
    return mpEngine ? mpEngine->GetObject(static_cast<uint32_t>(id)) : nullptr;
}
