/*
 * Exercises sounds that play through the media player, from MP3 and wave files written into a
 * scratch directory. Time moves only when a test advances the sink, and that is what brings a
 * sound to its end and produces its report. Playing sounds share one static list, kept in order of
 * starting, which the service uses to stop the first of them. Without an event poster a finished
 * sound stops by itself; with one it stays listed until the service is asked to stop it.
 */
#include "sound/cGZSndDShow.h"

#include "SoundFixture.h"
#include "platform/MediaPlayer.h"
#include "platform/Mp3Encoder.h"

using namespace sound_test;

namespace {

class MediaSoundTest : public SoundTest {
protected:
    cGZSndDShow* Media(const std::string& file) {
        return static_cast<cGZSndDShow*>(service->CreateMediaSound(file.c_str(), 0));
    }
    // Makes a stereo tone of the given number of frames at 22050 Hz, so 22050 frames last one
    // second. A failed encoding is recorded as a test failure but does not end the helper, and the
    // path is returned either way.
    std::string WriteMp3(const std::string& name, uint32_t frames) {
        const platform::PcmFormat format = platform::PcmFormat::Make(2, 22050, 16);
        const std::vector<uint8_t> pcm = Bytes(Tone(frames, 2, 22050));
        std::vector<uint8_t> mp3;
        std::string error;
        EXPECT_TRUE(platform::Mp3Encoder::Encode(format, pcm.data(), pcm.size(), 64, mp3, error)) << error;
        WriteFile(dir / name, mp3);
        return (dir / name).string();
    }
    // Steps of 10 ms let the caller look soon after the condition turns true. Running into the
    // limit is not a failure here, so callers check the outcome themselves afterwards.
    void RunUntil(const std::function<bool()>& done, uint32_t limitMs = 5000) {
        for (uint32_t t = 0; t < limitMs && !done(); t += 10) sink.Advance(10);
    }
};

}  // namespace

TEST_F(MediaSoundTest, VolumeAndPanGoToThePlayerInHundredthsOfADecibel) {
    cGZSndDShow* sound = Media(WriteMp3("a.mp3", 4410));
    ASSERT_TRUE(sound->IsReady());
    EXPECT_TRUE(sound->SetPan(-5));
    // A pan of -5 is clamped to 0, the left end. GetPan goes on answering the middle, 512, and
    // only GetStoredPan shows the value that was set.
    EXPECT_EQ(sound->Player()->GetBalance(), -10000);
    EXPECT_EQ(sound->GetStoredPan(), 0);
    EXPECT_EQ(sound->GetPan(), 512);
    EXPECT_TRUE(sound->SetPan(1024));
    EXPECT_EQ(sound->Player()->GetBalance(), 10000);
    EXPECT_TRUE(sound->SetVolume(0));
    EXPECT_EQ(sound->Player()->GetVolume(), -10000);
    EXPECT_TRUE(sound->SetVolume(512));
    // Half volume gives 512 * 4000 / 1024 - 4000 = -2000. Zero does not follow this formula, which
    // would give -4000, but goes straight to -10000.
    EXPECT_EQ(sound->Player()->GetVolume(), -2000);
    EXPECT_TRUE(sound->SetVolume(5000));  // stored as given
    EXPECT_EQ(sound->GetVolume(), 5000);
    // The clamping happens on the way to the player: 5000 counts as full volume there, which is 0,
    // while GetVolume keeps the 5000.
    EXPECT_EQ(sound->Player()->GetVolume(), 0);
    sound->Release();
}

