#include "sound/cGZSnd3D.h"

#include <cmath>

#include "SoundFixture.h"
#include "platform/AudioMixer.h"
#include "sound/cGZSnd3DListener.h"
#include "sound/cGZSndReverb.h"

using namespace sound_test;

namespace {

class Snd3DTest : public SoundTest {
protected:
    cGZSnd3D* Make(const std::string& file) {
        return static_cast<cGZSnd3D*>(service->Create3DSound(file.c_str(), 0, false));
    }
};

}  // namespace

TEST_F(Snd3DTest, DistanceAttenuatesThePlayingVoiceButNotTheStoredVolume) {
    const std::string file = WriteWav("a.wav", platform::PcmFormat::Make(1, 22050, 16), Tone(2205, 1, 22050));
    service->GetListener();
    cGZSnd3D* sound = Make(file);
    ASSERT_TRUE(sound->AsSound()->Play(1024, false, 1));
    // The fallback: a 2D voice that pans.
    EXPECT_FALSE(sound->Has3D());
    ASSERT_NE(sound->GetVoice(0), nullptr);
    EXPECT_TRUE(sound->AsSound()->SetPan(0));
    EXPECT_EQ(sound->GetVoice(0)->GetPan(), -10000);
    sound->AsSound()->SetPan(512);

    EXPECT_EQ(sound->MaxDistance(), 5000.0f);
    ASSERT_TRUE(sound->As3D()->SetPosition(0.0f, 0.0f, 2500.0f));
    EXPECT_EQ(sound->Attenuation(), 3000);
    EXPECT_EQ(sound->AsSound()->GetVolume(), 1024);
    EXPECT_EQ(sound->GetVoice(0)->GetVolume(), platform::kAudioSilence);
    sink.Advance(50);
    for (int16_t s : sink.Captured()) ASSERT_EQ(s, 0);

    // Nearer: 1024 - 300 reaches the voice.
    ASSERT_TRUE(sound->As3D()->SetPosition(0.0f, 150.0f, 200.0f));
    EXPECT_EQ(sound->Attenuation(), 300);
    EXPECT_EQ(sound->GetVoice(0)->GetVolume(), 724 * 4000 / 1024 - 4000);
    // The distance is to the listener, wherever it stands.
    service->GetListener()->SetPosition(0.0f, 150.0f, 200.0f);
    sound->As3D()->SetPosition(0.0f, 150.0f, 200.0f);
    EXPECT_EQ(sound->Attenuation(), 0);
    EXPECT_EQ(sound->GetVoice(0)->GetVolume(), 0);
    float x, y, z;
    sound->As3D()->GetPosition(x, y, z);
    EXPECT_EQ(y, 150.0f);
    sound->AsSound()->Release();
}

TEST_F(Snd3DTest, DistanceScaleAndUnits) {
    cGZSnd3D* sound = static_cast<cGZSnd3D*>(service->Create3DSound());
    struct Case {
        int32_t index;
        float min, max;
    };
    for (const Case c : {Case{0, 1, 100}, Case{1, 1, 100}, Case{4, 100, 10000}, Case{99, 10000, 1000000}}) {
        EXPECT_TRUE(sound->SetDistanceScale(c.index));
        EXPECT_EQ(sound->MinDistance(), c.min) << c.index;
        EXPECT_EQ(sound->MaxDistance(), c.max) << c.index;
    }
    float out = -1;
    EXPECT_FALSE(sound->GetMinDistance(out));  // no 3D buffer to ask
    EXPECT_EQ(out, -1);

    cGZSnd3DListener* listener = service->GetListener();
    int32_t preset = 0;
    float factor = 0;
    listener->GetDistanceUnits(preset, factor);
    EXPECT_EQ(preset, 7);
    EXPECT_EQ(factor, 1.0f);
    listener->SetDistanceUnits(2, 5.0f);
    EXPECT_FLOAT_EQ(listener->GetDistanceFactor(), 0.3048f);
    listener->SetDistanceUnits(0, 5.0f);
    EXPECT_EQ(listener->GetDistanceFactor(), 5.0f);
    // The scale is in the listener's units.
    sound->SetDistanceScale(2);
    EXPECT_EQ(sound->MinDistance(), 2.0f);
    sound->AsSound()->Release();
}

