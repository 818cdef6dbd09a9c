/*
 * Plays one sound file through mixer voices, either read whole into a voice or streamed through a
 * ring that a periodic timer refills. SetFile chooses between the two and marks a reload; the
 * reading itself waits for Load or Play. Voice 0 holds the data and the other slots hold
 * duplicates for overlapping plays. Completion, fade and refill callbacks pass through one guard
 * that checks the sound is still listed as alive and takes a reference before touching it. Without
 * a running service most operations do nothing and report success.
 */
#include "sound/cGZSnd.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

#include "framework/CTGFileManager.h"
#include "framework/cGZFrameWork.h"
#include "framework/cRZCallbackTimer.h"
#include "framework/cRZLock.h"
#include "framework/cRZThread.h"
#include "framework/cRZTimer.h"
#include "platform/AudioMixer.h"
#include "platform/Clock.h"
#include "platform/PeriodicTimer.h"
#include "sound/cGZSndSys.h"

namespace {

// Sounds alive, so that a timer callback never reaches a deleted one.
std::mutex& LiveLock() {
    // Function-local, so it is built on first use and is ready even for a sound constructed during
    // static initialisation.
    static std::mutex lock;
    return lock;
}
std::set<cGZSnd*>& LiveSet() {
    static std::set<cGZSnd*> live;
    return live;
}

// Starts at 1 because GetPlayState reads an id of 0 as state 5, not as a sound that can play.
std::atomic<uint32_t> gNextId{1};
// Shared by all sounds and looked at only in SetFile; a later change leaves sounds already named
// as they were.
std::atomic<uint32_t> gLargeFileThreshold{cGZSnd::kDefaultLargeFileThreshold};
// A callback of one kind skips while another of its kind still runs.
std::atomic<int> gCompletionBusy{0};
std::atomic<int> gFaderBusy{0};
std::atomic<int> gRefillBusy{0};

// The service when it is up; sound operations succeed silently otherwise.
cGZSndSys* LiveService() {
    cGZSndSys* sys = cGZSndSys::Current();
    return sys && sys->IsInitialised() ? sys : nullptr;
}

}  // namespace

// State of one streamed play. It outlives StopStreaming, which drops only the reader, so the ring
// and segment sizes can still be asked for until Unload.
struct cGZSnd::Stream {
    std::unique_ptr<cIGZSndReader> reader;
    uint32_t ring = 0;
    uint32_t segment = 0;
    // Start of the next segment to refill. It moves by whole segments and the ring is a multiple
    // of the segment, so it comes back to exactly 0.
    uint32_t writePos = 0;
    uint32_t lastCursor = 0;
    // Running total across ring wraps, compared with bytesDelivered to tell when the last real
    // data has been heard.
    uint64_t bytesPlayed = 0;
    uint64_t bytesDelivered = 0;  // data (not silence) put into the ring
    // Set once the end has been handled or the stream stopped, so that the end is not reported
    // twice.
    bool finished = true;
    // The reader has nothing more to give; from here refills write silence while the rest of the
    // ring plays out.
    bool endOfData = false;
    uint32_t timerId = 0;
    bool timerActive = false;
    bool bufferPlaying = false;
    // Whether the voice loops over the ring; false only when the whole sound fitted in the ring
    // with room to spare.
    bool playLooped = false;
    bool refillBusy = false;
};

cGZSnd::cGZSnd() {
    std::lock_guard lock(LiveLock());
    LiveSet().insert(this);
}

// Leaves the live set first, so no new timer callback can get in while the rest is torn down.
// Stopping a sound that still plays may call its completion callback from here.
cGZSnd::~cGZSnd() {
    {
        std::lock_guard lock(LiveLock());
        LiveSet().erase(this);
    }
    if (IsPlaying()) Stop();
    Unload();
    if (mpFaderTimer) {
        mpFaderTimer->Stop();
        mpFaderTimer->Release();
    }
    if (mpCompletionTimer) {
        mpCompletionTimer->Stop();
        mpCompletionTimer->Release();
    }
}

size_t cGZSnd::LiveCount() {
    std::lock_guard lock(LiveLock());
    return LiveSet().size();
}

uint32_t cGZSnd::AddRef() { return ++mRefCount; }

