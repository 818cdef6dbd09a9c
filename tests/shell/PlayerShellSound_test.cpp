// The shell's sound requests reaching the game's sound player: volumes set
// and read back, pause and resume, music and interface sounds by event name,
// the control panel's quiet, and nothing at all before the player exists.
#include <gtest/gtest.h>

#include "../sound/SoundEventFixture.h"
#include "shell/PlayerShellSound.h"
#include "sound/cFreshPlayer.h"
#include "sound/cHitControlGroup.h"
#include "sound/cSoundPlayer.h"

using namespace sound_test;

namespace {

class PlayerShellSoundTest : public EventBankTest {
protected:
    void SetUp() override {
        EventBankTest::SetUp();
        player.Init(1, Root(), Root());
        ASSERT_TRUE(player.IsInitialised());
        player.Layer()->SetDebugSink([this](const std::string& text) { debug += text; });
        cBoxX::Command trace{cBoxX::kTraceOn, 0, 0, 0, 0};
        player.Layer()->ProcessCommand(trace);
    }
    void TearDown() override { player.Shutdown(); }
    cTrack* Track(uint32_t id) const { return dynamic_cast<cTrack*>(player.Layer()->Engine()->GetObject(id)); }

    tova::cSoundPlayer player{service.get(), &callbacks};
    tova::cSoundPlayer* current = &player;
    tova::PlayerShellSound shell{[this] { return current; }};
    std::string debug;
};

TEST_F(PlayerShellSoundTest, VolumesGoToTheirControlGroups) {
    shell.SetVolume(tova::iShellSound::kMusic, 3);
    shell.SetVolume(tova::iShellSound::kEffects, 0);
    shell.SetVolume(tova::iShellSound::kVoice, 7);
    EXPECT_EQ(shell.GetVolume(tova::iShellSound::kMusic), 3);
    EXPECT_EQ(shell.GetVolume(tova::iShellSound::kEffects), 0);
    EXPECT_EQ(shell.GetVolume(tova::iShellSound::kVoice), 7);
    EXPECT_EQ(player.Layer()->Engine()->GetControlGroup(2)->Level(), cBoxX::kVolumeLevels[3]);
    EXPECT_EQ(player.Layer()->Engine()->GetControlGroup(3)->Level(), cBoxX::kVolumeLevels[7]);
}

TEST_F(PlayerShellSoundTest, PauseResumeMusicAndInterfaceSounds) {
    shell.PlayMusic("take");
    EXPECT_EQ(Track(10)->GetLocal(1), -1) << "music plays with argument -1";
    shell.Pause();
    EXPECT_TRUE(player.Layer()->IsPaused());
    EXPECT_TRUE(Track(10)->IsPaused());
    shell.Resume();
    EXPECT_FALSE(player.Layer()->IsPaused());
    shell.PlayUISound("UI_Click");
    EXPECT_NE(debug.find("ui_click\n"), std::string::npos);
}

TEST_F(PlayerShellSoundTest, TheControlPanelsQuietKeepsTheEngineRunning) {
    shell.PlayMusic("take");
    shell.QuietAll();
    EXPECT_TRUE(player.Layer()->IsTimerRunning()) << "no kill-all";
    EXPECT_EQ(player.Layer()->KillMark(), 0u);
    shell.NotifyZoom(2);
    shell.PlayMusic("take");
    EXPECT_TRUE(Track(10)->IsRunning());
}

// The per-frame update runs when the view has moved or the hour has turned:
// the outdoor score's column follows the hour at each update, so that the
// night comes to the garden with the view standing still.
TEST_F(PlayerShellSoundTest, AScrolledViewOrANewHourUpdatesTheSounds) {
    const auto column = [this] { return player.Layer()->ScorePlayer()->Score()->columnPosition; };
    ASSERT_TRUE(player.Layer()->ScorePlayer()->IsLoaded());
    game.hour = 5;
    shell.NotifyScroll(10, 20);
    EXPECT_EQ(column(), cBoxX::kHourValues[5] * 1000 / 14);
    game.hour = 16;
    shell.NotifyScroll(10, 20);
    EXPECT_EQ(column(), cBoxX::kHourValues[16] * 1000 / 14) << "a new hour, the view standing still";
    game.hour = 23;
    shell.NotifyScroll(10, 21);
    EXPECT_EQ(column(), cBoxX::kHourValues[23] * 1000 / 14) << "the view moved";
    // Neither moved nor a new hour: the column set by hand stays.
    player.Layer()->ScorePlayer()->SetColumn(0);
    shell.NotifyScroll(10, 21);
    EXPECT_EQ(column(), 0);
}

TEST_F(PlayerShellSoundTest, WithoutAPlayerNothingHappens) {
    current = nullptr;
    shell.SetVolume(tova::iShellSound::kMusic, 2);
    shell.PlayMusic("take");
    shell.Pause();
    shell.QuietAll();
    shell.PlayUISound("UI_click");
    shell.NotifyZoom(1);
    shell.NotifyScroll(3, 4);
    EXPECT_EQ(shell.GetVolume(tova::iShellSound::kMusic), tova::cSoundPlayer::kDisabledLevel);
    EXPECT_FALSE(Track(10)->IsRunning());
    EXPECT_FALSE(player.Layer()->IsPaused());
    EXPECT_EQ(player.GetMusicVolume(), 10);
}

}  // namespace
