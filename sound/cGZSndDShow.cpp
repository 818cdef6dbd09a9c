/*
 * Plays a media file that is read whole into memory and handed to a platform player. Open has to
 * succeed before Play, which puts the sound in a shared list and starts the player. Player reports
 * arrive on another thread, wait in mPendingEvent and are dealt with by a timer on the callback
 * thread: they go to the event poster if one is set, otherwise the sound is stopped. When Run,
 * Pause or a volume change fails, the sound closes itself and the caller gets false.
 */
#include "sound/cGZSndDShow.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <vector>

#include "framework/CTGFileManager.h"
#include "framework/cRZCallbackTimer.h"
#include "framework/cRZCriticalSection.h"
#include "framework/cRZLock.h"
#include "platform/AudioMixer.h"
#include "platform/MediaPlayer.h"
#include "sound/cGZSndSys.h"

namespace {

// The media sounds playing, in the order they started, and their lock.
cRZCriticalSection& MediaListLock() {
    // Created on the first call, so the order in which source files set up their globals does not
    // matter.
    static cRZCriticalSection lock;
    return lock;
}
std::list<cGZSndDShow*>& MediaList() {
    static std::list<cGZSndDShow*> list;
    return list;
}

// The file's bytes through the file manager (names are found whatever their
// letter case and separators).
bool ReadMediaBytes(const char* name, std::vector<uint8_t>& out) {
    CTGFile* file = CTGFileManager::Global().Open(name, false);
    if (!file) return false;
    const int32_t size = file->GetSize();
    bool ok = size >= 0;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        // An empty file counts as read without a Read call; a negative size or a short read fails.
        // The file is closed in each case.
        ok = size == 0 || file->Read(out.data(), size) == size;
    }
    CTGFileManager::Global().Close(file);
    return ok;
}

}  // namespace

namespace {

// A posted message carries just the source, which is the sound's address as a number. The event
// itself waits in pending until TakeEvent fetches it.
struct PostedEvents {
    cRZCriticalSection lock;
    cGZSndDShow::EventPoster poster;
    std::list<std::pair<intptr_t, cGZSndDShow::Event>> pending;
};

PostedEvents& Posted() {
    static PostedEvents posted;
    return posted;
}

}  // namespace

cGZSndDShow::cGZSndDShow() = default;

cGZSndDShow::~cGZSndDShow() {
    Close();
    // Comes after Close, which stops the timer that could queue more. Events left behind would
    // pass to a later sound at the same address.
    ReleaseEventSource(reinterpret_cast<intptr_t>(this));
    if (mpEventTimer) {
        mpEventTimer->Stop();
        mpEventTimer->Release();
    }
}

bool cGZSndDShow::Init() {
    cGZSnd::Init();
    return true;
}

bool cGZSndDShow::Open(const char* name, int32_t loadType) {
    Close();
    const size_t length = name ? std::strlen(name) : 0;
    cGZSnd::SetFile(name, static_cast<uint32_t>(length), loadType);
    cGZSndSys* sys = cGZSndSys::Current();
    if (!sys || !sys->IsInitialised() || length == 0 || length > kMaxNameLength) return Close();
    std::vector<uint8_t> bytes;
    if (!ReadMediaBytes(name, bytes)) return Close();
    auto player = std::make_unique<platform::MediaPlayer>(sys->Mixer(), sys->StreamTimers());
    std::string error;
    if (!player->OpenMemory(std::move(bytes), error)) return Close();
    // Made once and kept through later opens; the destructor releases it.
    if (!mpEventTimer) {
        mpEventTimer = new cRZCallbackTimer(&sys->CallbackThread());
        mpEventTimer->SetCallback(&EventThunk, this);
    }
    player->SetEventHandler([this](platform::MediaEvent event) { OnPlayerEvent(static_cast<int32_t>(event)); });
    mpPlayer = std::move(player);
    mLastEvent = 0;
    // Must come before SetVolume and SetPan, which refuse while this is false. They bring the
    // stored levels to the new player.
    mbReady = true;
    SetVolume(mVolume);
    SetPan(mPan);
    return true;
}

bool cGZSndDShow::Close() {
    Stop();
    if (mbReady) {
        cRZLock lock(Posted().lock);
        if (Posted().poster) Posted().poster(kReleaseMessage, reinterpret_cast<intptr_t>(this));
    }
    mbReady = false;
    // The player first: its refills (which may arm the report timer) end
    // with it.
    mpPlayer.reset();
    if (mpEventTimer) mpEventTimer->Stop();
    // The result is false in every case, so that a failing step can close and report in one
    // return.
    return false;
}

bool cGZSndDShow::ReleaseEvents() {
    // The player is not stopped, but its end is no longer reported until the next Open sets a
    // handler.
    if (mpPlayer) mpPlayer->SetEventHandler(nullptr);
    if (mpEventTimer) mpEventTimer->Stop();
    return true;
}

// --- the playing list ------------------------------------------------------

bool cGZSndDShow::Play(int32_t, bool, int32_t) {
    if (!mbReady) return false;
    {
        cRZLock lock(MediaListLock());
        auto& list = MediaList();
        // Listed once however often Play is called, and before Run, so that an early end report
        // finds the sound in the list.
        if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    }
    mLastEvent = 0;
    if (!mpPlayer->Run()) return Close();
    return true;
}

bool cGZSndDShow::IsPlaying() {
    if (!mbReady) return false;
    return mpPlayer->GetState() != platform::MediaState::Stopped;
}

bool cGZSndDShow::Stop() {
    {
        cRZLock lock(MediaListLock());
        MediaList().remove(this);
    }
    if (!mbReady) return false;
    if (!mpPlayer->Stop()) return Close();
    return true;
}

