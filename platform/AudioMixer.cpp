/*
 * Mixes many PCM voices into one 16-bit output stream. Voice setters and Render share the mixer's
 * one lock, and Render holds it for its whole run, so a volume or cursor change lands between two
 * calls and not inside one. Render clears two float buffers, lets MixVoice add each playing voice
 * to the mix and to a mono reverb send, adds the reverb, then scales and clamps to 16 bits. The
 * mixer owns its voices while they hold a plain pointer back to it, so a voice must not be used
 * after its release or after the mixer is gone.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool ValidVoiceFormat(const PcmFormat& f) {
    // The block size must match channels and bits (16-bit stereo: 2 * 16 / 8 = 4), because the
    // frame count comes from blockAlign while SampleAt finds its bytes from channels and bits. If
    // they disagreed, the cursor could run past the samples.
    return f.formatTag == 1 && (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
           f.samplesPerSec >= kAudioMinFrequency && f.samplesPerSec <= kAudioMaxFrequency &&
           f.blockAlign == f.channels * f.bitsPerSample / 8;
}

// One channel's sample of a frame as a 16-bit value.
inline float SampleAt(const uint8_t* data, uint32_t frame, uint32_t channel, const PcmFormat& f) {
    // 8-bit samples are centred on 128, so 0, 128 and 255 become -32768, 0 and 32512, the same
    // scale as 16-bit ones.
    if (f.bitsPerSample == 8) return static_cast<float>((data[frame * f.channels + channel] - 128) * 256);
    const uint8_t* p = data + (static_cast<size_t>(frame) * f.channels + channel) * 2;
    // Low byte first; the cast to int16_t brings the sign back, so bytes 00 80 give -32768.
    return static_cast<float>(static_cast<int16_t>(p[0] | p[1] << 8));
}

}  // namespace

float AudioMixer::GainOf(int32_t hundredthsDb) {
    // The formula below would still give 0.00001 at -10000, so the floor is cut to a true zero.
    if (hundredthsDb <= kAudioSilence) return 0.0f;
    if (hundredthsDb >= 0) return 1.0f;
    // Twenty decibels are a factor of ten in amplitude, hence 2000 hundredths: -600 gives 10^-0.3,
    // about 0.5.
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

// Members initialise in declaration order and the parameter has been moved from by then, so the
// size is read from mData. A trailing partial frame is not counted: 10 bytes of 4-byte frames make
// 2 frames.
AudioVoice::AudioVoice(AudioMixer* mixer, const PcmFormat& format, std::shared_ptr<std::vector<uint8_t>> data)
    : mMixer(mixer),
      mFormat(format),
      mData(std::move(data)),
      mSize(static_cast<uint32_t>(mData->size())),
      mFrames(mSize / format.blockAlign),
      mFrequency(format.samplesPerSec) {}

// The caller holds the mixer's lock. Pan only lowers the far side: at 600 the right stays at full
// gain and the left drops to about 0.5.
void AudioVoice::UpdateGains() {
    const float gain = AudioMixer::GainOf(mVolume);
    mGainLeft = gain * (mPan > 0 ? AudioMixer::GainOf(-mPan) : 1.0f);
    mGainRight = gain * (mPan < 0 ? AudioMixer::GainOf(mPan) : 1.0f);
}

bool AudioVoice::Play(bool loop) {
    std::lock_guard lock(mMixer->mLock);
    mPlaying = true;
    mLooping = loop;
    return true;
}

// The cursor stays where it is, so a later Play resumes from there.
bool AudioVoice::Stop() {
    std::lock_guard lock(mMixer->mLock);
    mPlaying = false;
    mLooping = false;
    return true;
}

uint32_t AudioVoice::GetStatus() const {
    std::lock_guard lock(mMixer->mLock);
    return mPlaying ? (kAudioPlaying | (mLooping ? kAudioLooping : 0u)) : 0u;
}

uint32_t AudioVoice::GetPosition() const {
    std::lock_guard lock(mMixer->mLock);
    // The fraction is dropped, so the position is that of a whole frame.
    return static_cast<uint32_t>(mCursor >> 32) * mFormat.blockAlign;
}

bool AudioVoice::SetPosition(uint32_t bytes) {
    // The size itself is accepted and puts the cursor at the end: the next Render wraps a looping
    // voice, and stops and rewinds any other without a sound.
    if (bytes > mSize) return false;
    std::lock_guard lock(mMixer->mLock);
    // Rounds down to a frame: byte 7 of 4-byte frames becomes frame 1, read back as 4.
    mCursor = static_cast<uint64_t>(bytes / mFormat.blockAlign) << 32;
    return true;
}

bool AudioVoice::Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
                      uint32_t* secondBytes) {
    if (offset >= mSize || bytes > mSize || bytes == 0) return false;
    // The pointers lead straight into the samples, so duplicates hear what is written. The vector
    // is never resized, which keeps the pointers good while a voice still holds it.
    uint8_t* base = mData->data();
    const uint32_t toEnd = mSize - offset;
    *first = base + offset;
    *firstBytes = std::min(bytes, toEnd);
    // With a size of 100, offset 80 and 50 bytes, the first region is 20 bytes at 80 and the
    // second 30 bytes at 0. A wrapped span fails unless the caller takes both second outputs.
    if (bytes > toEnd) {
        if (second) *second = base;
        if (secondBytes) *secondBytes = bytes - toEnd;
        return second != nullptr && secondBytes != nullptr;
    }
    if (second) *second = nullptr;
    if (secondBytes) *secondBytes = 0;
    return true;
}

// Nothing to commit, since Lock handed out the live samples and not a copy.
bool AudioVoice::Unlock(void*, uint32_t, void*, uint32_t) { return true; }

bool AudioVoice::SetVolume(int32_t hundredthsDb) {
    if (hundredthsDb < kAudioSilence || hundredthsDb > 0) return false;
    std::lock_guard lock(mMixer->mLock);
    mVolume = hundredthsDb;
    // Gains are worked out on change, which spares MixVoice the power function.
    UpdateGains();
    return true;
}

int32_t AudioVoice::GetVolume() const {
    std::lock_guard lock(mMixer->mLock);
    return mVolume;
}

bool AudioVoice::SetPan(int32_t pan) {
    if (pan < -10000 || pan > 10000) return false;
    std::lock_guard lock(mMixer->mLock);
    mPan = pan;
    UpdateGains();
    return true;
}

int32_t AudioVoice::GetPan() const {
    std::lock_guard lock(mMixer->mLock);
    return mPan;
}

bool AudioVoice::SetFrequency(uint32_t hz) {
    if (hz < kAudioMinFrequency || hz > kAudioMaxFrequency) return false;
    std::lock_guard lock(mMixer->mLock);
    mFrequency = hz;
    return true;
}

uint32_t AudioVoice::GetFrequency() const {
    std::lock_guard lock(mMixer->mLock);
    return mFrequency;
}

void AudioVoice::SetReverbSend(float send) {
    std::lock_guard lock(mMixer->mLock);
    mReverbSend = std::clamp(send, 0.0f, 1.0f);
}

float AudioVoice::GetReverbSend() const {
    std::lock_guard lock(mMixer->mLock);
    return mReverbSend;
}

AudioMixer::AudioMixer(const PcmFormat& output) {
    // The fallback leaves the reverb unsized; its level of 0 keeps Process away from the empty
    // lines until SetReverb sizes them.
    if (!SetOutputFormat(output)) mOutput = PcmFormat::Make(2, 22050, 16);
}

AudioMixer::~AudioMixer() = default;

AudioVoice* AudioMixer::CreateVoice(const PcmFormat& format, uint32_t bytes) {
    if (!ValidVoiceFormat(format) || bytes < format.blockAlign) return nullptr;
    // Unsigned 8-bit samples rest at 0x80; a zero there would be full negative swing.
    const uint8_t silence = format.bitsPerSample == 8 ? 0x80 : 0;
    auto data = std::make_shared<std::vector<uint8_t>>(bytes, silence);
    std::unique_ptr<AudioVoice> voice(new AudioVoice(this, format, std::move(data)));
    AudioVoice* raw = voice.get();
    std::lock_guard lock(mLock);
    mVoices.push_back(std::move(voice));
    return raw;
}

AudioVoice* AudioMixer::Duplicate(AudioVoice* original) {
    if (!original) return nullptr;
    // Sharing the pointer keeps the samples alive after the original is released. The frequency
    // starts at the format's rate, not at one set on the original.
    std::unique_ptr<AudioVoice> voice(new AudioVoice(this, original->mFormat, original->mData));
    AudioVoice* raw = voice.get();
    std::lock_guard lock(mLock);
    mVoices.push_back(std::move(voice));
    return raw;
}

void AudioMixer::ReleaseVoice(AudioVoice* voice) {
    // Declared before the lock so that it is destroyed after the unlock, and freeing a large
    // buffer does not hold up Render.
    std::unique_ptr<AudioVoice> doomed;
    std::lock_guard lock(mLock);
    auto it = std::find_if(mVoices.begin(), mVoices.end(), [voice](const auto& v) { return v.get() == voice; });
    // The pointer is only compared, so null or an already released voice is ignored.
    if (it == mVoices.end()) return;
    doomed = std::move(*it);
    mVoices.erase(it);
}

size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(mLock);
    return mVoices.size();
}

bool AudioMixer::SetOutputFormat(const PcmFormat& format) {
    if (format.formatTag != 1 || format.bitsPerSample != 16 || (format.channels != 1 && format.channels != 2) ||
        format.samplesPerSec < 100 || format.samplesPerSec > 192000)
        return false;
    std::lock_guard lock(mLock);
    mOutput = PcmFormat::Make(format.channels, format.samplesPerSec, 16);
    // The delay lines are sized in samples, so a new rate needs them rebuilt; this also cuts off a
    // sounding tail.
    mReverb.Set(mReverbSettings[0], mReverbSettings[1], mReverbSettings[2], mOutput.samplesPerSec);
    return true;
}

bool AudioMixer::SetMasterVolume(int32_t hundredthsDb) {
    if (hundredthsDb < kAudioSilence || hundredthsDb > 0) return false;
    std::lock_guard lock(mLock);
    mMasterVolume = hundredthsDb;
    mMasterGain = GainOf(hundredthsDb);
    return true;
}

void AudioMixer::SetReverb(float level, float decaySeconds, float damping) {
    std::lock_guard lock(mLock);
    mReverbSettings[0] = level;
    mReverbSettings[1] = decaySeconds;
    mReverbSettings[2] = damping;
    mReverb.Set(level, decaySeconds, damping, mOutput.samplesPerSec);
}

int32_t AudioMixer::GetMasterVolume() const {
    std::lock_guard lock(mLock);
    return mMasterVolume;
}

// Runs under Render's lock and needs at least one frame, or the modulo by end would divide by
// zero.
void AudioMixer::MixVoice(AudioVoice& v, float* mix, float* send, size_t frames, uint32_t outChannels) {
    const PcmFormat& f = v.mFormat;
    const uint8_t* data = v.mData->data();
    const uint32_t count = v.mFrames;
    const uint64_t end = static_cast<uint64_t>(count) << 32;
    // Source frames per output frame in 32.32 fixed point: 11025 Hz into 22050 gives 0x80000000,
    // half a frame. The allowed rates keep it above zero and within 64 bits.
    const uint64_t step = (static_cast<uint64_t>(v.mFrequency) << 32) / mOutput.samplesPerSec;
    // A whole-number step lands on frames, so interpolation is skipped, and with it any fraction
    // left from an earlier frequency.
    const bool exact = (step & 0xFFFFFFFFu) == 0;
    uint64_t cursor = v.mCursor;
    const float gl = v.mGainLeft;
    const float gr = v.mGainRight;
    const float toRoom = v.mReverbSend * 0.5f;
    for (size_t i = 0; i < frames; ++i) {
        if (cursor >= end) {
            if (!v.mLooping) {
                v.mPlaying = false;
                cursor = 0;
                break;
            }
            // Modulo, not one subtraction, since a step can exceed a short loop: 7.5 in a 3-frame
            // loop becomes 1.5. Keeping the fraction keeps the loop's pitch steady.
            cursor %= end;
        }
        const uint32_t index = static_cast<uint32_t>(cursor >> 32);
        float left;
        float right;
        if (exact) {
            left = SampleAt(data, index, 0, f);
            right = f.channels == 2 ? SampleAt(data, index, 1, f) : left;
        } else {
            // Linear interpolation towards the next frame (the first again
            // when looping; the last one held when not).
            const uint32_t next = index + 1 < count ? index + 1 : (v.mLooping ? 0 : index);
            const float t = static_cast<float>(cursor & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
            const float l0 = SampleAt(data, index, 0, f);
            left = l0 + (SampleAt(data, next, 0, f) - l0) * t;
            if (f.channels == 2) {
                const float r0 = SampleAt(data, index, 1, f);
                right = r0 + (SampleAt(data, next, 1, f) - r0) * t;
            } else {
                right = left;
            }
        }
        if (outChannels == 2) {
            mix[2 * i] += left * gl;
            mix[2 * i + 1] += right * gr;
        } else {
            mix[i] += (left * gl + right * gr) * 0.5f;
        }
        if (toRoom > 0) send[i] += (left * gl + right * gr) * toRoom;
        cursor += step;
    }
    // A voice that ended on this call's last frame stops now, not one call late.
    if (v.mPlaying && cursor >= end) {
        // Wrapping here keeps GetPosition inside the buffer between calls.
        if (v.mLooping) {
            cursor %= end;
        } else {
            v.mPlaying = false;
            cursor = 0;
        }
    }
    v.mCursor = cursor;
}

void AudioMixer::Render(int16_t* out, size_t frames) {
    std::lock_guard lock(mLock);
    const uint32_t channels = mOutput.channels;
    const size_t samples = frames * channels;
    mMix.assign(samples, 0.0f);
    mSend.assign(frames, 0.0f);
    for (auto& voice : mVoices)
        if (voice->mPlaying && voice->mFrames > 0) MixVoice(*voice, mMix.data(), mSend.data(), frames, channels);
    // Runs even when no voice plays, so the tail can ring out.
    mReverb.Process(mSend.data(), mMix.data(), frames, channels);
    const float master = mMasterGain;
    for (size_t i = 0; i < samples; ++i) {
        const float s = mMix[i] * master;
        // Sums may leave the 16-bit range, so they are clamped before the cast: 40000 becomes
        // 32767 instead of wrapping negative.
        out[i] = static_cast<int16_t>(std::lrint(std::clamp(s, -32768.0f, 32767.0f)));
    }
    mRendered += frames;
}

}  // namespace platform
