// The sound player: footstep surfaces, the 16-bit argument, the disabled
// player, the volume steps, the guard and the interface sounds.
#include <gtest/gtest.h>

#include <thread>

#include "SoundEventFixture.h"
#include "framework/cGZFrameWork.h"
#include "sound/cSoundGuard.h"
#include "sound/cSoundPlayer.h"
#include "sound/cSoundObject.h"

using namespace sound_test;

namespace {

// Gives each test a running player over the event bank, with the layer's trace collected in debug.
// The interface sound files are written before Init, so they are in place when the player is set
// up.
class SoundPlayerTest : public EventBankTest {
protected:
    void SetUp() override {
        EventBankTest::SetUp();
        std::filesystem::create_directories(dir / "SoundData" / "Shared" / "Sys");
        for (const auto& ui : tova::cSoundPlayer::kUISounds)
            WriteWav(std::string("SoundData/Shared/Sys/") + ui.file, platform::PcmFormat::Make(1, 22050, 16),
                     Tone(441, 1, 22050));
        player.Init(1, Root(), Root());
        ASSERT_TRUE(player.IsInitialised());
        player.Layer()->SetDebugSink([this](const std::string& text) { debug += text; });
        // Traced reads the mapped events out of this trace; without the command an empty result
        // would prove nothing.
        Command(cBoxX::kTraceOn);
    }
    void TearDown() override { player.Shutdown(); }

    void Command(int32_t code, int32_t id = 0) {
        cBoxX::Command command{code, id, 0, 0, 0};
        player.Layer()->ProcessCommand(command);
    }
    cTrack* Track(uint32_t id) const {
        // The cast gives null both for an id with no object and for an object that is not a track.
        return dynamic_cast<cTrack*>(player.Layer()->Engine()->GetObject(id));
    }
    // The events the layer mapped, from its trace.
    std::vector<std::string> Traced() const {
        std::vector<std::string> names;
        size_t at = 0;
        while ((at = debug.find(":                             ", at)) != std::string::npos) {
            at += 30;
            const size_t end = debug.find('\n', at);
            // The name runs from the padding to the end of its line. If the last line has no
            // newline, find gives npos and substr takes the rest of the text.
            names.push_back(debug.substr(at, end - at));
        }
        return names;
    }

