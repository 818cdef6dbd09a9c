/*
 * Runs the sound service: it brings up a primary sound on a mixer, optionally opens the device
 * through SDL, and hands out and tracks sounds. Init must succeed before the primary, reverb
 * controller and sink exist; the service becomes the current one even if sound is disabled. Sounds
 * are created with one reference for the caller and enter the registry only through RegisterSound.
 * Ticks drive a maintenance pass that unloads idle registered sounds a few at a time. The registry
 * has its own lock, and the unregister calls release sounds after leaving it.
 */
#include "sound/cGZSndSys.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "framework/cGZFrameWorkNeighbours.h"
#include "framework/cRZCallbackThread.h"
#include "framework/cRZLock.h"
#include "platform/AudioMixer.h"
#include "platform/PeriodicTimer.h"
#include "platform/SdlAudioSink.h"
#include "sound/cGZSnd.h"
#include "sound/cGZSnd3D.h"
#include "sound/cGZSnd3DListener.h"
#include "sound/cGZSndDShow.h"

namespace {

std::atomic<cGZSndSys*> gService{nullptr};

}  // namespace

cGZSndSys::cGZSndSys(const cGZSndOutput& output)
    : cGZSystemService(kGZSoundSystemServiceID),
      mOutput(output),
      mpMixer(output.mixer),
      mPrimaryFormat(platform::PcmFormat::Make(2, 22050, 16)) {
    // Without a mixer from the caller the service makes and owns one, so mpMixer is set from
    // construction on and survives Shutdown.
    if (!mpMixer) {
        mpOwnMixer = std::make_unique<platform::AudioMixer>(mPrimaryFormat);
        mpMixer = mpOwnMixer.get();
    }
}

cGZSndSys::~cGZSndSys() {
    if (mbInitialised) Shutdown();
    cGZSndSys* self = this;
    // Clears the global only while it still points here: a second service that has run Init since
    // stays current.
    gService.compare_exchange_strong(self, nullptr);
}

cGZSndSys* cGZSndSys::Current() { return gService; }

void cGZSndSys::RegisterProvider(const cGZSndOutput& output) {
    // Starts from the providers already set, so only the sound entry changes. The lambda holds a
    // copy of the output, but the mixer, thread and timers it points to must outlive the service.
    cGZFrameWorkProviders providers = RZGetFrameWorkProviders();
    providers.createSoundSystem = [output]() -> cIGZSystemService* { return new cGZSndSys(output); };
    RZSetFrameWorkProviders(providers);
}

cRZCallbackThread& cGZSndSys::CallbackThread() {
    return mOutput.callbackThread ? *mOutput.callbackThread : cRZCallbackThread::Get();
}

platform::PeriodicTimer& cGZSndSys::StreamTimers() {
    return mOutput.streamTimers ? *mOutput.streamTimers : platform::PeriodicTimer::System();
}

bool cGZSndSys::Init() {
    gService = this;
    // With sound disabled this reports success yet leaves the service uninitialised, so a caller
    // must ask IsInitialised to tell the two apart.
    if (!mbSoundEnabled || mbInitialised) return true;

    mDevices.clear();
    if (mOutput.openDevice) {
        for (const std::string& name : platform::SdlAudioSink::DeviceNames())
            mDevices.push_back({true, name, std::string()});
    } else {
        mDevices.push_back({false, "Offline mix", std::string()});
    }

    mpPrimary = new cGZSnd;
    mpPrimary->AddRef();
    mpPrimary->Init();
    // The flag first: the primary asks the service whether it is up.
    mbInitialised = true;
    mpReverb = std::make_unique<cGZSndReverb>(mpMixer);
    mbReverbSupported = ProbeReverb();
    mReverbEnvironment = 0;
    if (!mpPrimary->CreatePrimary(mPrimaryFormat)) {
        // Shutdown drops the reverb, the primary and the flag set above, which leaves the service
        // ready for another Init.
        Shutdown();
        return false;
    }
    if (mOutput.openDevice) {
        mpSink = std::make_unique<platform::SdlAudioSink>(*mpMixer);
        if (!mpSink->Open(mOutput.deviceName)) {
            Shutdown();
            return false;
        }
        // The device may have asked for another rate or channel count.
        mPrimaryFormat = mpMixer->GetOutputFormat();
    }
    return true;
}

bool cGZSndSys::OnTick(uint32_t) {
    // An interval of -1 means maintenance is off; otherwise a pass runs once more than the
    // interval has elapsed.
    if (mMaintenanceInterval >= 0 && mMaintenanceTimer.GetElapsed() > mMaintenanceInterval) RunMaintenance();
    return true;
}

bool cGZSndSys::Shutdown() {
    // Registered sounds go first, while the primary, the listener and the sink still exist. The
    // global service pointer stays set until destruction.
    UnregisterAll(true);
    mpReverb.reset();
    ReleaseListener();
    if (mpPrimary) {
        mpPrimary->Release();
        mpPrimary = nullptr;
    }
    mpSink.reset();
    mbInitialised = false;
    return true;
}

