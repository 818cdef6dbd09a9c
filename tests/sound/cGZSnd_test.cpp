/*
 * Tests the plain sound from loading to release: volume, pan and rate as they reach the voice,
 * fades, play modes, completion callbacks, and streaming compared with loading whole. Nothing
 * moves in real time; advancing the sink renders audio, and advancing the callbacks drives timers
 * such as the fade's. Rendered samples are compared exactly, so a gap or a repeated segment in a
 * stream shows up. Sounds are counted by reference: a SoundRef lets go at the end of its scope,
 * while tests about lifetime call Release themselves.
 */
#include "sound/cGZSnd.h"

#include <gtest/gtest.h>

#include "sound/SoundFixture.h"
#include "sound/XAEncoder.h"

using platform::PcmFormat;
using sound_test::SoundRef;
using sound_test::SoundTest;
using sound_test::Tone;

namespace {

// The completion callback is a plain function with one number as its argument, so its results have
// to be kept outside the test objects.
int gCompletions = 0;
uint32_t gCompletionData = 0;
void OnComplete(uint32_t data) {
    ++gCompletions;
    gCompletionData = data;
}

}  // namespace

class cGZSndTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // These counters outlive each fixture, so without the reset a test would start with the
        // completions of the one before it.
        gCompletions = 0;
        gCompletionData = 0;
    }
    // The caller gets the reference and has to release it, usually by wrapping the result in a
    // SoundRef. A failed load is recorded, but the sound is returned all the same.
    cGZSnd* Loaded(const std::string& path) {
        cGZSnd* sound = static_cast<cGZSnd*>(service->CreateSound(path.c_str(), 0));
        EXPECT_TRUE(sound->Load());
        return sound;
    }
};

TEST_F(cGZSndTest, VolumeFoldsTheMasterInAndMapsToHundredthsOfADecibel) {
    SoundRef sound(Loaded(WriteWav("v.wav", PcmFormat::Make(1, 22050, 16), Tone(100, 1, 22050))));
    struct Case {
        int32_t master;
        int32_t volume;
        int32_t stored;
        int32_t device;
    };
    // The device value is v * 4000 / 1024 - 4000, where v is volume * master / 1024. A master of
    // 512 with full volume gives 512 and so -2000, the same as half volume under a full master.
    // Volume 1 gives 3 - 4000 = -3997 in whole numbers, and 0 is sent as -10000. The stored volume
    // is clamped to 1024 but never scaled by the master.
    for (const Case& c : {Case{1024, 2000, 1024, 0}, Case{1024, 0, 0, -10000}, Case{512, 1024, 1024, -2000},
                          Case{1024, 512, 512, -2000}, Case{1024, 1, 1, -3997}}) {
        service->SetMasterVolume(c.master);
        EXPECT_TRUE(sound->SetVolume(c.volume));
        EXPECT_EQ(sound->GetVolume(), c.stored);
        EXPECT_EQ(sound->GetVoice(0)->GetVolume(), c.device) << c.master << " " << c.volume;
    }
}

TEST_F(cGZSndTest, PanAndFrequencyTables) {
    SoundRef sound(Loaded(WriteWav("p.wav", PcmFormat::Make(1, 22050, 16), Tone(100, 1, 22050))));
    // 0, 512 and 1024 are left, middle and right. Values beyond either end are clamped to it.
    for (auto [pan, device] : {std::pair{0, -10000}, {512, 0}, {1024, 10000}, {-5, -10000}, {2000, 10000}}) {
        EXPECT_TRUE(sound->SetPan(pan));
        EXPECT_EQ(sound->GetVoice(0)->GetPan(), device) << pan;
    }
    sound->SetPan(256);
    EXPECT_EQ(sound->GetPan(), 256);
    // The rate is held between 100 and 100000 Hz, and GetFrequency returns the clamped value.
    for (auto [hz, device] : {std::pair{50u, 100u}, {11025u, 11025u}, {200000u, 100000u}}) {
        EXPECT_TRUE(sound->SetFrequency(hz));
        EXPECT_EQ(sound->GetFrequency(), device) << hz;
    }
    // Changing the playing rate leaves the rate recorded from the file alone.
    EXPECT_EQ(sound->GetFileRate(), 22050u);
}