// Takes a reference only while the count is above 0. A sound whose last reference has gone may
// still be in the live set for a moment, and a plain increment would hand out an object about to
// be deleted. A failed exchange reloads count, so the loop tests the fresh value.
bool cGZSnd::AddRefIfAlive() {
    uint32_t count = mRefCount.load();
    while (count != 0)
        if (mRefCount.compare_exchange_weak(count, count + 1)) return true;
    return false;
}

// A sound that holds no reference at all is deleted by its first Release, which keeps the count
// from wrapping below 0.
uint32_t cGZSnd::Release() {
    if (mRefCount == 0) {
        delete this;
        return 0;
    }
    const uint32_t count = --mRefCount;
    if (count == 0) delete this;
    return count;
}

bool cGZSnd::Init() {
    // Ids come from a counter: an address cut to 32 bits could repeat.
    SetId(gNextId++);
    return true;
}

bool cGZSnd::Shutdown() { return Unload(); }

bool cGZSnd::SetFile(const char* name, uint32_t length, int32_t loadType) {
    cRZLock lock(mLock);
    // The length is capped by the terminator: "abc" with length 10 gives 3 characters. A null name
    // gives an empty one.
    mFileName.assign(name ? name : "", name ? std::min<size_t>(length, std::strlen(name)) : 0);
    mbLoop = false;
    mLoadType = loadType;
    // Old voices stay until the next Load or Play, which unloads them when it sees this flag.
    mbReloadNeeded = true;
    // Type 1 always streams, type 2 streams from the size threshold up, other types load whole.
    // IsLarge opens mFileName, so the name has to be set before this line.
    mbStreamed = loadType == 1 || (loadType == 2 && IsLarge());
    return true;
}

bool cGZSnd::SetFileName(const char* name, int32_t loadType) {
    return SetFile(name, name ? static_cast<uint32_t>(std::strlen(name)) : 0, loadType);
}

bool cGZSnd::IsLarge() {
    CTGFile* file = CTGFileManager::Global().Open(mFileName.c_str(), false);
    // A file that cannot be opened counts as small; the failure shows up later, in LoadStatic.
    if (!file) return false;
    const uint32_t size = static_cast<uint32_t>(file->GetSize());
    CTGFileManager::Global().Close(file);
    return size >= gLargeFileThreshold;
}

uint32_t cGZSnd::GetLargeFileThreshold() const { return gLargeFileThreshold; }
void cGZSnd::SetLargeFileThreshold(uint32_t bytes) { gLargeFileThreshold = bytes; }

// Scales the ring to between 6 and 36 segments; takes effect when the next stream is opened.
void cGZSnd::SetRingFactor(int32_t factor) { mRingFactor = std::clamp(factor, 1, 6); }

// 1 means loaded in both ways of playing; when it is not loaded, a streamed sound gives 3 and a
// whole one 0.
int32_t cGZSnd::GetLoadState() const {
    if (mbStreamed) return mpStream ? 1 : 3;
    return HasBuffer() ? 1 : 0;
}

int32_t cGZSnd::GetPlayState() { return mId == 0 ? 5 : (IsPlaying() ? 1 : 0); }

int32_t cGZSnd::GetBufferCount() const {
    int32_t count = 0;
    for (auto* buffer : mBuffers) count += buffer != nullptr;
    return count;
}

uint32_t cGZSnd::GetRingSize() const { return mpStream ? mpStream->ring : 0; }
uint32_t cGZSnd::GetSegmentSize() const { return mpStream ? mpStream->segment : 0; }

// --- buffers ---------------------------------------------------------------

bool cGZSnd::CreateBuffer(uint32_t bytes) {
    cGZSndSys* sys = LiveService();
    if (!sys) return false;
    // The old voices go first, so a failed creation leaves the sound with none and HasBuffer
    // cannot report stale data.
    ReleaseBuffers();
    mBuffers[0] = sys->Mixer().CreateVoice(mFormat, bytes);
    mBufferSize = mBuffers[0] ? bytes : 0;
    return mBuffers[0] != nullptr;
}

// Also clears mpLastPlaying, which would otherwise point at a released voice. Callers such as
// LoadStatic already hold mLock, so the lock has to allow the same thread to enter again.
void cGZSnd::ReleaseBuffers() {
    cRZLock lock(mLock);
    cGZSndSys* sys = cGZSndSys::Current();
    for (auto*& buffer : mBuffers) {
        if (buffer && sys) sys->Mixer().ReleaseVoice(buffer);
        buffer = nullptr;
    }
    mpLastPlaying = nullptr;
    mBufferSize = 0;
}