TEST_F(MediaSoundTest, EveryOperationAfterAFailedOpenIsFalse) {
    std::ofstream(dir / "junk.mp3") << std::string(4000, 'j');
    // Four ways to fail: content that is no MP3, no such file, a file name of 261 characters and
    // an empty name. CreateMediaSound still returns an object for each, which has to be released.
    for (const std::string& name : {(dir / "junk.mp3").string(), (dir / "missing.mp3").string(),
                                    (dir / std::string(261, 'n')).string(), std::string()}) {
        cGZSndDShow* sound = Media(name);
        EXPECT_FALSE(sound->IsReady());
        EXPECT_FALSE(sound->Play(1024, false, 1));
        EXPECT_FALSE(sound->IsPlaying());
        EXPECT_FALSE(sound->Stop());
        EXPECT_FALSE(sound->Pause());
        EXPECT_FALSE(sound->Resume());
        EXPECT_FALSE(sound->HasBuffer());
        EXPECT_FALSE(sound->Load());
        EXPECT_FALSE(sound->Unload());
        EXPECT_FALSE(sound->SetVolume(100));
        EXPECT_FALSE(sound->SetPan(100));
        EXPECT_FALSE(sound->Fade(0, 1024, 100, true, false));
        // The refused SetVolume(100) above has not been stored either.
        EXPECT_EQ(sound->GetVolume(), 0);
        EXPECT_FALSE(sound->Close());
        // The one call in this list that succeeds without an open file.
        EXPECT_TRUE(sound->ReleaseEvents());
        EXPECT_EQ(cGZSndDShow::PlayingCount(), 0u);
        sound->Release();
    }
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST_F(MediaSoundTest, TheFinishedSoundStopsAndLeavesTheListNotTheFirstStarted) {
    // 44100 frames are two seconds and 5512 about a quarter of one, so the sound that was started
    // second ends first. Removing the head of the list instead of the finished sound would take
    // out the wrong one.
    cGZSndDShow* longer = Media(WriteMp3("long.mp3", 22050 * 2));
    cGZSndDShow* shorter = Media(WriteMp3("short.mp3", 22050 / 4));
    ASSERT_TRUE(longer->Play(1024, false, 1));
    ASSERT_TRUE(shorter->Play(1024, false, 1));
    EXPECT_EQ(cGZSndDShow::PlayingCount(), 2u);
    RunUntil([&] { return shorter->GetLastEvent() != 0; });
    EXPECT_EQ(shorter->GetLastEvent(), 1);
    EXPECT_FALSE(shorter->IsPlaying());
    EXPECT_FALSE(cGZSndDShow::IsInPlayingList(shorter));
    EXPECT_TRUE(longer->IsPlaying());
    EXPECT_TRUE(cGZSndDShow::IsInPlayingList(longer));
    EXPECT_EQ(longer->GetLastEvent(), 0);

    // Asked for by name, the first of the list stops.
    ASSERT_TRUE(shorter->Play(1024, false, 1));
    // The shorter sound left the list when it finished and was added again behind the longer one,
    // so the longer one is now first.
    service->StopFirstMediaSound();
    EXPECT_FALSE(longer->IsPlaying());
    EXPECT_TRUE(shorter->IsPlaying());
    EXPECT_EQ(cGZSndDShow::PlayingCount(), 1u);
    // Releasing a sound that is still playing also takes it off the static list, which would
    // otherwise keep a pointer to a dead object.
    shorter->Release();
    EXPECT_EQ(cGZSndDShow::PlayingCount(), 0u);
    longer->Release();
}

TEST_F(MediaSoundTest, PauseResumeStopAndFade) {
    cGZSndDShow* sound = Media(WriteMp3("a.mp3", 22050));
    ASSERT_TRUE(sound->Play(1024, false, 1));
    sink.Advance(200);
    ASSERT_TRUE(sound->Pause());
    EXPECT_TRUE(sound->IsPlaying());  // paused still counts
    EXPECT_EQ(sound->Player()->GetState(), platform::MediaState::Paused);
    ASSERT_TRUE(sound->Resume());
    EXPECT_EQ(sound->Player()->GetState(), platform::MediaState::Running);
    ASSERT_TRUE(sound->Stop());
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(cGZSndDShow::PlayingCount(), 0u);
    ASSERT_TRUE(sound->Play(1024, false, 1));
    // Unlike the stepped fade of a plain sound, this one is out of play as soon as Fade returns,
    // although it was given 1000 ms and its last argument is false.
    EXPECT_TRUE(sound->Fade(1024, 0, 1000, true, false));
    EXPECT_FALSE(sound->IsPlaying());
    // Two seconds are more than the whole file lasts, so a completion would have been reported by
    // now if one were coming.
    sink.Advance(2000);
    EXPECT_EQ(sound->GetLastEvent(), 0);  // stopped, never completed
    sound->Release();
}

TEST_F(MediaSoundTest, AWaveThroughTheMediaPathRendersLikeThePlainSound) {
    const std::string file = WriteWav("w.wav", platform::PcmFormat::Make(2, 22050, 16), Tone(22050, 2, 22050));
    SoundRef plain(service->CreateSound(file.c_str(), 0));
    ASSERT_TRUE(plain->Play(1024, false, 1));
    sink.Advance(1200);
    // The sound's own samples, both channels.
    const std::vector<int16_t> expected(sink.Captured().begin(), sink.Captured().begin() + 22050 * 2);
    plain->Stop();
    // Without this the capture would still begin with the plain sound, and the comparison would
    // match it against itself.
    sink.ClearCaptured();

    cGZSndDShow* media = Media(file);
    ASSERT_TRUE(media->Play(1024, false, 1));
    RunUntil([&] { return media->GetLastEvent() != 0; });
    EXPECT_EQ(media->GetLastEvent(), 1);
    const std::vector<int16_t>& got = sink.Captured();
    // Only the length of the plain sound is compared. The media capture may be longer, because
    // RunUntil moves in whole steps of 10 ms.
    ASSERT_GE(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(got[i], expected[i]) << i;
    media->Release();
}

// With a poster (the game's main window) a report is posted with its sound
// as the source and waits to be taken; the sound plays on until the window's
// owner has the engine stop the first media sound. Closing posts the release
// message; a released source has nothing left to take.
TEST_F(MediaSoundTest, WithAPosterReportsWaitForTheWindowsOwner) {
    std::vector<std::pair<uint32_t, intptr_t>> posted;
    // The poster is static and refers to the local vector, so it has to be taken away again before
    // this test returns.
    cGZSndDShow::SetEventPoster([&](uint32_t message, intptr_t source) { posted.emplace_back(message, source); });
    cGZSndDShow* sound = Media(WriteMp3("short.mp3", 22050 / 4));
    const intptr_t source = reinterpret_cast<intptr_t>(sound);
    ASSERT_TRUE(sound->Play(1024, false, 1));
    RunUntil([&] { return !posted.empty(); });
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], std::make_pair(cGZSndDShow::kEventMessage, source));
    EXPECT_TRUE(cGZSndDShow::IsInPlayingList(sound)) << "not stopped until the engine is asked";
    cGZSndDShow::Event event;
    // Reports are looked up by their source, so another value finds nothing and leaves the waiting
    // report in place.
    EXPECT_FALSE(cGZSndDShow::TakeEvent(source + 1, event));
    ASSERT_TRUE(cGZSndDShow::TakeEvent(source, event));
    EXPECT_EQ(event.code, 1);
    EXPECT_FALSE(cGZSndDShow::TakeEvent(source, event)) << "each report is taken once";
    service->StopFirstMediaSound();
    EXPECT_FALSE(cGZSndDShow::IsInPlayingList(sound));
    sound->Close();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1], std::make_pair(cGZSndDShow::kReleaseMessage, source));
    // Cleared before the release, so whatever the sound does while it goes away no longer reaches
    // the vector.
    cGZSndDShow::SetEventPoster(nullptr);
    sound->Release();
}