cIGZSnd* cGZSndSys::GetPrimarySound() { return mpPrimary; }

int32_t cGZSndSys::GetMasterVolume() const { return mpPrimary ? mpPrimary->GetVolume() : 1024; }

void cGZSndSys::SetMasterVolume(int32_t volume) {
    if (mpPrimary) mpPrimary->SetVolume(volume);
}

bool cGZSndSys::SetPrimaryFormat(uint16_t bits, uint32_t rate, uint16_t channels) {
    // Make takes channels, rate, bits, the reverse of this method's order. Before Init the format
    // is only stored, and Init then builds the primary with it.
    mPrimaryFormat = platform::PcmFormat::Make(channels, rate, bits);
    if (!mbInitialised) return true;
    if (!mpPrimary->CreatePrimary(mPrimaryFormat)) return false;
    if (mpSink && mpSink->IsOpen()) {
        // The device is reopened in the new format.
        if (!mpSink->Open(mOutput.deviceName)) return false;
        mPrimaryFormat = mpMixer->GetOutputFormat();
    }
    return true;
}

// --- registry --------------------------------------------------------------

bool cGZSndSys::RegisterSound(cIGZSnd* sound) {
    // Adds no reference: unregistering with release gives up one the sound already had. A taken id
    // is refused and the first sound stays.
    if (!sound) return false;
    cRZLock lock(mRegistryLock);
    return mRegistry.emplace(sound->GetId(), sound).second;
}

bool cGZSndSys::UnregisterSound(cIGZSnd* sound, bool release) {
    cIGZSnd* found = nullptr;
    {
        cRZLock lock(mRegistryLock);
        // Searched by pointer, not by id, so another sound registered under the same id is never
        // removed by mistake.
        for (auto it = mRegistry.begin(); it != mRegistry.end(); ++it) {
            if (it->second != sound) continue;
            found = it->second;
            mRegistry.erase(it);
            break;
        }
    }
    // Released after the lock is gone, since the last release may run a destructor that calls back
    // into the registry.
    if (found && release) found->Release();
    return found != nullptr;
}

bool cGZSndSys::UnregisterSoundId(uint32_t id, bool release) {
    cIGZSnd* found = nullptr;
    {
        cRZLock lock(mRegistryLock);
        auto it = mRegistry.find(id);
        if (it == mRegistry.end()) return false;
        found = it->second;
        mRegistry.erase(it);
    }
    if (release) found->Release();
    return true;
}

void cGZSndSys::UnregisterAll(bool release) {
    std::map<uint32_t, cIGZSnd*> doomed;
    {
        cRZLock lock(mRegistryLock);
        // The swap empties the registry under the lock, so a sound that calls back during its
        // release no longer finds itself registered.
        doomed.swap(mRegistry);
    }
    // Released outside the lock: a sound's destructor may call back in.
    if (release)
        for (auto& [id, sound] : doomed) sound->Release();
}

bool cGZSndSys::IsRegistered(cIGZSnd* sound) {
    cRZLock lock(mRegistryLock);
    return std::any_of(mRegistry.begin(), mRegistry.end(), [sound](const auto& e) { return e.second == sound; });
}

bool cGZSndSys::IsRegisteredId(uint32_t id) {
    cRZLock lock(mRegistryLock);
    return mRegistry.count(id) > 0;
}

// The pointer is borrowed: no reference is added for the caller.
cIGZSnd* cGZSndSys::FindSound(uint32_t id) {
    cRZLock lock(mRegistryLock);
    auto it = mRegistry.find(id);
    return it == mRegistry.end() ? nullptr : it->second;
}

size_t cGZSndSys::GetSoundCount() {
    cRZLock lock(mRegistryLock);
    return mRegistry.size();
}

// --- maintenance -----------------------------------------------------------

void cGZSndSys::SetMaintenanceInterval(int32_t ms) {
    // Anything below 5000 ms becomes 5000, negative values too, so only StopMaintenance turns the
    // passes off.
    mMaintenanceInterval = std::max(ms, kMinMaintenanceMs);
    mMaintenanceTimer.Restart();
}

void cGZSndSys::StopMaintenance() {
    mMaintenanceInterval = -1;
    mMaintenanceTimer.Stop();
}

void cGZSndSys::RunMaintenance() {
    mMaintenanceTimer.Restart();
    cRZLock lock(mRegistryLock);
    if (mRegistry.empty()) return;
    // The cursor is an id, not an iterator, so it survives changes to the map between passes. If
    // that sound has left, the pass starts again at the lowest id.
    auto it = mbCursorSet ? mRegistry.find(mMaintenanceCursor) : mRegistry.end();
    if (it == mRegistry.end()) it = mRegistry.begin();
    // At most ten sounds per pass, and none twice. With 25 registered, passes visit the 1st to
    // 10th, the 11th to 20th, then the 21st to 25th and the 1st to 5th.
    const size_t visits = std::min(kMaintenanceVisits, mRegistry.size());
    for (size_t i = 0; i < visits; ++i) {
        cIGZSnd* sound = it->second;
        if (++it == mRegistry.end()) it = mRegistry.begin();
        // A playing sound keeps its data, and so does any with priority 8 or higher.
        if (!sound->IsPlaying() && sound->GetPriority() < 8) sound->Unload();
    }
    mMaintenanceCursor = it->first;
    mbCursorSet = true;
}