TEST_F(cGZSndTest, LoadTypeTwoStreamsFilesFromTheThresholdOn) {
    // 44-byte head: data of 262100 bytes makes a file of exactly 262144.
    const std::string exact = WriteWavBytes("exact.wav", PcmFormat::Make(1, 22050, 16), std::vector<uint8_t>(262100));
    // Encoding no samples leaves just the 44-byte head. Resizing pads it with zeros to 262143
    // bytes, one less than the threshold, so the size of the file decides here and not the length
    // its head declares.
    std::vector<uint8_t> image = platform::EncodeWav(PcmFormat::Make(1, 22050, 16), nullptr, 0);
    image.resize(262143);
    const std::string below = (dir / "below.wav").string();
    sound_test::WriteFile(below, image);
    SoundRef a(service->CreateSound(exact.c_str(), 2));
    SoundRef b(service->CreateSound(below.c_str(), 2));
    SoundRef c(service->CreateSound(below.c_str(), 1));
    // The threshold itself already counts as large. Load type 1, used for c, streams the file
    // whatever its size.
    EXPECT_TRUE(a->IsStreamed());
    EXPECT_FALSE(b->IsStreamed());
    EXPECT_TRUE(c->IsStreamed());
    EXPECT_EQ(a->GetLargeFileThreshold(), 262144u);
}

TEST_F(cGZSndTest, StreamGeometryOfA22kMonoFile) {
    const std::string path = WriteWav("m.wav", PcmFormat::Make(1, 22050, 16), Tone(22050, 1, 22050));
    SoundRef sound(service->CreateSound(path.c_str(), 1));
    ASSERT_TRUE(sound->Load());
    // A quarter of a second at 44100 bytes a second would be 11025 bytes. The segment is just
    // below that and even, so no 16-bit sample is split between two segments.
    EXPECT_EQ(sound->GetSegmentSize(), 11024u);
    // Six segments of 11024 bytes.
    EXPECT_EQ(sound->GetRingSize(), 66144u);
    EXPECT_EQ(sound->GetLoadState(), 1);
    sound->SetRingFactor(9);
    // The ring is sized while loading, so a new factor shows only after unloading and loading
    // again. Asking for 9 gives six times the first ring, not nine.
    sound->Unload();
    ASSERT_TRUE(sound->Load());
    EXPECT_EQ(sound->GetRingSize(), 66144u * 6);
}

TEST_F(cGZSndTest, AsyncFadeStepsTenTimesAndEndsOnTheTarget) {
    SoundRef sound(Loaded(WriteWav("f.wav", PcmFormat::Make(1, 22050, 16), Tone(100, 1, 22050))));
    // From 0 to 1000 in ten steps over 1000 ms is 100 more every 100 ms. The starting volume is
    // set at once, before the first tick.
    ASSERT_TRUE(sound->Fade(0, 1000, 1000, true, false));
    EXPECT_EQ(sound->GetVolume(), 0);
    EXPECT_FALSE(sound->Fade(0, 10, 100, true, false));  // one fade at a time
    for (int tick = 1; tick <= 9; ++tick) {
        callbacks.Advance(100);
        EXPECT_EQ(sound->GetVolume(), 100 * tick) << tick;
    }
    callbacks.Advance(100);
    EXPECT_EQ(sound->GetVolume(), 1000);
    // The finished fade has removed its timer entry, which would otherwise go on calling into the
    // sound.
    EXPECT_EQ(callbacks.GetEntryCount(), 0u);

    // A step of 0 still ends, on its tenth tick, at the target.
    ASSERT_TRUE(sound->Fade(500, 505, 100, true, false));
    // A fade of 100 ms ticks every 10 ms. The difference of 5 divided by ten steps is 0 in whole
    // numbers, so nine ticks change nothing and the tenth sets the target outright.
    callbacks.Advance(90);
    EXPECT_EQ(sound->GetVolume(), 500);
    callbacks.Advance(10);
    EXPECT_EQ(sound->GetVolume(), 505);
    EXPECT_TRUE(sound->Fade(505, 0, 100, true, false));  // a new fade may start
}

TEST_F(cGZSndTest, FadeThatStopsTheSoundHoldsItAliveUntilTheEnd) {
    cGZSnd* sound = Loaded(WriteWav("fs.wav", PcmFormat::Make(1, 22050, 16), Tone(22050, 1, 22050)));
    // Counted after loading, so this sound is included and its destruction shows as one less.
    const size_t live = cGZSnd::LiveCount();
    ASSERT_TRUE(sound->Play(1024, true, 1));
    ASSERT_TRUE(sound->Fade(1024, 0, 200, true, true));
    sound->Release();  // the caller lets go; the fade keeps it
    EXPECT_EQ(cGZSnd::LiveCount(), live);
    sink.Advance(100);
    EXPECT_EQ(cGZSnd::LiveCount(), live);
    // This completes the 200 ms. The last tick stops the looping sound and drops the last
    // reference, which destroys it, so the pointer must not be used from here on.
    sink.Advance(100);
    EXPECT_EQ(cGZSnd::LiveCount(), live - 1);
}

