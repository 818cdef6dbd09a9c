/*
 * Decodes an MP3 held wholly in memory to 16-bit PCM through mpg123. The library pulls its input
 * through the two callbacks in State, which serve the byte buffer like a file. Opening settles one
 * rate and channel count for the whole stream; Read then delivers whole frames of it. An error met
 * while reading is kept in mError and makes later reads return 0 until Rewind or a new open clears
 * it.
 */
#include "platform/Mp3Decoder.h"
#include "platform/FileDoor.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// The leanest stream there is (8 kbit/s at 8 kHz) holds 8 samples a byte;
// four times that leaves room for any honest file.
constexpr uint64_t kMostSamplesPerByte = 32;

void Mp3DecoderLibraryInit() {
    // Decoders may be opened on several threads; call_once lets one of them initialise the library
    // while the others wait.
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

// mpg123 keeps this object's address as its reader handle, so a State must not move while open; it
// lives on the heap, and only the pointer to it changes hands.
struct Mp3Decoder::State {
    std::vector<uint8_t> bytes;
    size_t offset = 0;
    mpg123_handle* handle = nullptr;

    // Runs before the members are destroyed, so the bytes still exist while the handle closes. It
    // also cleans up after an open that gave up halfway.
    ~State() {
        if (handle) {
            mpg123_close(handle);
            mpg123_delete(handle);
        }
    }

    static ssize_t ReadBytes(void* self, void* out, size_t count) {
        auto* state = static_cast<State*>(self);
        // The offset never passes the size, so this cannot wrap. At the end 0 is returned, which
        // the library takes as end of file.
        const size_t left = state->bytes.size() - state->offset;
        const size_t n = std::min(count, left);
        if (n > 0) std::memcpy(out, state->bytes.data() + state->offset, n);
        state->offset += n;
        return static_cast<ssize_t>(n);
    }

    static off_t SeekBytes(void* self, off_t offset, int whence) {
        auto* state = static_cast<State*>(self);
        int64_t base = 0;
        if (whence == SEEK_CUR)
            base = static_cast<int64_t>(state->offset);
        else if (whence == SEEK_END)
            base = static_cast<int64_t>(state->bytes.size());
        else if (whence != SEEK_SET)
            return -1;
        const int64_t target = base + offset;
        // Landing exactly on the end is allowed. In 1000 bytes, -128 from the end gives 872, while
        // +1 from the end is refused and leaves the offset alone.
        if (target < 0 || target > static_cast<int64_t>(state->bytes.size())) return -1;
        state->offset = static_cast<size_t>(target);
        return static_cast<off_t>(target);
    }
};

Mp3Decoder::Mp3Decoder() = default;
Mp3Decoder::~Mp3Decoder() = default;

void Mp3Decoder::Close() {
    mState.reset();
    mError.clear();
}

bool Mp3Decoder::Open(const std::filesystem::path& path, std::string& error) {
    Close();
    std::string read, refusal;
    if (!ReadWholeFile(path.string(), read, &refusal)) {
        error = refusal.empty() ? "cannot open " + path.string() : refusal;
        return false;
    }
    return OpenMemory(std::vector<uint8_t>(read.begin(), read.end()), error);
}

bool Mp3Decoder::OpenMemory(std::vector<uint8_t> bytes, std::string& error) {
    Close();
    Mp3DecoderLibraryInit();
    // Held locally until everything has succeeded, so a failed open leaves the decoder closed.
    auto state = std::make_unique<State>();
    state->bytes = std::move(bytes);
    int status = MPG123_OK;
    state->handle = mpg123_new(nullptr, &status);
    if (!state->handle) {
        error = "mp3: no decoder";
        return false;
    }
    mpg123_param(state->handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Always 16-bit signed, whatever rate and channel count the stream has.
    mpg123_format_none(state->handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    // Each rate is allowed in mono and stereo, so the library keeps the stream's own layout and
    // need not convert it.
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(state->handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(state->handle, &State::ReadBytes, &State::SeekBytes, nullptr) != MPG123_OK ||
        mpg123_open_handle(state->handle, state.get()) != MPG123_OK) {
        error = std::string("mp3: ") + mpg123_strerror(state->handle);
        return false;
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // Looks for the first frame, so data without MPEG audio fails here and not in the first Read.
    if (mpg123_getformat(state->handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        (channels != 1 && channels != 2)) {
        error = "mp3: no audio frame";
        return false;
    }
    // A damaged header frame can claim billions of frames; trimming the
    // stream to that claim makes the decoder labour for seconds over a few
    // bytes. Such a claim is ignored and the frames decode as they come.
    const off_t claimed = mpg123_length(state->handle);
    // 1000 bytes may claim up to 32000 samples. A negative length means unknown and passes.
    if (claimed > 0 && static_cast<uint64_t>(claimed) > state->bytes.size() * kMostSamplesPerByte) {
        mpg123_close(state->handle);
        mpg123_param(state->handle, MPG123_ADD_FLAGS, MPG123_IGNORE_INFOFRAME, 0.0);
        mpg123_param(state->handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
        // The handle is reopened on the same buffer, which the first attempt has already partly
        // read, so the callbacks must start from the first byte again.
        state->offset = 0;
        if (mpg123_open_handle(state->handle, state.get()) != MPG123_OK ||
            mpg123_getformat(state->handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
            (channels != 1 && channels != 2)) {
            error = "mp3: no audio frame";
            return false;
        }
    }
    // Fixed from here on: a later frame of another format ends the stream.
    mpg123_format_none(state->handle);
    mpg123_format(state->handle, rate, channels, MPG123_ENC_SIGNED_16);
    mFormat = PcmFormat::Make(static_cast<uint16_t>(channels), static_cast<uint32_t>(rate), 16);
    mState = std::move(state);
    return true;
}

// Gives -1 both when nothing is open and when the length is unknown.
int64_t Mp3Decoder::LengthFrames() {
    if (!mState) return -1;
    const off_t length = mpg123_length(mState->handle);
    return length < 0 ? -1 : static_cast<int64_t>(length);
}

size_t Mp3Decoder::Read(uint8_t* out, size_t bytes) {
    if (!mState || !mError.empty()) return 0;
    // Only whole frames are asked for: with 4-byte frames a request for 1023 bytes becomes 1020.
    bytes -= bytes % mFormat.blockAlign;
    size_t total = 0;
    while (total < bytes) {
        size_t done = 0;
        const int status = mpg123_read(mState->handle, out + total, bytes - total, &done);
        // Counted before the status is looked at, because a call that ends the stream or reports
        // an error can still have delivered bytes.
        total += done;
        if (status == MPG123_OK) continue;
        if (status == MPG123_DONE) break;
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(mState->handle, &rate, &channels, &encoding);
            // The notice alone is harmless; with rate and channels unchanged, decoding goes on.
            if (static_cast<uint32_t>(rate) == mFormat.samplesPerSec && channels == mFormat.channels) continue;
            // What was decoded before the change is still returned by this call; the stored error
            // stops the next one.
            mError = "mp3: the stream changes its format";
            break;
        }
        mError = std::string("mp3: ") + mpg123_strerror(mState->handle);
        break;
    }
    return total - total % mFormat.blockAlign;
}

bool Mp3Decoder::Rewind() {
    if (!mState) return false;
    // A stream that broke off with an error can be played again from the start.
    mError.clear();
    // Opened afresh rather than sought: a seek leaves the synthesis
    // history of the old place, and the first samples would differ.
    mpg123_close(mState->handle);
    // The memory reader has no other way back to the first byte; without this the reopened handle
    // would go on from the old place.
    mState->offset = 0;
    if (mpg123_open_handle(mState->handle, mState.get()) != MPG123_OK) {
        mError = std::string("mp3: ") + mpg123_strerror(mState->handle);
        return false;
    }
    return true;
}

}  // namespace platform