bool cGZSnd::CreatePrimary(const platform::PcmFormat& format) {
    // From here on SetVolume only stores its value and leaves the voices alone.
    mbPrimary = true;
    mFormat = format;
    cGZSndSys* sys = cGZSndSys::Current();
    return sys && sys->Mixer().SetOutputFormat(format);
}

void cGZSnd::FillSilence(uint8_t* dest, uint32_t bytes) const {
    // 8-bit PCM is unsigned with its midpoint at 0x80; wider samples are signed and rest at 0.
    std::memset(dest, mFormat.bitsPerSample == 8 ? 0x80 : 0, bytes);
}

bool cGZSnd::Load() {
    // A file named since the last load is loaded now, so that Play does not
    // load it again (and lose what was set on the loaded voices).
    if (mbReloadNeeded) {
        mbReloadNeeded = false;
        Unload();
    }
    if (!mbStreamed) return HasBuffer() ? true : LoadStatic();
    return mbPrefilled ? true : StreamPrefill(true);
}

// Reads the whole file into voice 0 and filters it once, in place. The format has to be taken from
// the reader first, since the filter, the voice and FillSilence depend on it.
bool cGZSnd::LoadStatic() {
    std::unique_ptr<cIGZSndReader> reader(MakeSndReader(mFileName.c_str()));
    if (!reader || !reader->Open(mFileName.c_str())) return false;
    cRZLock lock(mLock);
    mFormat = reader->GetFormat();
    mFilter.SetFormat(mFormat.channels, mFormat.bitsPerSample);
    const uint32_t size = reader->GetDataSize();
    if (!CreateBuffer(size)) return false;
    void* region;
    uint32_t regionBytes;
    if (!mBuffers[0]->Lock(0, size, &region, &regionBytes, nullptr, nullptr)) {
        // Without this the unfilled voice would pass for a loaded sound at the next Load or Play.
        ReleaseBuffers();
        return false;
    }
    auto* bytes = static_cast<uint8_t*>(region);
    const uint32_t got = reader->Read(bytes, size);
    // A file shorter than it claims leaves silence, not stale memory.
    if (got < size) FillSilence(bytes + got, size - got);
    mFilter.Apply(bytes, size);
    mBuffers[0]->Unlock(region, regionBytes, nullptr, 0);
    return true;
}

// Stops before taking the lock, because StopStreaming has to kill its timer with the lock free. A
// sound that was playing gets its completion callback through Stop.
bool cGZSnd::Unload() {
    StopCompletionTimer();
    if (IsPlaying()) Stop();
    if (mpStream) StopStreaming();
    cRZLock lock(mLock);
    mpStream.reset();
    mbPrefilled = false;
    ReleaseBuffers();
    return true;
}

// --- playing ---------------------------------------------------------------

bool cGZSnd::Play(int32_t volume, bool loop, int32_t mode) {
    mVolume = std::clamp(volume, 0, 1024);
    if (mbReloadNeeded) {
        mbReloadNeeded = false;
        Unload();
    }
    if (!LiveService()) return true;
    if (mbStreamed) return StartStreaming(loop, true);
    if (!HasBuffer() && !Load()) return false;
    if (mode == 0) mode = mDefaultPlayMode;
    // Stays set for later plays that pass false, until SetFile clears it.
    if (loop) mbLoop = true;
    platform::AudioVoice* voice = mBuffers[0];
    if (IsPlaying()) {
        if (mode == 1) {
            // IsPlaying has just set mpLastPlaying, so it is not null here.
            mpLastPlaying->SetPosition(0);
            SetVolume(mVolume);
            // A timer already running is left alone: when it fires, CompletionTick finds the sound
            // still playing and arms it again.
            if (mpCompletion && !(mpCompletionTimer && mpCompletionTimer->IsRunning())) ArmCompletion();
            return true;
        }
        if (mode == 2) return true;
        if (mode == 3 && !GetIdleCopy(voice)) return false;
    }
    // Set before the start and after GetIdleCopy, which gives a new copy its pan and frequency but
    // no volume.
    SetVolume(mVolume);
    if (!voice->Play(mbLoop)) return false;
    if (mpCompletion && !(mpCompletionTimer && mpCompletionTimer->IsRunning())) ArmCompletion();
    return true;
}