// --- sounds ----------------------------------------------------------------

cIGZSnd* cGZSndSys::CreateSound(const char* file, int32_t loadType) {
    cIGZSnd* sound = CreateSound();
    // The result is not passed on: the caller gets a sound whether or not the file opened.
    sound->SetFileName(file, loadType);
    return sound;
}

cIGZSnd* cGZSndSys::CreateSound() {
    auto* sound = new cGZSnd;
    sound->Init();
    sound->AddRef();
    return sound;
}

bool cGZSndSys::PlaySoundById(uint32_t id, int32_t volume, bool loop) {
    cIGZSnd* sound = FindSound(id);
    return sound && sound->Play(volume, loop, 1);
}

cIGZSnd* cGZSndSys::CreateMediaSound(const char* file, int32_t loadType) {
    cIGZSnd* sound = CreateMediaSound();
    sound->SetFileName(file, loadType);
    return sound;
}

cIGZSnd* cGZSndSys::CreateMediaSound() {
    auto* sound = new cGZSndDShow;
    sound->Init();
    sound->AddRef();
    return sound;
}

cIGZSnd3D* cGZSndSys::Create3DSound(const char* file, int32_t loadType, bool headRelative) {
    // The mixer has no 3D voices: every positional sound is a panning 2D
    // voice with emulated distance, whether 3D hardware is allowed or not.
    auto* sound = new cGZSnd3D(headRelative);
    sound->AsSound()->SetFileName(file, loadType);
    sound->AsSound()->Init();
    sound->AsSound()->AddRef();
    return sound->As3D();
}

cIGZSnd3D* cGZSndSys::Create3DSound() {
    auto* sound = new cGZSnd3D;
    sound->AsSound()->Init();
    sound->AsSound()->AddRef();
    return sound->As3D();
}

cGZSnd3DListener* cGZSndSys::GetListener() {
    // Made on first use. The service holds one reference, which ReleaseListener gives back.
    if (!mpListener) {
        mpListener = new cGZSnd3DListener(this);
        mpListener->AddRef();
        mpListener->Init();
        cGZSnd3DListener::SetCurrent(mpListener);
    }
    return mpListener;
}

bool cGZSndSys::AdoptListener(cGZSnd3DListener* listener) {
    if (mpListener || !listener) return false;
    listener->AddRef();
    return true;
}

bool cGZSndSys::ReleaseListener() {
    if (!mpListener) return false;
    cGZSnd3DListener* listener = mpListener;
    // Cleared before the listener shuts down, so GetListenerIfAny already answers null by then.
    // The global current listener is cleared only if it is this one.
    mpListener = nullptr;
    if (cGZSnd3DListener::Current() == listener) cGZSnd3DListener::SetCurrent(nullptr);
    listener->Shutdown();
    listener->Release();
    return true;
}

bool cGZSndSys::SetReverbEnvironment(int32_t environment) {
    // Without a controller the call succeeds but stores nothing.
    if (!mpReverb) return true;
    if (!mpReverb->SetEnvironment(environment)) return false;
    // Keeps the number as given, while the controller wraps it to 27 rows: 28 selects row 1 but
    // reads back as 28.
    mReverbEnvironment = environment;
    return true;
}

void cGZSndSys::StopFirstMediaSound() { cGZSndDShow::StopFirstPlaying(); }

void cGZSndSys::ReleaseObject(cIGZSnd* sound) {
    if (sound) sound->Release();
}

// --- devices ---------------------------------------------------------------

bool cGZSndSys::GetDeviceName(size_t index, std::string& description, std::string& module) const {
    // Emptied first, so a bad index leaves no old text in the caller's strings.
    description.clear();
    module.clear();
    if (index >= mDevices.size()) return false;
    description = mDevices[index].description;
    module = mDevices[index].module;
    return true;
}

size_t cGZSndSys::DefaultDeviceIndex(const std::vector<Device>& devices) {
    // With two devices, a first name beginning with "primary" in any case selects index 1,
    // otherwise index 0. With more, the first device without a GUID wins: flags true, false, true
    // give 1. All else gives 0.
    if (devices.size() == 2) {
        const std::string& first = devices[0].description;
        bool primary = first.size() >= 7;
        for (size_t i = 0; primary && i < 7; ++i)
            primary = std::tolower(static_cast<unsigned char>(first[i])) ==
                      static_cast<unsigned char>("primary"[i]);
        return primary ? 1 : 0;
    }
    if (devices.size() > 2)
        for (size_t i = 0; i < devices.size(); ++i)
            if (!devices[i].hasGuid) return i;
    return 0;
}

bool cGZSndSys::GetDefaultDeviceName(std::string& description, std::string& module) const {
    // An empty list yields index 0, which GetDeviceName refuses, so the answer is false.
    return GetDeviceName(DefaultDeviceIndex(mDevices), description, module);
}