// A fade ended early does what its last tick would: the target volume, and
// for one that stops the sound, the stop and the fade's reference let go.
TEST_F(cGZSndTest, EndingAFadeEarlyFinishesIt) {
    cGZSnd* sound = Loaded(WriteWav("fe.wav", PcmFormat::Make(1, 22050, 16), Tone(22050, 1, 22050)));
    const size_t live = cGZSnd::LiveCount();
    ASSERT_TRUE(sound->Play(1024, true, 1));
    ASSERT_TRUE(sound->Fade(1024, 0, 10000, true, true));
    // The ticks of this fade are 1000 ms apart, so none has come yet, and the volume of 0 found
    // below is the work of EndFade alone.
    sink.Advance(100);
    sound->EndFade();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->GetVolume(), 0);
    EXPECT_EQ(callbacks.GetEntryCount(), 0u) << "the fade's timer is gone";
    EXPECT_EQ(cGZSnd::LiveCount(), live) << "the caller's reference still holds it";
    sound->EndFade();  // nothing under way: nothing happens
    sound->Release();
    EXPECT_EQ(cGZSnd::LiveCount(), live - 1);

    SoundRef kept(Loaded(WriteWav("fk.wav", PcmFormat::Make(1, 22050, 16), Tone(22050, 1, 22050))));
    ASSERT_TRUE(kept->Play(1024, true, 1));
    ASSERT_TRUE(kept->Fade(1024, 300, 10000, true, false));
    // This fade was started without the stop, so ending it early jumps to 300 and leaves the sound
    // playing.
    kept->EndFade();
    EXPECT_TRUE(kept->IsPlaying());
    EXPECT_EQ(kept->GetVolume(), 300);
}

TEST_F(cGZSndTest, PlayModes) {
    SoundRef sound(Loaded(WriteWav("pm.wav", PcmFormat::Make(1, 22050, 16), Tone(22050, 1, 22050))));
    ASSERT_TRUE(sound->Play(1024, false, 1));
    sink.Advance(100);
    const uint32_t position = sound->GetPosition();
    EXPECT_GT(position, 0u);
    // Mode 2 on a playing sound changes nothing.
    EXPECT_TRUE(sound->Play(1024, false, 2));
    EXPECT_EQ(sound->GetPosition(), position);
    EXPECT_EQ(sound->GetBufferCount(), 1);
    // Mode 3 plays an idle copy beside it.
    EXPECT_TRUE(sound->Play(1024, false, 3));
    EXPECT_EQ(sound->GetBufferCount(), 2);
    // No sink time has passed since the copy started, so it is still at 0 although the first voice
    // has moved on.
    EXPECT_EQ(sound->GetVoice(1)->GetPosition(), 0u);
    EXPECT_NE(sound->GetVoice(1)->GetStatus(), 0u);
    // Mode 1 rewinds.
    EXPECT_TRUE(sound->Play(1024, false, 1));
    EXPECT_EQ(sound->GetPosition(), 0u);
    // Eight copies at most.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(sound->Play(1024, false, 3));
    EXPECT_EQ(sound->GetBufferCount(), 8);
    EXPECT_FALSE(sound->Play(1024, false, 3));
}

TEST_F(cGZSndTest, StaticCompletionFiresOnceAtTheEnd) {
    SoundRef sound(Loaded(WriteWav("c.wav", PcmFormat::Make(1, 22050, 16), Tone(2205, 1, 22050))));  // 100 ms
    sound->SetCompletionCallback(&OnComplete, 77);
    EXPECT_EQ(sound->GetRemainingTime(), 100);
    ASSERT_TRUE(sound->Play(1024, false, 1));
    sink.Advance(50);
    // 2205 frames at 22050 Hz last 100 ms, of which half has been played.
    EXPECT_EQ(sound->GetRemainingTime(), 50);
    EXPECT_EQ(gCompletions, 0);
    sink.Advance(200);
    EXPECT_EQ(gCompletions, 1);
    EXPECT_EQ(gCompletionData, 77u);
    sink.Advance(500);
    EXPECT_EQ(gCompletions, 1);
    sound->Play(1024, true, 1);
    // A looping sound has no end to count down to, and -1 says so.
    EXPECT_EQ(sound->GetRemainingTime(), -1);
}