// Takes the first idle slot, or fills the first empty one with a duplicate of voice 0, so copies
// are made only as overlap demands. Voice 0 must exist. When all slots are busy it returns false,
// and so does Play.
bool cGZSnd::GetIdleCopy(platform::AudioVoice*& out) {
    cGZSndSys* sys = LiveService();
    if (!sys) return false;
    cRZLock lock(mLock);
    for (auto*& slot : mBuffers) {
        if (slot) {
            if (slot->GetStatus() == 0) {
                out = slot;
                return true;
            }
            continue;
        }
        slot = sys->Mixer().Duplicate(mBuffers[0]);
        if (!slot) return false;
        slot->SetPan(mBuffers[0]->GetPan());
        slot->SetFrequency(mBuffers[0]->GetFrequency());
        out = slot;
        return true;
    }
    return false;
}

// Not a plain query: it leaves the first playing slot in mpLastPlaying, which Play and
// GetRemainingTime use straight afterwards.
bool cGZSnd::IsPlaying() {
    for (auto* buffer : mBuffers) {
        if (buffer && (buffer->GetStatus() & (platform::kAudioPlaying | platform::kAudioLooping))) {
            mpLastPlaying = buffer;
            return true;
        }
    }
    return false;
}

bool cGZSnd::Stop() {
    if (!LiveService()) return true;
    if (mbStreamed) {
        // Read before StopStreaming clears it. StopStreaming itself never reports completion; its
        // callers do.
        const bool wasPlaying = mpStream && mpStream->bufferPlaying;
        StopStreaming();
        if (wasPlaying) CallCompletion();
        return true;
    }
    int stopped = 0;
    for (auto* buffer : mBuffers) {
        if (buffer && buffer->GetStatus() != 0) {
            buffer->Stop();
            ++stopped;
        }
    }
    // Stopped before the callbacks below, so the timer does not report the same end again. Each
    // stopped voice counts as one completion, whereas StopAll reports a single one for all of
    // them.
    StopCompletionTimer();
    for (int i = 0; i < stopped; ++i) CallCompletion();
    return true;
}

bool cGZSnd::Pause() { return Stop(); }

bool cGZSnd::StopAll() {
    if (!LiveService()) return true;
    if (mbStreamed) return StopStreaming();
    bool any = false;
    for (auto* buffer : mBuffers) {
        if (!buffer) continue;
        any |= buffer->GetStatus() != 0;
        buffer->Stop();
    }
    StopCompletionTimer();
    if (any) CallCompletion();
    return true;
}

// --- volume, pan, frequency ------------------------------------------------

int32_t cGZSnd::DeviceVolume(int32_t volume) const {
    const cGZSndSys* sys = cGZSndSys::Current();
    const int32_t master = sys ? sys->GetMasterVolume() : 1024;
    const int32_t m = volume * master / 1024;
    return m > 0 ? m * 4000 / 1024 - 4000 : platform::kAudioSilence;
}

bool cGZSnd::SetVolume(int32_t volume) {
    mVolume = std::clamp(volume, 0, 1024);
    if (mbPrimary || !LiveService() || !HasBuffer()) return true;
    // The attenuation lowers only what the voices get; mVolume keeps the value asked for. With
    // 700, an attenuation of 200 and a full master, the level is that of 500: 1953 - 4000 = -2047.
    const int32_t level = DeviceVolume(std::clamp(mVolume - VolumeAttenuation(), 0, 1024));
    bool ok = true;
    for (auto* buffer : mBuffers)
        if (buffer) ok &= buffer->SetVolume(level);
    return ok;
}

int32_t cGZSnd::GetPan() const {
    if (!HasBuffer()) return 512;
    return (mBuffers[0]->GetPan() + 10000) * 1024 / 20000;
}

// Maps 0..1024 onto -10000..10000: 512 gives 0 and 256 gives -5000. The value lives only in the
// voices, so a pan set before loading is not kept. Division truncates, so GetPan can read slightly
// low: 1 is sent as -9981 and comes back as 0.
bool cGZSnd::SetPan(int32_t pan) {
    if (!LiveService() || !HasBuffer()) return true;
    const int32_t level = std::clamp(pan, 0, 1024) * 20000 / 1024 - 10000;
    bool ok = true;
    for (auto* buffer : mBuffers)
        if (buffer) ok &= buffer->SetPan(level);
    return ok;
}

uint32_t cGZSnd::GetFrequency() const { return HasBuffer() ? mBuffers[0]->GetFrequency() : mFormat.samplesPerSec; }

