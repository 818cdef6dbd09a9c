/*
 * Sine tones are generated as 16-bit PCM, encoded to MP3 in memory, decoded again and compared
 * with the source. The three helpers form that path: make samples, encode them, drain the decoder.
 * A decoder must have opened a stream before it yields samples, and Rewind lets the same stream be
 * drained again. The other cases feed it text, a cut stream and a header with a false frame count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Mp3Decoder.h"
#include "platform/Mp3Encoder.h"

using platform::Mp3Decoder;
using platform::Mp3Encoder;
using platform::PcmFormat;

namespace {

// Samples are interleaved, and channel c carries 440 * (c + 1) Hz, so stereo holds 440 and 880 Hz.
// Swapped or mixed channels therefore show up as a large error instead of passing unnoticed.
std::vector<int16_t> Mp3CodecSine(uint32_t frames, uint16_t channels, uint32_t rate) {
    std::vector<int16_t> out(size_t(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c)
            out[size_t(i) * channels + c] = int16_t(std::lround(10000.0 * std::sin(2 * M_PI * 440.0 * (c + 1) * i / rate)));
    return out;
}

std::vector<uint8_t> Mp3CodecEncode(const PcmFormat& format, const std::vector<int16_t>& pcm) {
    std::vector<uint8_t> mp3;
    std::string error;
    // The encoder takes a length in bytes, hence two per sample. A failure is recorded without
    // stopping, and the caller then gets whatever the output holds.
    EXPECT_TRUE(Mp3Encoder::Encode(format, reinterpret_cast<const uint8_t*>(pcm.data()), pcm.size() * 2, 96, mp3,
                                   error))
        << error;
    return mp3;
}

// A zero from Read ends the loop whatever its cause, so a test that must tell the end of the
// stream from an error asks Failed() afterwards.
std::vector<int16_t> Mp3CodecDecodeAll(Mp3Decoder& decoder) {
    std::vector<int16_t> out;
    std::vector<uint8_t> chunk(4000);
    for (size_t got; (got = decoder.Read(chunk.data(), chunk.size())) > 0;) {
        const size_t at = out.size();
        // Bytes become samples here: a full chunk of 4000 bytes adds 2000. This relies on Read
        // never splitting a sample between two calls.
        out.resize(at + got / 2);
        std::memcpy(out.data() + at, chunk.data(), got);
    }
    return out;
}

}  // namespace

TEST(Mp3Codec, EncodedToneDecodesToItsLengthRateAndShape) {
    struct Case {
        uint16_t channels;
        uint32_t rate;
    };
    for (const Case c : {Case{2, 22050}, Case{1, 22050}, Case{2, 44100}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels " << c.rate);
        const PcmFormat format = PcmFormat::Make(c.channels, c.rate, 16);
        // The extra 123 keeps the length off a whole number of MP3 frames: 22050 / 2 + 123 = 11148
        // is no multiple of 576 or 1152. The exact length check below then passes only if the
        // codec's padding is trimmed.
        const uint32_t frames = c.rate / 2 + 123;
        const std::vector<int16_t> pcm = Mp3CodecSine(frames, c.channels, c.rate);
        Mp3Decoder decoder;
        std::string error;
        ASSERT_TRUE(decoder.OpenMemory(Mp3CodecEncode(format, pcm), error)) << error;
        EXPECT_EQ(decoder.Format().channels, c.channels);
        EXPECT_EQ(decoder.Format().samplesPerSec, c.rate);
        EXPECT_EQ(decoder.Format().bitsPerSample, 16);
        EXPECT_EQ(decoder.LengthFrames(), frames);
        const std::vector<int16_t> out = Mp3CodecDecodeAll(decoder);
        EXPECT_FALSE(decoder.Failed()) << decoder.Error();
        // The loop below indexes both vectors by the length of pcm, so a mismatch has to stop the
        // test here.
        ASSERT_EQ(out.size(), pcm.size());
        // Lossy, but a pure tone stays close: the error is a small part of
        // the signal.
        double signal = 0, noise = 0;
        for (size_t i = 0; i < pcm.size(); ++i) {
            signal += double(pcm[i]) * pcm[i];
            noise += (double(out[i]) - pcm[i]) * (double(out[i]) - pcm[i]);
        }
        // This is a ratio of energies, and it catches misalignment as well as coding loss: a 440
        // Hz tone at 22050 Hz shifted by a single sample already gives about 0.016.
        EXPECT_LT(noise / signal, 0.01);
    }
}

TEST(Mp3Codec, RewindDecodesTheSameSamplesAgain) {
    const PcmFormat format = PcmFormat::Make(2, 22050, 16);
    Mp3Decoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.OpenMemory(Mp3CodecEncode(format, Mp3CodecSine(5000, 2, 22050)), error)) << error;
    const std::vector<int16_t> first = Mp3CodecDecodeAll(decoder);
    ASSERT_TRUE(decoder.Rewind());
    // The coding is lossy but decoding is repeatable, so the passes must match sample for sample;
    // state left over from the first pass would make them differ.
    EXPECT_EQ(Mp3CodecDecodeAll(decoder), first);
}

TEST(Mp3Codec, RefusesWhatIsNotMp3AndEncodesOnlySixteenBitPcm) {
    Mp3Decoder decoder;
    std::string error;
    EXPECT_FALSE(decoder.OpenMemory({}, error));
    EXPECT_FALSE(error.empty());
    std::vector<uint8_t> text(3000, 'x');
    EXPECT_FALSE(decoder.OpenMemory(text, error));
    EXPECT_FALSE(decoder.IsOpen());
    EXPECT_FALSE(decoder.Open("/nonexistent/tune.mp3", error));
    // With no stream open, Read gives nothing. The same decoder opens a valid stream further down,
    // so failed opens must leave it usable.
    EXPECT_EQ(decoder.Read(reinterpret_cast<uint8_t*>(text.data()), text.size()), 0u);

    // A stream cut in the middle ends where the data ends.
    const PcmFormat format = PcmFormat::Make(1, 22050, 16);
    std::vector<uint8_t> mp3 = Mp3CodecEncode(format, Mp3CodecSine(22050, 1, 22050));
    mp3.resize(mp3.size() / 2);
    ASSERT_TRUE(decoder.OpenMemory(mp3, error)) << error;
    const size_t got = Mp3CodecDecodeAll(decoder).size();
    // Half the bytes of a one-second tone should give roughly half its 22050 samples; the wide
    // bounds only demand that a good part decodes and that nothing is made up for the rest.
    EXPECT_GT(got, 4000u);
    EXPECT_LT(got, 22050u);

    std::vector<uint8_t> out;
    const uint8_t eight[100] = {};
    EXPECT_FALSE(Mp3Encoder::Encode(PcmFormat::Make(1, 22050, 8), eight, sizeof eight, 96, out, error));
    // The sample size is acceptable this time, but 96000 Hz is above the highest rate MP3 defines,
    // 48000 Hz.
    EXPECT_FALSE(Mp3Encoder::Encode(PcmFormat::Make(1, 96000, 16), eight, sizeof eight, 96, out, error));
}

TEST(Mp3Codec, HeaderFrameClaimingAnAbsurdLengthIsIgnored) {
    const PcmFormat format = PcmFormat::Make(1, 22050, 16);
    const uint32_t frames = 11025;
    std::vector<uint8_t> mp3 = Mp3CodecEncode(format, Mp3CodecSine(frames, 1, 22050));
    // The header frame's count of frames follows its "Info" (or "Xing")
    // mark and flag word; make it claim some four hundred million.
    size_t mark = 0;
    // The bound of 12 bytes keeps the mark, the flag word and the count inside the data. Zero can
    // mean "not found" because an MP3 frame starts with its own header, so the mark never sits at
    // offset 0.
    for (size_t i = 0; i + 12 <= mp3.size() && mark == 0; ++i)
        if (std::memcmp(&mp3[i], "Info", 4) == 0 || std::memcmp(&mp3[i], "Xing", 4) == 0) mark = i;
    ASSERT_NE(mark, 0u) << "the encoder wrote no header frame";
    // The low bit of the flag word says that a frame count follows; without it the four bytes
    // overwritten below would mean something else.
    ASSERT_TRUE(mp3[mark + 7] & 1) << "the header frame holds no frame count";
    // Read as big-endian this is 419430406 frames. At 576 samples each, the total no longer fits
    // in 32 bits.
    const uint8_t absurd[4] = {0x19, 0x00, 0x00, 0x06};
    std::memcpy(&mp3[mark + 8], absurd, 4);

    Mp3Decoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.OpenMemory(mp3, error)) << error;
    // The reported length has to stay in proportion to the data, here under 32 samples per byte.
    EXPECT_LT(decoder.LengthFrames(), int64_t(mp3.size()) * 32);
    // The real frames still decode, twice over.
    for (int pass = 0; pass < 2; ++pass) {
        const size_t got = Mp3CodecDecodeAll(decoder).size();
        EXPECT_GE(got, frames);
        // Encoder delay and padding may remain in the output, so it can run past the 11025 source
        // samples, by less than 4 * 1152 = 4608.
        EXPECT_LT(got, frames + 4 * 1152u);
        EXPECT_FALSE(decoder.Failed()) << decoder.Error();
        ASSERT_TRUE(decoder.Rewind());
    }
}