TEST_F(cGZSndTest, RemainingTimeOfALargeBufferDoesNotOverflow) {
    // 10 MB of 8-bit mono at 22050 Hz: 475 s.
    SoundRef sound(Loaded(WriteWavBytes("big.wav", PcmFormat::Make(1, 22050, 8), std::vector<uint8_t>(10473750, 0x80))));
    // 10473750 bytes / 22050 a second = 475 s. Multiplying by 1000 first gives more than ten
    // thousand million, which does not fit in 32 bits.
    EXPECT_EQ(sound->GetRemainingTime(), 475000);
}

TEST_F(cGZSndTest, StreamedToneRendersLikeTheSameFileLoadedWhole) {
    const uint32_t frames = 22050 * 2 + 333;  // not a whole number of segments
    const std::string path = WriteWav("s.wav", PcmFormat::Make(2, 22050, 16), Tone(frames, 2, 22050));
    std::vector<int16_t> streamed, whole;
    {
        SoundRef sound(service->CreateSound(path.c_str(), 1));
        sound->SetCompletionCallback(&OnComplete, 1);
        ASSERT_TRUE(sound->Play(1024, false, 1));
        // The tone lasts a little over two seconds, so this runs well past its end and lets the
        // stream finish and report completion.
        sink.Advance(3000);
        EXPECT_FALSE(sound->IsPlaying());
        EXPECT_EQ(gCompletions, 1);
        streamed = sink.Captured();
    }
    sink.ClearCaptured();
    {
        SoundRef sound(service->CreateSound(path.c_str(), 0));
        ASSERT_TRUE(sound->Play(1024, false, 1));
        sink.Advance(3000);
        whole = sink.Captured();
    }
    ASSERT_EQ(streamed.size(), whole.size());
    EXPECT_TRUE(streamed == whole);
    // Two silent captures would also be equal. This sample, the left channel of frame 1000, proves
    // that something was heard.
    EXPECT_NE(whole[2 * 1000], 0);
    // The callback was set on the streamed sound only, so the second playing adds nothing to the
    // count.
    EXPECT_EQ(gCompletions, 1);
}

TEST_F(cGZSndTest, LoopingStreamWrapsWithoutAGap) {
    // 11042 frames are 22084 bytes, while the ring for this format is 66144, so the tone has to
    // wrap several times just to fill the ring.
    const uint32_t frames = 22050 / 2 + 17;  // half a second: shorter than the ring
    const std::vector<int16_t> tone = Tone(frames, 1, 22050, 300);
    const std::string path = WriteWav("l.wav", PcmFormat::Make(1, 22050, 16), tone);
    SoundRef sound(service->CreateSound(path.c_str(), 1));
    sound->SetCompletionCallback(&OnComplete, 1);
    ASSERT_TRUE(sound->Play(1024, true, 1));
    sink.Advance(4000);
    EXPECT_TRUE(sound->IsPlaying());
    const std::vector<int16_t> left = Left();
    ASSERT_GE(left.size(), 88000u);
    // Sample i has to be sample i % frames of the tone: 11042 must be the first sample again, with
    // no silence between the passes.
    for (size_t i = 0; i < 88000; ++i) ASSERT_EQ(left[i], tone[i % frames]) << i;
    sound->Stop();
    EXPECT_FALSE(sound->IsPlaying());
    // The count is one after about eight passes and the Stop, so wrapping round does not count as
    // a completion.
    EXPECT_EQ(gCompletions, 1);
}

TEST_F(cGZSndTest, ShortNonLoopingStreamPlaysOnce) {
    // 2000 frames are 4000 bytes, less than a single segment, so the file ends within the first
    // fill of the ring.
    const std::vector<int16_t> tone = Tone(2000, 1, 22050);
    const std::string path = WriteWav("short.wav", PcmFormat::Make(1, 22050, 16), tone);
    SoundRef sound(service->CreateSound(path.c_str(), 1));
    ASSERT_TRUE(sound->Play(1024, false, 1));
    EXPECT_EQ(sound->GetVoice(0)->GetStatus(), platform::kAudioPlaying);  // the ring does not loop
    sink.Advance(5000);
    EXPECT_FALSE(sound->IsPlaying());
    const std::vector<int16_t> left = Left();
    for (size_t i = 0; i < tone.size(); ++i) ASSERT_EQ(left[i], tone[i]) << i;
    // Whatever follows the tone must be silence. Data left in the ring and played again would fail
    // here.
    for (size_t i = tone.size(); i < left.size(); ++i) ASSERT_EQ(left[i], 0) << i;
}