bool cGZSnd::SetFrequency(uint32_t hz) {
    if (!LiveService() || !HasBuffer()) return true;
    const uint32_t clamped = std::clamp(hz, platform::kAudioMinFrequency, platform::kAudioMaxFrequency);
    bool ok = true;
    for (auto* buffer : mBuffers)
        if (buffer) ok &= buffer->SetFrequency(clamped);
    return ok;
}

uint32_t cGZSnd::GetPosition() const { return HasBuffer() ? mBuffers[0]->GetPosition() : 0; }

bool cGZSnd::SetPosition(uint32_t bytes) {
    if (!LiveService() || !HasBuffer()) return true;
    return mBuffers[0]->SetPosition(bytes);
}

// --- completion ------------------------------------------------------------

void cGZSnd::SetCompletionCallback(CompletionCallback callback, uint32_t userData) {
    mpCompletion = callback;
    mCompletionData = userData;
}

void cGZSnd::ClearCompletionCallback() {
    mpCompletion = nullptr;
    StopCompletionTimer();
}

void cGZSnd::CallCompletion() {
    // Copied first, so the pointer tested is the one called even if the callback is cleared in
    // between.
    if (CompletionCallback callback = mpCompletion) callback(mCompletionData);
}

void cGZSnd::StopCompletionTimer() {
    if (mpCompletionTimer) mpCompletionTimer->Stop();
}

// Milliseconds until the voice ends: the whole length when idle, -1 when looping, 0 without a
// format. For 176400 bytes at 88200 a second, a cursor at 44100 leaves 132300 bytes, or 1500 ms.
// The product is 64-bit because 32 bits would overflow beyond about 4.2 MB.
int32_t cGZSnd::GetRemainingTime() {
    const uint32_t perSecond = mFormat.avgBytesPerSec;
    if (perSecond == 0) return 0;
    if (!IsPlaying()) return static_cast<int32_t>(uint64_t{mBufferSize} * 1000 / perSecond);
    if (mbLoop) return -1;
    const uint32_t cursor = mpLastPlaying->GetPosition();
    const uint32_t left = cursor < mBufferSize ? mBufferSize - cursor : 0;
    return static_cast<int32_t>(uint64_t{left} * 1000 / perSecond);
}

// The end is estimated from the play position, as no signal from the voice is used. CompletionTick
// checks the estimate and arms again if something still plays, so overlapping voices end in one
// callback after the last falls silent.
void cGZSnd::ArmCompletion() {
    cGZSndSys* sys = LiveService();
    if (!sys) return;
    if (!mpCompletionTimer) {
        mpCompletionTimer = new cRZCallbackTimer(&sys->CallbackThread());
        mpCompletionTimer->SetCallback(&CompletionThunk, this);
        mpCompletionTimer->SetAuxValue(10);
    }
    const int32_t remaining = GetRemainingTime();
    if (remaining < 0) return;  // looping: never completes by itself
    mpCompletionTimer->StartOnce(static_cast<uint32_t>(std::max(remaining, 1)));
}

void cGZSnd::CompletionTick() {
    if (IsPlaying())
        ArmCompletion();
    else
        CallCompletion();
}

// --- fades -----------------------------------------------------------------

bool cGZSnd::Fade(int32_t from, int32_t to, uint32_t durationMs, bool async, bool stopAtEnd) {
    cGZSndSys* sys = LiveService();
    if (!sys) return true;
    // Truncates, so the steps alone can miss the target: 0 to 1024 gives 102 a step and 1020 after
    // ten. Both ways of fading therefore set the exact target at the end unless the sound is
    // stopped instead.
    const int32_t step = (to - from) / 10;
    const uint32_t tick = std::max<uint32_t>(durationMs / 10, 1);
    if (async) {
        if (mpFaderTimer) return false;
        mbFadeStopAtEnd = stopAtEnd;
        mFadeStep = step;
        mFadeTarget = to;
        mFadeTicks = 0;
        // A fade that stops the sound holds it alive until it ends.
        if (stopAtEnd) AddRef();
        mpFaderTimer = new cRZCallbackTimer(&sys->CallbackThread());
        mpFaderTimer->SetCallback(&FaderThunk, this);
        mpFaderTimer->SetAuxValue(100);
        // FaderTick counts on from mVolume, so the starting volume has to be in place before the
        // timer runs.
        SetVolume(from);
        mpFaderTimer->StartRepeating(tick);
        return true;
    }
    SetVolume(from);
    int32_t volume = from;
    cRZTimer watch;
    for (int i = 0; i < 10; ++i) {
        watch.Restart();
        while (watch.GetElapsed() < tick) platform::SleepMs(0);
        volume += step;
        SetVolume(i == 9 ? to : volume);
    }
    if (stopAtEnd) Stop();
    return true;
}