bool cGZSndDShow::Pause() {
    if (!mbReady) return false;
    if (!mpPlayer->Pause()) return Close();
    return true;
}

bool cGZSndDShow::Resume() {
    if (!mbReady) return false;
    if (!mpPlayer->Run()) return Close();
    return true;
}

bool cGZSndDShow::SetPosition(uint32_t bytes) {
    // Only a return to the start is offered, and stopping the player serves for it.
    if (!mbReady || bytes != 0) return false;
    if (mpPlayer->GetState() == platform::MediaState::Stopped) return true;
    return mpPlayer->Stop();
}

uint32_t cGZSndDShow::GetFrequency() const { return mbReady ? mpPlayer->Format().samplesPerSec : 0; }

int32_t cGZSndDShow::GetRemainingTime() {
    // The whole length in milliseconds, however much has been played, cut to what int32_t holds.
    return mbReady ? static_cast<int32_t>(std::min<uint64_t>(mpPlayer->LengthMs(), INT32_MAX)) : 0;
}

bool cGZSndDShow::StopFirstPlaying() {
    // Stop takes this lock again, so its owner thread must be able to re-enter it. The destructor
    // also passes through Stop, so the sound cannot go while the lock is held.
    cRZLock lock(MediaListLock());
    if (MediaList().empty()) return false;
    return MediaList().front()->Stop();
}

bool cGZSndDShow::StopIfPlaying(cGZSndDShow* sound) {
    cRZLock lock(MediaListLock());
    auto& list = MediaList();
    // The pointer is only compared until it is found, so a sound already taken off the list gives
    // false without being touched.
    if (std::find(list.begin(), list.end(), sound) == list.end()) return false;
    return sound->Stop();
}

size_t cGZSndDShow::PlayingCount() {
    cRZLock lock(MediaListLock());
    return MediaList().size();
}

bool cGZSndDShow::IsInPlayingList(const cGZSndDShow* sound) {
    cRZLock lock(MediaListLock());
    const auto& list = MediaList();
    return std::find(list.begin(), list.end(), sound) != list.end();
}

// --- volume and pan --------------------------------------------------------

bool cGZSndDShow::SetVolume(int32_t volume) {
    if (!mbReady) return false;
    mVolume = volume;
    const cGZSndSys* sys = cGZSndSys::Current();
    const int32_t master = sys ? sys->GetMasterVolume() : 1024;
    const int32_t m = volume * master / 1024;
    // A combined volume of 1024 gives 0 and 512 gives -2000. At 0 or less the silence level is
    // used, since the formula itself would stop at -4000.
    const int32_t level = m > 0 ? std::min(m * 4000 / 1024 - 4000, 0) : platform::kAudioSilence;
    if (!mpPlayer->SetVolume(level)) return Close();
    return true;
}

bool cGZSndDShow::SetPan(int32_t pan) {
    if (!mbReady) return false;
    mPan = std::clamp(pan, 0, 1024);
    // Maps 0..1024 to -10000..10000: 256 gives -5000 and 512 gives 0, the centre.
    if (!mpPlayer->SetBalance(mPan * 20000 / 1024 - 10000)) return Close();
    return true;
}

// There is no ramp: whatever levels and length are asked for, the sound stops at once.
bool cGZSndDShow::Fade(int32_t, int32_t, uint32_t, bool, bool) {
    if (!mbReady) return false;
    Stop();
    return true;
}

// --- reports ---------------------------------------------------------------

void cGZSndDShow::OnPlayerEvent(int32_t code) {
    // On the refill timer's thread: handed on to the callback thread, which
    // is where sounds are stopped.
    mPendingEvent = code;
    // There is one slot for a waiting code, so a report that comes before the tick replaces the
    // earlier one.
    if (mpEventTimer) mpEventTimer->StartOnce(1);
}

void cGZSndDShow::EventThunk(void* self) { static_cast<cGZSndDShow*>(self)->EventArrived(); }


void cGZSndDShow::SetEventPoster(EventPoster poster) {
    cRZLock lock(Posted().lock);
    Posted().poster = std::move(poster);
    // Without a poster the queue is dropped, and later reports stop their sound directly.
    if (!Posted().poster) Posted().pending.clear();
}

// Hands out the oldest event of this source and removes it, so each call yields one event.
bool cGZSndDShow::TakeEvent(intptr_t source, Event& out) {
    cRZLock lock(Posted().lock);
    auto& pending = Posted().pending;
    for (auto it = pending.begin(); it != pending.end(); ++it)
        if (it->first == source) {
            out = it->second;
            pending.erase(it);
            return true;
        }
    return false;
}

void cGZSndDShow::ReleaseEventSource(intptr_t source) {
    cRZLock lock(Posted().lock);
    Posted().pending.remove_if([source](const auto& entry) { return entry.first == source; });
}

void cGZSndDShow::EventArrived() {
    // Reads and clears in one step, so a code stored just afterwards waits for the next tick
    // instead of being wiped.
    const int32_t code = mPendingEvent.exchange(0);
    if (code == 0) return;
    mLastEvent = code;
    {
        // This lock ends with the block, before StopIfPlaying takes the list lock.
        // StopFirstPlaying can reach Close, and so this lock, while holding the list lock; nesting
        // them the other way round here could deadlock.
        cRZLock lock(Posted().lock);
        if (Posted().poster) {
            const intptr_t source = reinterpret_cast<intptr_t>(this);
            // Queued before the poster is called, so that the receiver finds the event. The sound
            // is not stopped on this path.
            Posted().pending.push_back({source, Event{code, 0, 0}});
            Posted().poster(kEventMessage, source);
            return;
        }
    }
    // The sound that finished, not whichever started first.
    StopIfPlaying(this);
}