TEST_F(cGZSndTest, XaStreamsAndLoadsAlike) {
    const std::vector<int16_t> tone = Tone(30000, 2, 22050);
    const std::string path = (dir / "n.xa").string();
    sound_test::WriteFile(path, EncodeXA(tone.data(), 30000, 2, 22050));
    std::vector<int16_t> streamed;
    {
        SoundRef sound(service->CreateSound(path.c_str(), 1));
        ASSERT_TRUE(sound->Play(1024, false, 1));
        // A stereo frame of 16-bit samples is 4 bytes, so no segment may end in the middle of one.
        EXPECT_EQ(sound->GetSegmentSize() % 4, 0u);
        sink.Advance(2000);
        streamed = sink.Captured();
    }
    sink.ClearCaptured();
    SoundRef sound(service->CreateSound(path.c_str(), 0));
    ASSERT_TRUE(sound->Play(1024, false, 1));
    sink.Advance(2000);
    EXPECT_TRUE(sink.Captured() == streamed);
}

TEST_F(cGZSndTest, DataSizeBeyondTheFileLoadsWhatExists) {
    // With no samples this is only the 44-byte head. In a wave file the last four bytes of it,
    // from offset 40, are the length of the data, low byte first.
    std::vector<uint8_t> image = platform::EncodeWav(PcmFormat::Make(1, 22050, 8), nullptr, 0);
    image[40] = 100;  // claims 100 bytes, has 3
    image.insert(image.end(), {0x90, 0xA0, 0xB0});
    sound_test::WriteFile(dir / "t.wav", image);
    SoundRef sound(Loaded((dir / "t.wav").string()));
    // The buffer gets the size of what was actually there. Trusting the declared 100 would leave
    // 97 bytes without data.
    EXPECT_EQ(sound->GetVoice(0)->Size(), 3u);
}

TEST_F(cGZSndTest, IdsComeFromACounter) {
    SoundRef a(service->CreateSound());
    SoundRef b(service->CreateSound());
    EXPECT_NE(a->GetId(), 0u);
    EXPECT_EQ(b->GetId(), a->GetId() + 1);
    EXPECT_EQ(a->GetPlayState(), 0);
    a->SetId(0);
    // An id of 0 changes the answer from 0 to 5 although nothing else about the sound has changed.
    EXPECT_EQ(a->GetPlayState(), 5);
}

TEST_F(cGZSndTest, MissingFileFailsToPlay) {
    SoundRef sound(service->CreateSound((dir / "none.wav").c_str(), 0));
    // Play loads the sound when it has no buffer yet, so a missing file first shows here and not
    // when the sound is created.
    EXPECT_FALSE(sound->Play(1024, false, 1));
    EXPECT_FALSE(sound->HasBuffer());
}

TEST(cGZSndUninitialised, EveryOperationSucceedsSilently) {
    cGZSndOutput output;
    output.openDevice = false;
    cGZSndSys service(output);
    // Sound is switched off before Init. Init then still returns true, but the service does not
    // count as initialised, and that state is what the calls below depend on.
    service.SetSoundEnabled(false);
    ASSERT_TRUE(service.Init());
    EXPECT_FALSE(service.IsInitialised());
    // The file does not exist, yet Play returns true, unlike in the test before, because nothing
    // is opened while the service is uninitialised. The sound is declared after the service and so
    // is released before it.
    SoundRef sound(service.CreateSound("nowhere/none.wav", 0));
    EXPECT_TRUE(sound->Play(1024, true, 1));
    EXPECT_TRUE(sound->Stop());
    EXPECT_TRUE(sound->StopAll());
    EXPECT_TRUE(sound->SetVolume(10));
    EXPECT_TRUE(sound->SetPan(10));
    EXPECT_TRUE(sound->SetFrequency(10));
    EXPECT_TRUE(sound->SetPosition(10));
    EXPECT_TRUE(sound->Fade(0, 100, 100, true, true));
    // Success here means only that the calls were accepted: nothing plays, and the mixer has no
    // voice.
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(service.Mixer().VoiceCount(), 0u);
}