// Cuts a running fade short by jumping to its end. The Release may delete the sound, so nothing
// may touch it after that.
void cGZSnd::EndFade() {
    cRZCallbackTimer* timer = mpFaderTimer;
    if (!timer) return;
    mpFaderTimer = nullptr;
    timer->Stop();
    timer->Release();
    SetVolume(mFadeTarget);
    if (mbFadeStopAtEnd) {
        Stop();
        Release();  // the reference the fade took
    }
}

void cGZSnd::FaderTick() {
    const int32_t next = mVolume + mFadeStep;
    ++mFadeTicks;
    // Ten ticks make a fade, whatever its step (a step of 0 never reaches
    // the target by itself).
    const bool done = mFadeTicks >= 10 || (mFadeStep > 0 && next >= mFadeTarget) ||
                      (mFadeStep < 0 && mFadeTarget >= next);
    if (!done) {
        SetVolume(next);
        return;
    }
    cRZCallbackTimer* timer = mpFaderTimer;
    // Cleared before Stop, whose completion callback may start a new fade; Fade would refuse it
    // while this pointer is set.
    mpFaderTimer = nullptr;
    timer->Stop();
    timer->Release();
    if (mbFadeStopAtEnd) {
        Stop();
        Release();  // the reference the fade took
    } else {
        SetVolume(mFadeTarget);
    }
}

// --- streaming -------------------------------------------------------------

bool cGZSnd::OpenStream(bool stopIfPlaying) {
    cGZSndSys* sys = LiveService();
    if (!sys) return false;
    if (IsPlaying()) {
        if (!stopIfPlaying) return false;
        Stop();
    }
    std::unique_ptr<cIGZSndReader> reader(MakeSndReader(mFileName.c_str()));
    if (!reader || !reader->Open(mFileName.c_str())) return false;
    cRZLock lock(mLock);
    mFormat = reader->GetFormat();
    mFilter.SetFormat(mFormat.channels, mFormat.bitsPerSample);
    auto stream = std::make_unique<Stream>();
    // About a quarter of a second: 44100 Hz 16-bit stereo is 176400 bytes a second, so 22050 * 256
    // >> 7 = 44100 bytes. With a ring factor of 1 the ring is then 264600 bytes, or 1.5 seconds.
    stream->segment = (mFormat.avgBytesPerSec / 8 * 256) >> 7;
    const size_t length = mFileName.size();
    // Names ending in "xa", in either case, get a segment rounded up to a multiple of 4 bytes.
    if (length >= 2 && (mFileName[length - 2] | 0x20) == 'x' && (mFileName[length - 1] | 0x20) == 'a')
        stream->segment = (stream->segment + 3) & ~3u;
    // Whole frames only, so a refill never splits a sample.
    if (mFormat.blockAlign > 1) stream->segment -= stream->segment % mFormat.blockAlign;
    stream->ring = stream->segment * static_cast<uint32_t>(mRingFactor) * 6;
    stream->reader = std::move(reader);
    // A very low byte rate, or a frame larger than the segment, leaves a segment of 0, which could
    // never be refilled.
    if (stream->segment == 0 || !CreateBuffer(stream->ring)) return false;
    mpStream = std::move(stream);
    return true;
}

// Fills dest completely, with data first and silence for whatever the reader cannot supply. Short
// reads are retried, and only real data is added to bytesDelivered.
void cGZSnd::FillFromReader(uint8_t* dest, uint32_t bytes) {
    Stream& s = *mpStream;
    uint32_t done = 0;
    bool justRewound = false;
    while (done < bytes && !s.endOfData) {
        const uint32_t got = s.reader->Read(dest + done, bytes - done);
        done += got;
        s.bytesDelivered += got;
        if (done == bytes) break;
        if (got > 0 && s.reader->GetDataSize() > 0) {
            justRewound = false;
            continue;
        }
        // Exhausted: a looping sound wraps, unless its reader gives nothing
        // even from the start.
        if (mbLoop && !(justRewound && got == 0) && s.reader->Rewind()) {
            justRewound = true;
            continue;
        }
        s.endOfData = true;
    }
    if (done < bytes) FillSilence(dest + done, bytes - done);
}