TEST_F(Snd3DTest, ListenerIsMadeOnceAndKeepsPositionAndOrientation) {
    EXPECT_EQ(service->GetListenerIfAny(), nullptr);
    cGZSnd3DListener* listener = service->GetListener();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(service->GetListener(), listener);
    EXPECT_EQ(service->GetListenerIfAny(), listener);
    EXPECT_EQ(cGZSnd3DListener::Current(), listener);
    EXPECT_FALSE(listener->HasListener());
    EXPECT_FALSE(service->AdoptListener(listener));

    const float all[12] = {1, 2, 3, 9, 9, 9, 0, 0, -1, 0, 1, 0};
    EXPECT_TRUE(listener->SetAll(all));
    float got[12];
    listener->GetAll(got);
    const float expected[12] = {1, 2, 3, 0, 0, 0, 0, 0, -1, 0, 1, 0};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(got[i], expected[i]) << i;
    EXPECT_EQ(listener->GetRolloffFactor(), 0.0f);

    EXPECT_TRUE(service->ReleaseListener());
    EXPECT_FALSE(service->ReleaseListener());
    EXPECT_EQ(cGZSnd3DListener::Current(), nullptr);
    EXPECT_NE(service->GetListener(), nullptr);
}

// The mixer is the reverb device: an environment row is the room's setting.
TEST_F(Snd3DTest, TheMixerIsTheReverbDeviceOfTheEnvironmentRows) {
    cGZSndReverb* reverb = service->GetReverbController();
    ASSERT_NE(reverb, nullptr);
    EXPECT_TRUE(service->IsReverbSupported());
    EXPECT_TRUE(service->ProbeReverb());

    EXPECT_TRUE(service->SetReverbEnvironment(12));
    EXPECT_EQ(reverb->CurrentRowIndex(), 12);
    EXPECT_EQ(reverb->CurrentRow().environment, 11u);
    EXPECT_FLOAT_EQ(reverb->CurrentRow().decayTime, 0.259f);
    EXPECT_EQ(service->GetReverbEnvironment(), 12);

    service->SetReverbEnvironment(27);
    EXPECT_EQ(reverb->CurrentRowIndex(), 0);
    const cGZSndReverb::Row& zero = reverb->CurrentRow();
    EXPECT_TRUE(zero.environment == 0 && zero.volume == 0 && zero.decayTime == 0 && zero.damping == 0);
    EXPECT_FLOAT_EQ(cGZSndReverb::EnvironmentRow(1).decayTime, 1.493f);
    EXPECT_EQ(cGZSndReverb::EnvironmentRow(28).environment, 0u);
    // Every environment of rows 1..26 is a room that can be heard.
    for (int32_t row = 1; row < cGZSndReverb::kEnvironmentCount; ++row) {
        EXPECT_EQ(cGZSndReverb::EnvironmentRow(row).environment, uint32_t(row - 1));
        EXPECT_GT(cGZSndReverb::EnvironmentRow(row).volume, 0.0f) << row;
        EXPECT_GT(cGZSndReverb::EnvironmentRow(row).decayTime, 0.0f) << row;
    }
}

// The same short sound, sent wholly to the room, rendered in three
// environments: without one it stops dead; in the carpeted corridor (row 12,
// a quarter-second decay) a short tail follows it; in the generic room (row
// 1, one and a half seconds) a long one, still heard half a second on. A
// sound that sends nothing has no tail in any room.
TEST_F(Snd3DTest, ARoomsEnvironmentIsHeardInTheTailOfASound) {
    const std::string file = WriteWav("click.wav", platform::PcmFormat::Make(1, 22050, 16), Tone(2205, 1, 22050));
    // The level of the left channel from `fromMs` to `toMs` after the start.
    auto tail = [&](int32_t row, int32_t send, int32_t fromMs, int32_t toMs) {
        service->SetReverbEnvironment(row);
        sink.ClearCaptured();
        cGZSnd3D* sound = Make(file);
        EXPECT_TRUE(sound->AsSound()->Play(1024, false, 1));
        EXPECT_TRUE(sound->AsSound()->SetReverbMix(send));
        sink.Advance(1200);
        sound->AsSound()->Release();
        const std::vector<int16_t> left = Left();
        double sum = 0;
        size_t count = 0;
        for (size_t i = size_t(fromMs) * 22050 / 1000; i < size_t(toMs) * 22050 / 1000 && i < left.size(); ++i, ++count)
            sum += double(left[i]) * left[i];
        const double rms = count > 0 ? std::sqrt(sum / double(count)) / 32768.0 : 0;
        return rms > 0 ? 20 * std::log10(rms) : -1000.0;
    };
    EXPECT_GT(tail(0, 127, 0, 100), -20) << "the sound itself";
    EXPECT_LT(tail(0, 127, 150, 650), -90) << "no room: nothing after the sound";
    const double corridor = tail(12, 127, 150, 650), generic = tail(1, 127, 150, 650);
    EXPECT_GT(corridor, -90) << "the corridor's short tail";
    EXPECT_GT(generic, corridor + 10) << "the generic room's long tail: " << generic << " against " << corridor;
    EXPECT_GT(tail(1, 127, 600, 1100), -60) << "still heard half a second on";
    EXPECT_LT(tail(1, 0, 150, 650), -90) << "nothing sent, nothing heard";
}
