/*
 * Plays one opened file at a time by topping up a mixer voice's ring from a Source, which hides
 * whether the bytes come from a parsed wave or a running MP3 decoder. Opening picks the source and
 * creates the voice; Run then prefills the ring and starts a timer, whose ticks enter Pump. Pump
 * works out from the voice's cursor how much has played, then either refills or finishes. mPlayed,
 * mWritten and mEnd are running byte totals since the start, not places in the ring. mLock is
 * released before a timer is killed or the event handler called.
 */
#include "platform/MediaPlayer.h"
#include "platform/FileDoor.h"

#include <algorithm>
#include <cstring>

#include "platform/AudioMixer.h"
#include "platform/Mp3Decoder.h"
#include "platform/PeriodicTimer.h"

namespace platform {

// Decoded PCM in the stream's format, read front to back.
class MediaPlayer::Source {
public:
    virtual ~Source() = default;
    virtual const PcmFormat& Format() const = 0;
    virtual uint64_t LengthBytes() = 0;  // 0: unknown
    // A count below the one asked for means the end or a failure; FillAhead then asks Failed which
    // of the two it was.
    virtual size_t Read(uint8_t* out, size_t bytes) = 0;
    virtual bool Failed() const = 0;
    virtual bool Rewind() = 0;
};

class MediaPlayer::WavSource : public Source {
public:
    explicit WavSource(WavData data) : mData(std::move(data)) {}
    const PcmFormat& Format() const override { return mData.format; }
    uint64_t LengthBytes() override { return mData.samples.size(); }
    size_t Read(uint8_t* out, size_t bytes) override {
        // At the end the difference is 0, so further reads return 0 and leave the offset alone.
        const size_t n = std::min(bytes, mData.samples.size() - mOffset);
        if (n > 0) std::memcpy(out, mData.samples.data() + mOffset, n);
        mOffset += n;
        return n;
    }
    bool Failed() const override { return false; }
    bool Rewind() override {
        mOffset = 0;
        return true;
    }

private:
    WavData mData;
    size_t mOffset = 0;
};

class MediaPlayer::Mp3Source : public Source {
public:
    bool Open(std::vector<uint8_t> bytes, std::string& error) { return mDecoder.OpenMemory(std::move(bytes), error); }
    const PcmFormat& Format() const override { return mDecoder.Format(); }
    uint64_t LengthBytes() override {
        const int64_t frames = mDecoder.LengthFrames();
        // A decoder that cannot tell gives -1, which must become 0 before the unsigned cast. 44100
        // frames of 4 bytes give 176400.
        return frames > 0 ? uint64_t(frames) * mDecoder.Format().blockAlign : 0;
    }
    size_t Read(uint8_t* out, size_t bytes) override { return mDecoder.Read(out, bytes); }
    bool Failed() const override { return mDecoder.Failed(); }
    bool Rewind() override { return mDecoder.Rewind(); }

private:
    Mp3Decoder mDecoder;
};

MediaPlayer::MediaPlayer(AudioMixer& mixer, PeriodicTimer& timers) : mMixer(mixer), mTimers(timers) {}

MediaPlayer::~MediaPlayer() { Close(); }

bool MediaPlayer::Open(const std::filesystem::path& path, std::string& error) {
    std::string read, refusal;
    if (!ReadWholeFile(path.string(), read, &refusal)) {
        // OpenMemory, which closes the previous file, is not reached on this path, so close here:
        // a failed open leaves nothing playing either way.
        Close();
        error = refusal.empty() ? "cannot open " + path.string() : refusal;
        return false;
    }
    return OpenMemory(std::vector<uint8_t>(read.begin(), read.end()), error);
}

bool MediaPlayer::OpenMemory(std::vector<uint8_t> bytes, std::string& error) {
    Close();
    // The tags sit in bytes 0-3 and 8-11, so fewer than 12 bytes cannot be compared and go to the
    // MP3 decoder.
    const bool riff = bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
                      std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
    if (riff) {
        WavData data;
        if (!ParseWav(bytes.data(), bytes.size(), data, error)) return false;
        return OpenSource(std::make_unique<WavSource>(std::move(data)), error);
    }
    auto mp3 = std::make_unique<Mp3Source>();
    if (!mp3->Open(std::move(bytes), error)) return false;
    return OpenSource(std::move(mp3), error);
}

// Expects a closed player, since mVoice is overwritten without being released. Members change only
// after the voice exists, so a failure leaves the player closed and frees the source.
bool MediaPlayer::OpenSource(std::unique_ptr<Source> source, std::string& error) {
    const PcmFormat format = source->Format();
    // Both values are divisors below.
    if (format.avgBytesPerSec == 0 || format.blockAlign == 0) {
        error = "media: no samples per second";
        return false;
    }
    // A second of sound, in whole frames.
    const uint32_t ring = std::max<uint32_t>(format.avgBytesPerSec * kRingMs / 1000 / format.blockAlign, 64) *
                          format.blockAlign;
    // For 16-bit stereo at 44100 Hz the ring is 44100 frames, 176400 bytes. The floor of 64 frames
    // keeps it longer than the 16 frames FillAhead holds back.
    AudioVoice* voice = mMixer.CreateVoice(format, ring);
    if (!voice) {
        error = "media: the mixer cannot play this format";
        return false;
    }
    const uint64_t lengthBytes = source->LengthBytes();
    std::lock_guard lock(mLock);
    mSource = std::move(source);
    mFormat = format;
    mVoice = voice;
    mRing = ring;
    // 352800 bytes at 176400 a second give 2000 ms; an unknown length of 0 stays 0.
    mLengthMs = lengthBytes * 1000 / format.avgBytesPerSec;
    mState = MediaState::Stopped;
    // Volume and balance outlive Close, so settings made earlier, even with nothing open, reach
    // the new voice here.
    mVoice->SetVolume(mVolume);
    mVoice->SetPan(mBalance);
    return true;
}

void MediaPlayer::Close() {
    // Must come before the lock: StopTimer takes mLock itself, and a std::mutex cannot be taken
    // twice by one thread.
    StopTimer();
    std::lock_guard lock(mLock);
    if (mVoice) mMixer.ReleaseVoice(mVoice);
    mVoice = nullptr;
    mSource.reset();
    mState = MediaState::Stopped;
    mLengthMs = 0;
}

bool MediaPlayer::IsOpen() const {
    std::lock_guard lock(mLock);
    return mVoice != nullptr;
}

void MediaPlayer::StopTimer() {
    uint32_t id = 0;
    {
        std::lock_guard lock(mLock);
        id = mTimerId;
        // Taken and cleared in one locked step, so two callers cannot both kill the same timer.
        mTimerId = 0;
    }
    // Not under the lock: a refill under way may be waiting for it.
    if (id != 0) mTimers.Kill(id);
}

void MediaPlayer::FillAhead() {
    // A few frames before the cursor stay untouched: the mixer's resampler
    // may still look at them.
    const uint64_t guard = uint64_t{mFormat.blockAlign} * 16;
    // With a ring of 176400 and a guard of 64, a fresh start fills up to 176336. After 8820 bytes
    // have played the limit is 185156: one pass asks for the last 64 bytes of the ring, the next
    // for 8756 from its beginning.
    const uint64_t limit = mPlayed + mRing - guard;
    std::vector<uint8_t> scratch;
    while (mWritten < limit) {
        const uint32_t offset = static_cast<uint32_t>(mWritten % mRing);
        // Cut at the ring's end, so a request never wraps and the second lock region is not
        // needed.
        const uint32_t bytes = static_cast<uint32_t>(std::min<uint64_t>(mRing - offset, limit - mWritten));
        void* first = nullptr;
        uint32_t firstBytes = 0;
        // mWritten has not moved yet, so the next refill tries the same stretch again.
        if (!mVoice->Lock(offset, bytes, &first, &firstBytes, nullptr, nullptr)) return;
        auto* dest = static_cast<uint8_t*>(first);
        size_t got = 0;
        if (mEnd == UINT64_MAX) {
            got = mSource->Read(dest, firstBytes);
            if (got < firstBytes) {
                mFailed = mSource->Failed();
                // The first short read fixes the end for good; later passes skip the source and
                // write silence. A failure is only noted, so what was decoded before it still
                // plays out.
                mEnd = mWritten + got;
            }
        }
        // 8-bit PCM is unsigned with its middle at 0x80; wider samples are signed and rest at 0.
        std::memset(dest + got, mFormat.bitsPerSample == 8 ? 0x80 : 0, firstBytes - got);
        mVoice->Unlock(first, firstBytes, nullptr, 0);
        mWritten += firstBytes;
    }
}

// Needs mLock held. The totals, the last cursor and the voice's position go to zero together,
// because ring offsets are derived from the totals.
void MediaPlayer::Prefill() {
    mSource->Rewind();
    mWritten = 0;
    mPlayed = 0;
    mLastCursor = 0;
    mEnd = UINT64_MAX;
    mFailed = false;
    mVoice->Stop();
    mVoice->SetPosition(0);
    FillAhead();
}

bool MediaPlayer::Run() {
    {
        std::lock_guard lock(mLock);
        if (!mVoice) return false;
        if (mState == MediaState::Running) return true;
        // A paused player keeps its ring and totals and simply carries on; only a stopped one
        // starts over.
        if (mState == MediaState::Stopped) Prefill();
        if (!mVoice->Play(true)) return false;
        mState = MediaState::Running;
        if (mTimerId != 0) return true;
    }
    const uint32_t id = mTimers.Start(kRefillPeriodMs, [this] { Pump(); });
    std::lock_guard lock(mLock);
    mTimerId = id;
    return id != 0;
}

bool MediaPlayer::Pause() {
    {
        std::lock_guard lock(mLock);
        if (!mVoice) return false;
        if (mState == MediaState::Stopped) return true;
        mVoice->Stop();
        mState = MediaState::Paused;
    }
    StopTimer();
    return true;
}

bool MediaPlayer::Stop() {
    {
        std::lock_guard lock(mLock);
        if (!mVoice) return false;
        mVoice->Stop();
        mVoice->SetPosition(0);
        // The source is left where it is; the Prefill of the next Run rewinds it.
        mState = MediaState::Stopped;
    }
    StopTimer();
    return true;
}

MediaState MediaPlayer::GetState() const {
    std::lock_guard lock(mLock);
    return mState;
}

bool MediaPlayer::SetVolume(int32_t hundredthsDb) {
    std::lock_guard lock(mLock);
    mVolume = std::clamp(hundredthsDb, kAudioSilence, 0);
    return !mVoice || mVoice->SetVolume(mVolume);
}

int32_t MediaPlayer::GetVolume() const {
    std::lock_guard lock(mLock);
    return mVolume;
}

bool MediaPlayer::SetBalance(int32_t hundredthsDb) {
    std::lock_guard lock(mLock);
    mBalance = std::clamp(hundredthsDb, -10000, 10000);
    return !mVoice || mVoice->SetPan(mBalance);
}

int32_t MediaPlayer::GetBalance() const {
    std::lock_guard lock(mLock);
    return mBalance;
}

void MediaPlayer::SetEventHandler(EventHandler handler) {
    std::lock_guard lock(mLock);
    mHandler = std::move(handler);
}

void MediaPlayer::Pump() {
    std::unique_lock lock(mLock);
    // A tick can get the lock just after Pause or Stop has changed the state; it must then do
    // nothing.
    if (mState != MediaState::Running || !mVoice) return;
    const uint32_t cursor = mVoice->GetPosition();
    // A cursor below the last one has wrapped: from 176000 to 400 in a ring of 176400 is 800
    // bytes. This holds only while less than a full ring plays between two calls.
    mPlayed += cursor >= mLastCursor ? cursor - mLastCursor : cursor + mRing - mLastCursor;
    mLastCursor = cursor;
    if (mPlayed >= mEnd) {
        Finish(mFailed ? MediaEvent::ErrorAbort : MediaEvent::Complete, lock);
        return;
    }
    FillAhead();
}

// Enters with the lock held and leaves with it released. The handler is copied first, so it can be
// called unlocked and may call back into the player.
void MediaPlayer::Finish(MediaEvent event, std::unique_lock<std::mutex>& lock) {
    mVoice->Stop();
    mVoice->SetPosition(0);
    mState = MediaState::Stopped;
    const uint32_t id = mTimerId;
    mTimerId = 0;
    EventHandler handler = mHandler;
    lock.unlock();
    // From inside its own callback the kill returns at once.
    if (id != 0) mTimers.Kill(id);
    if (handler) handler(event);
}

}  // namespace platform