// Fills the whole ring before playback, so the first refill is due only once the cursor has left
// the first segment. Pass open as false only when a stream is already open.
bool cGZSnd::StreamPrefill(bool open) {
    if (open && !OpenStream(true)) return false;
    if (!mpStream || !HasBuffer()) return false;
    cRZLock lock(mLock);
    Stream& s = *mpStream;
    mbReloadNeeded = false;
    s.endOfData = false;
    s.bytesDelivered = 0;
    s.playLooped = true;
    void* region;
    uint32_t regionBytes;
    if (!mBuffers[0]->Lock(0, s.ring, &region, &regionBytes, nullptr, nullptr)) return false;
    auto* bytes = static_cast<uint8_t*>(region);
    const uint32_t first = s.reader->Read(bytes, s.ring);
    if (first == 0) {
        mBuffers[0]->Unlock(region, regionBytes, nullptr, 0);
        // Refill ignores a stream without a reader, so a file that gave no data stays quiet.
        s.reader.reset();
        return false;
    }
    s.bytesDelivered = first;
    if (first < s.ring) {
        if (mbLoop) {
            FillFromReader(bytes + first, s.ring - first);
        } else {
            // Shorter than the ring: the ring plays once.
            s.endOfData = true;
            s.playLooped = false;
            // With a ring of 264600 bytes and a sound of 100000, the remaining 164600 bytes become
            // silence.
            FillSilence(bytes + first, s.ring - first);
        }
    }
    mFilter.Apply(bytes, s.ring);
    mBuffers[0]->Unlock(region, regionBytes, nullptr, 0);
    s.writePos = 0;
    s.lastCursor = 0;
    s.bytesPlayed = 0;
    s.finished = false;
    mbPrefilled = true;
    return true;
}

bool cGZSnd::StartStreaming(bool loop, bool open) {
    cGZSndSys* sys = LiveService();
    if (!sys) return true;
    if (loop) mbLoop = true;
    // Also clears mbPrefilled, so the next line reads the file from its start again.
    if (mDefaultPlayMode == 1 && IsPlaying()) StopStreaming();
    if (!mbPrefilled && !StreamPrefill(open)) return false;
    Stream& s = *mpStream;
    s.bufferPlaying = true;
    if (!mBuffers[0]->SetPosition(0)) {
        s.reader.reset();
        return false;
    }
    mBuffers[0]->SetVolume(DeviceVolume(std::clamp(mVolume - VolumeAttenuation(), 0, 1024)));
    mBuffers[0]->Play(s.playLooped);
    cGZSnd* self = this;
    // The timer holds a bare pointer and no reference; RefillThunk checks that the sound is alive
    // before using it. An id of 0 means that no timer was started.
    s.timerId = sys->StreamTimers().Start(kRefillPeriodMs, [self] { RefillThunk(self); });
    s.timerActive = s.timerId != 0;
    return true;
}

// Runs in two locked parts with the timer killed between them, so mpStream has to be tested again
// in the second. Keeps the voice and ring but drops the reader, and the next play opens the file
// afresh.
bool cGZSnd::StopStreaming() {
    mbPrefilled = false;
    uint32_t timerId = 0;
    {
        cRZLock lock(mLock);
        if (!mpStream) return true;
        if (mpStream->timerActive) {
            mpStream->timerActive = false;
            timerId = mpStream->timerId;
            mpStream->timerId = 0;
        }
    }
    // Not under the sound's lock: a refill under way may be waiting for it.
    if (timerId != 0)
        if (cGZSndSys* sys = cGZSndSys::Current()) sys->StreamTimers().Kill(timerId);
    cRZLock lock(mLock);
    if (!mpStream) return true;
    mpStream->finished = true;
    if (mpStream->bufferPlaying) {
        mpStream->bufferPlaying = false;
        if (mBuffers[0]) mBuffers[0]->Stop();
    }
    mpStream->reader.reset();
    return true;
}