    tova::cSoundPlayer player{service.get(), &callbacks};
    std::string debug;
};

TEST_F(SoundPlayerTest, FootstepSurfaceIsRememberedAndReused) {
    EXPECT_TRUE(player.TryPlay("footstep_grass", 3));
    EXPECT_EQ(player.FootstepSurface(), 3);
    // The special argument is replaced before the event goes out: the track sees 3, the surface
    // left by the grass step, in its first start argument.
    EXPECT_TRUE(player.TryPlay("footstep_wood", tova::cSoundPlayer::kUseRememberedSurface));
    EXPECT_EQ(Track(11)->GetLocal(1), 3) << "played with the remembered surface";
    EXPECT_EQ(Traced(), (std::vector<std::string>{"footstep_grass", "footstep_wood"}));
}

TEST_F(SoundPlayerTest, NoRememberedSurfaceRefusesWithoutDispatching) {
    // No footstep has been played yet, so there is no surface to put in. The empty trace shows
    // that the refusal comes before the layer is asked.
    EXPECT_FALSE(player.TryPlay("footstep_wood", -2));
    EXPECT_TRUE(Traced().empty());
}

TEST_F(SoundPlayerTest, TheFootstepPrefixIsCaseSensitiveButTheEventIsLowerCased) {
    // With its capital S the name is not taken for a footstep, so the surface stays 0 and the 5
    // passes through as an ordinary argument. Lower-casing happens after that test, on the way to
    // the event lookup.
    EXPECT_TRUE(player.TryPlay("FootStep_x", 5));
    EXPECT_EQ(player.FootstepSurface(), 0);
    EXPECT_EQ(Traced(), std::vector<std::string>{"footstep_x"});
    EXPECT_EQ(Track(10)->GetLocal(1), 5);
}

TEST_F(SoundPlayerTest, TheArgumentIsSixteenBits) {
    // Only the low sixteen bits survive, read as signed: 65538 is 0x10002 and leaves 2, while
    // 0x1FFFF leaves 0xFFFF, which is -1.
    EXPECT_TRUE(player.TryPlay("take", 65538));
    EXPECT_EQ(Track(10)->GetLocal(1), 2);
    EXPECT_TRUE(player.TryPlay("take", 0x1FFFF));
    EXPECT_EQ(Track(10)->GetLocal(1), -1);
    EXPECT_FALSE(player.TryPlay("no_such_event", 0));
}

TEST_F(SoundPlayerTest, VolumeStepsReadBack) {
    // The setters answer with a status, not with the level: setting 6 also returns 0. The voice
    // volume is never set here and shows its starting step, 10.
    EXPECT_EQ(player.SetMusicVolume(0), 0);
    EXPECT_EQ(player.GetMusicVolume(), 0);
    EXPECT_EQ(player.SetFxVolume(6), 0);
    EXPECT_EQ(player.GetFxVolume(), 6);
    EXPECT_EQ(player.GetVoiceVolume(), 10);
}

TEST_F(SoundPlayerTest, StopSourcesAndForgetObject) {
    // Object 5 is given a place on the screen first, because the event is played with it as the
    // source.
    game.PlaceAtScreen(5, 320, 240);
    EXPECT_TRUE(player.TryPlay("placed", 5));
    ASSERT_TRUE(Track(11)->IsRunning());
    player.StopSources(5);
    EXPECT_FALSE(Track(11)->IsRunning());
    EXPECT_TRUE(player.TryPlay("placed", 5));
    // Forgetting an object does more than stopping its sources: the layer's instances are dropped
    // as well, so the count falls to 0.
    player.ForgetObject(5);
    EXPECT_EQ(player.Layer()->InstanceCount(), 0u);
    EXPECT_FALSE(Track(11)->IsRunning());
}

TEST_F(SoundPlayerTest, InterfaceSoundsGoToTheControlManager) {
    cIGZWinCtrlMgr* controls = GetWinCtrlMgr();
    for (const auto& ui : tova::cSoundPlayer::kUISounds) {
        // A handle of the control manager is simply the id of a sound in the service, which is how
        // the file behind each kind can be checked.
        const auto id = static_cast<uint32_t>(controls->GetHandle(ui.kind));
        cIGZSnd* sound = service->FindSound(id);
        ASSERT_NE(sound, nullptr) << ui.file;
        const std::string name = sound->GetFileName();
        // Compares the end of the path with the file name. A path shorter than the file name would
        // wrap the subtraction, and substr would throw.
        EXPECT_EQ(name.substr(name.size() - std::string(ui.file).size()), ui.file);
        EXPECT_NE(name.find("SoundData/Shared/Sys/"), std::string::npos) << name;
    }
    const intptr_t error = controls->GetHandle(0);
    // After this release the service no longer finds the id, so the player's hold was the last one
    // on that sound.
    player.ReleaseHandle(error, 1);
    EXPECT_EQ(service->FindSound(static_cast<uint32_t>(error)), nullptr);
}

// An engine object that fails as it starts.
class SoundPlayerThrowingObject : public cSoundObject {
public:
    SoundPlayerThrowingObject() : cSoundObject(kTrackClass) {}
    bool Init() override { return true; }
    bool Shutdown() override { return true; }
    // The one method that fails. The others answer true, so a fault seen in a test comes from the
    // start and from nowhere else.
    bool Start(int32_t, int32_t, int32_t) override { throw std::runtime_error("engine fault"); }
    bool Stop() override { return true; }
    bool Kill() override { return true; }
    bool SetVolume(int32_t) override { return true; }
    bool SetPitch(int32_t) override { return true; }
    bool SetPan(int32_t) override { return true; }
    bool SetPosition(int32_t, int32_t, int32_t) override { return true; }
    bool SetSetting23(int32_t) override { return true; }
    bool SetSetting24(int32_t) override { return true; }
    bool Pause() override { return true; }
    bool Resume() override { return true; }
    bool AddUse() override { return true; }
    bool ReleaseUse() override { return true; }
    bool AddUser() override { return true; }
    bool ReleaseUser() override { return true; }
};

TEST_F(SoundPlayerTest, TheGuardRecordsACrashAndSkipsLaterCalls) {
    // The crash record and the guard's switch are shared by the whole process, so they are set to
    // a known state here and put back at the end.
    ClearCallbackCrash();
    cSoundGuard::SetEnabled(true);
    player.Layer()->Engine()->RegisterObject(300, new SoundPlayerThrowingObject);
    player.Layer()->AddMapping("boom", {1, 300, 0, 0, 0, 0});
    // The exception is swallowed and its place recorded, and this call answers false. Once a crash
    // is on record, guarded calls return without reaching the layer, and TryPlay then answers
    // true.
    EXPECT_FALSE(player.TryPlay("boom", 0));
    ASSERT_NE(GetCallbackCrash(), nullptr);
    EXPECT_STREQ(GetCallbackCrash(), "cSoundPlayer Play");
    debug.clear();
    EXPECT_TRUE(player.TryPlay("take", 4)) << "skipped, reported as played";
    EXPECT_TRUE(Traced().empty());
    // Pause goes through the guard too, so it is skipped and the layer stays unpaused.
    player.Pause();
    EXPECT_FALSE(player.Layer()->IsPaused());
    cSoundGuard::SetEnabled(false);
    ClearCallbackCrash();
    EXPECT_TRUE(player.TryPlay("take", 4));
}

// An engine object whose every tick fails.
class SoundPlayerThrowingTick : public SoundPlayerThrowingObject {
public:
    void Tick() override { throw std::runtime_error("tick fault"); }
};

TEST_F(SoundPlayerTest, AnUpdateThatThrowsIsRecordedAndTheLockGivenBack) {
    ClearCallbackCrash();
    cSoundGuard::SetEnabled(true);
    cHitEngine* engine = player.Layer()->Engine();
    auto* faulty = new SoundPlayerThrowingTick;
    engine->RegisterObject(301, faulty);
    // Activated directly rather than started, because Start is inherited and throws; the fault is
    // meant to come from the tick.
    engine->Activate(faulty);
    callbacks.Advance(cBoxX::kUpdateMs);
    ASSERT_NE(GetCallbackCrash(), nullptr);
    EXPECT_STREQ(GetCallbackCrash(), "BoxX First Update");
    // Another thread (the game's, while this one plays the timer) gets the
    // engine lock.
    bool free = false;
    // The attempt has to be made from another thread: if the lock lets its holder in again, a try
    // from this thread would succeed even with the lock never given back. The join comes before
    // free is read.
    std::thread([&free] {
        free = cSoundGameProvider::EngineLock().TryEnter();
        if (free) cSoundGameProvider::EngineLock().Leave();
    }).join();
    EXPECT_TRUE(free);
    debug.clear();
    EXPECT_TRUE(player.TryPlay("take", 4)) << "skipped from now on";
    EXPECT_TRUE(Traced().empty());
    EXPECT_EQ(player.SetFxVolume(5), 0) << "unguarded calls still run";
    EXPECT_EQ(player.GetFxVolume(), 5);
    // Must come before the guard is switched off, or the next update would tick this object and
    // let its exception out.
    engine->Deactivate(faulty);
    cSoundGuard::SetEnabled(false);
    ClearCallbackCrash();
}

TEST_F(SoundPlayerTest, WithoutTheGuardAnEngineFaultReachesTheCaller) {
    player.Layer()->Engine()->RegisterObject(300, new SoundPlayerThrowingObject);
    player.Layer()->AddMapping("boom", {1, 300, 0, 0, 0, 0});
    EXPECT_THROW(player.TryPlay("boom", 0), std::runtime_error);
    // The count of calls in progress has to be brought back down while the exception passes
    // through, not only on a normal return.
    EXPECT_EQ(cSoundGuard::CallsInProgress(), 0);
    EXPECT_TRUE(player.TryPlay("take", 4)) << "the engine lock was given back";
}

TEST_F(SoundPlayerTest, PlayUISoundReachesTheInstalledPlayer) {
    tova::SetSoundPlayer(&player);
    tova::PlayUISound("UI_click");
    // The installed player is a global pointer to this fixture's member, so it is cleared before
    // the member goes away.
    tova::SetSoundPlayer(nullptr);
    EXPECT_EQ(Traced(), std::vector<std::string>{"ui_click"});
}

// Has no player of its own, since each test needs one constructed or initialised in a special way.
class DisabledSoundPlayerTest : public EventBankTest {};

TEST_F(DisabledSoundPlayerTest, ADisabledPlayerAnswersTrueAndEight) {
    cGZFrameWork framework;
    RZSetFramework(&framework);
    framework.SetSoundEnabled(false);
    tova::cSoundPlayer player(service.get(), &callbacks);
    player.Init(1, Root(), Root());
    // The framework is taken away right after Init, so the answers below rest on what the player
    // had stored by then.
    RZSetFramework(nullptr);
    EXPECT_FALSE(player.IsEnabled());
    EXPECT_FALSE(player.IsInitialised());
    EXPECT_TRUE(player.TryPlay("no_such_event", 0));
    EXPECT_TRUE(player.TryPlay("footstep_wood", -2));
    EXPECT_EQ(player.GetFxVolume(), 8);
    EXPECT_EQ(player.GetMusicVolume(), 8);
    EXPECT_EQ(player.GetVoiceVolume(), 8);
    EXPECT_EQ(player.SetFxVolume(3), 0);
}

// Silent is not the same as disabled: this player still counts as enabled, but TryPlay answers
// false instead of true and the volume reads 0 instead of 8. QuietAll has to cope with a player
// that was never set up.
TEST_F(DisabledSoundPlayerTest, ANullOwnerLeavesThePlayerSilent) {
    tova::cSoundPlayer player(service.get(), &callbacks);
    player.Init(0, Root(), Root());
    EXPECT_TRUE(player.IsEnabled());
    EXPECT_FALSE(player.IsInitialised());
    EXPECT_FALSE(player.TryPlay("take", 1));
    player.QuietAll();
    EXPECT_EQ(player.GetFxVolume(), 0);
}

}  // namespace