// Called by the periodic timer. Writes at most one segment a call, the one the play cursor has
// already left, so new data follows behind the cursor around the ring.
void cGZSnd::Refill() {
    cRZLock lock(mLock);
    if (!mpStream || !mpStream->reader || mpStream->refillBusy || !mBuffers[0]) return;
    Stream& s = *mpStream;
    const uint32_t cursor = mBuffers[0]->GetPosition();
    // The segment to be written is the one playing: wait.
    if (s.writePos <= cursor && cursor < s.writePos + s.segment) return;

    // A cursor behind the last one has wrapped: from 264000 to 100 in a ring of 264600 is 700
    // bytes played.
    s.bytesPlayed += cursor >= s.lastCursor ? cursor - s.lastCursor : cursor + s.ring - s.lastCursor;
    s.lastCursor = cursor;

    if (s.endOfData && s.bytesPlayed >= s.bytesDelivered) {
        // Everything delivered has played.
        if (s.finished) return;
        s.finished = true;
        // Kept aside for the same reason: the restart below opens a new stream.
        const bool loop = mbLoop;
        // The stream state may be replaced below: s is not used again.
        StopStreaming();
        if (loop)
            StartStreaming(true, true);
        else
            CallCompletion();
        return;
    }

    void* first;
    void* second;
    uint32_t firstBytes;
    uint32_t secondBytes;
    if (!mBuffers[0]->Lock(s.writePos, s.segment, &first, &firstBytes, &second, &secondBytes)) return;
    s.refillBusy = true;
    uint8_t* regions[2] = {static_cast<uint8_t*>(first), static_cast<uint8_t*>(second)};
    const uint32_t sizes[2] = {firstBytes, secondBytes};
    for (int r = 0; r < 2; ++r) {
        if (!regions[r] || sizes[r] == 0) continue;
        // Silence has to replace the old data, or the looping ring would play it again.
        if (s.endOfData || s.finished)
            FillSilence(regions[r], sizes[r]);
        else
            FillFromReader(regions[r], sizes[r]);
        mFilter.Apply(regions[r], sizes[r]);
    }
    mBuffers[0]->Unlock(first, firstBytes, second, secondBytes);
    s.writePos += s.segment;
    if (s.writePos >= s.ring) s.writePos -= s.ring;
    s.refillBusy = false;
}

// --- timer callbacks -------------------------------------------------------

namespace {

// Runs one timer callback of a sound that is still alive, holding a
// reference, at most one of a kind at a time, and reports a throw once under
// the callback's name.
template <class Body>
void Guarded(cGZSnd* sound, bool (*addRef)(cGZSnd*), std::atomic<int>& busy, const char* name, Body body) {
    {
        // The destructor needs this same lock to leave the set, so a sound found here cannot be
        // freed before its reference is taken. A sound whose count is 0 is refused, so it gets no
        // timer callbacks.
        std::lock_guard lock(LiveLock());
        if (!LiveSet().count(sound) || !addRef(sound)) return;
    }
    int idle = 0;
    if (busy.compare_exchange_strong(idle, 1)) {
        if (!GetCallbackCrash()) {
            try {
                body();
            } catch (...) {
                ReportCallbackCrash(name);
            }
        }
        // Reached after a throw as well, so a failed callback does not block its kind for good.
        busy = 0;
    }
    // Outside the live lock, because this may be the last reference and the destructor takes that
    // lock, which is not recursive.
    sound->Release();
}

}  // namespace

void cGZSnd::CompletionThunk(void* self) {
    auto* sound = static_cast<cGZSnd*>(self);
    Guarded(
        sound, [](cGZSnd* s) { return s->AddRefIfAlive(); }, gCompletionBusy, "GZSnd Completion Estimation",
        [sound] { sound->CompletionTick(); });
}

void cGZSnd::FaderThunk(void* self) {
    auto* sound = static_cast<cGZSnd*>(self);
    Guarded(
        sound, [](cGZSnd* s) { return s->AddRefIfAlive(); }, gFaderBusy, "GZSnd Volume Fader",
        [sound] { sound->FaderTick(); });
}

void cGZSnd::RefillThunk(cGZSnd* sound) {
    Guarded(
        sound, [](cGZSnd* s) { return s->AddRefIfAlive(); }, gRefillBusy, "GZSnd Streaming Callback",
        [sound] { sound->Refill(); });
}

// Maps 0..127 onto 0.0..1.0, so 127 gives the full send and 64 about 0.504. Returns false when no
// slot has a voice to receive it.
bool cGZSnd::SetReverbMix(int32_t level) {
    const float mix = static_cast<float>(std::clamp(level, 0, 127)) / 127.0f;
    bool sent = false;
    for (int slot = 0; slot < kMaxBuffers; ++slot)
        if (platform::AudioVoice* voice = GetVoice(slot)) {
            voice->SetReverbSend(mix);
            sent = true;
        }
    return sent;
}
